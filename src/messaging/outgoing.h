#pragma once
// The own outgoing message lines and their retry schedule. Lines to one addressee go out one
// at a time in table order; each is retried, backing off like a beacon, until its
// acknowledgement marks it "*ACK* ". Bulletins ("BLN") are never acknowledged.

#include <string>

struct Program;

namespace messaging {

// A query asked for the own messages: every outgoing line due later than `due` is brought
// forward to due + its line number.
void HastenOutgoing(Program& p, double due);

// The message sender: every outgoing line that has come due (or all, when the send is forced)
// goes out and backs off; kind "B" sends only bulletins and announcements. Run by the transmit
// schedule on every tick.
void SendMessages(Program& p, const std::string& kind);

// "S" (a new message) and F2 (a reply to the last one received): asks for the addressee and
// the text and sends the new line. LastKey tells which key it was.
void EnterMessage(Program& p);
// Numbers the line, stores it in slot OutCount, due at once.
void AddOutLine(Program& p, std::string line);
// An acknowledgement (word "ACK") from sender for the message number.
void AckReceived(Program& p, const std::string& sender, const std::string& number,
                 const std::string& word);
// "E": frees an acknowledged or LOG line, or asks which line to erase. Returns 99 when a line
// was freed without asking, else 0.
int EraseOutgoing(Program& p);
// Removes line n (1..OutCount; anything else does nothing).
void DeleteOutLine(Program& p, int n);
// The next bulletin identifier after c: digits, then letters, then round to "0".
char NextBulletinId(char c);

}  // namespace messaging
