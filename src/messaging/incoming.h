#pragma once
// Messages, acknowledgements and bulletins addressed in received packets, the log of other
// stations' traffic, and the messages page.

#include <string>

struct Program;

namespace messaging {

// k: the column before the addressee (the addressee starts at k + 1, the ":" before the text
// is at k + 10). sender: the 9-character source call.
void ParseMessage(Program& p, std::string& line, int k, const std::string& sender);
// Stores a received message, or counts it again when it is a repeat. ack receives ":ack" +
// the message number, or ":rej" + number when the table is full (nothing is then stored).
void StoreMessage(Program& p, const std::string& line, const std::string& stored, std::string& ack,
                  const std::string& sender);
// Logs a message between other stations in the traffic ring; weather-service warnings get
// their type character in column 12.
void CaptureTraffic(Program& p, const std::string& line, int k, const std::string& sender,
                    const std::string& addressee);
// The acknowledgement resend, one housekeeping step at a time.
void ResendLastAck(Program& p);

// The message lines at the bottom of the page in view (CurPage gets "READ" appended).
void ShowMessages(Program& p);
// The messages help page.
void MessagesHelp(Program& p);
// "R": the help page with the message lines under it.
void ReadMessages(Program& p);
// "K": off the messages page it shows that page; on it, drops the oldest received message.
void KillOldMessage(Program& p);

}  // namespace messaging
