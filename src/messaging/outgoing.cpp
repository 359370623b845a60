/*
 * Keeps the operator's outgoing lines in slots 1 to OutCount of three parallel tables: the text,
 * the due time and the retry interval. A line has fixed columns: a three-character path prefix, a
 * nine-character addressee from column 4 and ":" in column 13. EnterMessage raises OutCount and
 * asks for the parts, AddOutLine numbers and stores the line, and SendMessages transmits what is
 * due. AckReceived writes a mark over the start of the text, and the line is then passed over
 * until EraseOutgoing or DeleteOutLine removes it.
 */
#include "messaging/outgoing.h"

#include <algorithm>
#include <vector>

#include "core/console.h"
#include "core/morse.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "messaging/incoming.h"
#include "radio/paths.h"
#include "radio/scheduler.h"
#include "stations/bulletins.h"

namespace messaging {

using core::InStr;
using core::Left;
using core::Mid;
using core::PadTo;
using core::RTrim;
using core::UCase;

namespace {

constexpr double kFirstRetry_s = 8;
constexpr double kRetryFactor = 1.6;
constexpr int kTextWidth = 67;
// A line shorter than this gets four spaces before its number, so the six-character mark in
// columns 13 to 18 cannot overwrite the number. With the one-letter text "A" the line has 14
// characters, the padding makes it 18, and "{" lands in column 19.
constexpr int kShortLine = 20;
// Entering keeps this many lines in the tables; the page holds no more.
constexpr int kPageLines = 22;
constexpr char kAcked[] = "*ACK* ";
constexpr char kBufferFull[] = " *** MESSAGE buffer full!   ";

size_t Slot(int i) { return static_cast<size_t>(i); }

bool IsAcked(const std::string& line) { return UCase(Mid(line, 13, 6)) == kAcked; }
std::string Addressee(const std::string& line) { return Mid(line, 4, 9); }
bool ForcedSend(const Program& p) { return p.stations.LastKey == "X"; }
// Lines kept on the page but never sent.
bool NeverSent(const std::string& line) {
  std::string start = Mid(line, 4, 3);
  return start == "MSG" || start == "REP" || start == "LOG";
}

// The row of outgoing line i in the message list at the bottom of the page.
int OutRow(const Program& p, int i) {
  const auto& c = p.config;
  return std::max(1, p.core.ScreenRows - 2 - c.InCount - c.OutCount) + i - 1;
}

void FrameRow(Program& p, int row, int colour) {
  int top = core::RowTop(p, row);
  p.platform.Screen().Box(0, top, 639, top + core::CellHeight(p) - 1, colour);
}

// The default addressee (9 characters, or "") and its path prefix for a new line.
void DefaultAddressee(Program& p, bool new_message, std::string& addressee, std::string& prefix) {
  auto& s = p.core;
  auto& c = p.config;
  prefix = "To ";
  addressee.clear();
  // The caller has already raised OutCount for the new line, so the line before it is in slot
  // OutCount - 1. With OutCount 1 that is slot 0, which the test below leaves unread.
  const std::string& previous = c.OutLines[Slot(c.OutCount - 1)];
  if (s.HookedStation >= 0 && s.HookedStation <= s.StationCount) {
    addressee = Left(s.Stations[Slot(s.HookedStation)], 9);
    s.HookedStation = -1;
  } else if (new_message && c.OutCount > 1 && !core::Trim(Addressee(previous)).empty()) {
    addressee = Addressee(previous);
    prefix = Left(previous, 3);
  } else if (c.InCount > 0) {
    std::string sender = Left(c.InMessages[Slot(c.InCount)], 9);
    if (InStr(sender, ":") == 0) addressee = sender;
  }
  if (Left(addressee, 3) == "BLN") {
    addressee = PadTo(addressee, 9);
    addressee[3] = NextBulletinId(addressee[3]);
  }
}

}  // namespace

void HastenOutgoing(Program& p, double due) {
  auto& c = p.config;
  for (int k = 1; k <= c.OutCount && k < static_cast<int>(c.NextMsgTime.size()); ++k)
    if (c.NextMsgTime[Slot(k)] > due) c.NextMsgTime[Slot(k)] = due + k;
}

char NextBulletinId(char c) {
  if (c < '0' || c >= 'Z') return '0';
  // The signs between the digits and the letters are no identifiers.
  if (c >= '9' && c < 'A') return 'A';
  return static_cast<char>(c + 1);
}

void SendMessages(Program& p, const std::string& kind) {
  auto& c = p.config;
  auto& m = p.messaging;
  const bool forced = ForcedSend(p);
  if (!core::IsOn(p.core.XmtEnabled) && !forced) return;
  const double now = p.platform.Seconds();
  m.NextMessageTime = now + c.MaxInterval;
  m.MsgsPending = false;
  std::vector<std::string> handled;
  for (int i = 1; i <= c.OutCount; ++i) {
    const std::string line = c.OutLines[Slot(i)];
    if (IsAcked(line) || NeverSent(line)) continue;
    const std::string addressee = Addressee(line);
    // An unacknowledged line holds back later lines to the same addressee, even while it waits for
    // its own retry. Bulletins with different identifiers count as different addressees and do not
    // hold each other up.
    if (std::find(handled.begin(), handled.end(), addressee) != handled.end()) continue;
    m.MsgsPending = true;
    double& due = c.NextMsgTime[Slot(i)];
    if (due > now && due < m.NextMessageTime) m.NextMessageTime = due;
    // The comparison is strict, which is why AddOutLine stores a new line as due one second ago. A
    // forced send ignores the time.
    bool send = now > due || forced;
    bool capped = true;
    const bool bulletin = Left(addressee, 3) == "BLN";
    if (!bulletin && kind == "B") send = false;
    if (send) {
      if (bulletin) {
        stations::AddBulletin(p, line, 3, Left(p.core.Stations[0], 9), Left(addressee, 4));
        // Short-term bulletins (a digit) fade out; announcements settle at the ceiling.
        capped = addressee[3] >= 'A';
      }
      if (Left(line, 3) == "To ") {
        radio::SelectPath(p, 1);
      } else {
        int index = 0;
        radio::LookupPath(p, Left(line, 2), index);
      }
      // Column 4 onward leaves out the path prefix, which only chooses the route; ":", the
      // addressee, ":" and the numbered text go out.
      radio::SendToTnc(p, radio::SendKind::kBeacon, ":" + Mid(line, 4));
      if (!forced) {
        radio::BackOff(p, c.MsgInterval[Slot(i)], kRetryFactor, 1, capped, due);
        m.NextMessageTime = std::min(m.NextMessageTime, due);
      }
    }
    if (Left(addressee, 4) != "NWS-") handled.push_back(addressee);
  }
}

void AddOutLine(Program& p, std::string line) {
  auto& c = p.config;
  auto& m = p.messaging;
  if (static_cast<int>(line.size()) < kShortLine) line += "    ";
  line += "{" + std::to_string(m.MsgNumber);
  // This is the slot the caller has already counted in OutCount; without raising it first, the
  // last line would be overwritten.
  const size_t slot = Slot(c.OutCount);
  c.NextMsgTime[slot] = p.platform.Seconds() - 1;
  c.MsgInterval[slot] = kFirstRetry_s;
  core::AddStatusLine(p, ">" + Addressee(line) + p.core.LocalStamp + Mid(line, 13));
  c.OutLines[slot] = line;
  m.MsgNumber = (m.MsgNumber + 1) % 100;
}

void EnterMessage(Program& p) {
  auto& c = p.config;
  auto& s = p.core;
  const bool new_message = p.stations.LastKey == "S";
  if (core::IsOn(c.OperatorLock)) return;
  if (c.InCount + c.OutCount >= kPageLines) {
    int freed = EraseOutgoing(p);
    if (freed == 0 || c.InCount + c.OutCount > kPageLines - 1) {
      core::ShowHelpLine(p, kBufferFull, 12);
      return;
    }
  }
  // The slot is counted before anything is typed, so that the page has an empty row to type in.
  // Each way out without a message from here on must go through cancel, which gives the slot back.
  c.OutCount += 1;
  const size_t slot = Slot(c.OutCount);
  c.OutLines[slot].clear();
  ShowMessages(p);
  auto cancel = [&] {
    c.OutLines[slot].clear();
    c.OutCount -= 1;
    ShowMessages(p);
  };

  std::string addressee, prefix;
  DefaultAddressee(p, new_message, addressee, prefix);
  const int row = OutRow(p, c.OutCount);
  core::Locate(p, row, 1);
  core::Print(p, Left("To:" + addressee + std::string(68, ' '), 80));
  FrameRow(p, row, 14);
  if (new_message || core::Trim(addressee).empty()) {
    core::Locate(p, row, 4);
    std::string answer = core::LineInput(p);
    if (Left(answer, 1) == " ") answer.erase(0, 1);
    int slash = InStr(answer, "/");
    // "n0call/wd" gives the addressee "N0CALL" and the prefix "WD "; SendMessages later looks up
    // "WD" as the path.
    if (slash > 0) prefix = UCase(Mid(answer, slash + 1, 2)) + " ";
    if (!answer.empty()) {
      p.messaging.MsgNumber = 0;
      addressee = UCase(slash > 0 ? Left(answer, slash - 1) : answer);
    }
  }
  addressee = PadTo(addressee, 9);
  // A line to nobody could never be acknowledged and would be retried for ever.
  if (core::Trim(addressee).empty()) return cancel();

  core::Locate(p, row, 1);
  core::Print(p, "Entr MsgText:           ");
  core::Locate(p, row, 14);
  std::string text = core::LineInput(p);
  // A single digit as the whole text copies the text of that outgoing line and lets the operator
  // type on behind it. The new empty line and acknowledged lines, whose text is partly
  // overwritten, are not copied.
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '9') {
    const int n = text[0] - '0';
    text.clear();
    const std::string& copy = c.OutLines[Slot(n)];
    if (n < c.OutCount && Mid(copy, 14, 3) != "ACK") {
      // The copy leaves its message number behind; the new line gets its own.
      int brace = copy.size() > 5 ? InStr(copy, "{", static_cast<int>(copy.size()) - 5) : 0;
      text = Mid(copy, 14, brace > 0 ? brace - 14 : -1);
    }
    core::Locate(p, row, 14);
    core::Print(p, text);
    text += core::LineInput(p);
  }
  if (text.empty()) return cancel();

  // Prefix, addressee and colon take 13 columns, so 67 characters of text fill the line to column
  // 80 before the number is added.
  std::string line = prefix + addressee + ":" + Left(text, kTextWidth);
  AddOutLine(p, line);
  line = c.OutLines[slot];
  if (Mid(line, 7, 1) == "-") CaptureTraffic(p, line, 3, "MY-WX", RTrim(addressee));
  SendMessages(p, "");
  if (c.OutCount > 1 && Mid(c.OutLines[1], 4, 5) == "REPLY") DeleteOutLine(p, 1);
  if (!s.ScreenDozing) ShowMessages(p);
}

void AckReceived(Program& p, const std::string& sender, const std::string& number,
                 const std::string& word) {
  auto& c = p.config;
  // A bare "ack" names no message.
  if (number.empty()) return;
  const std::string from = PadTo(Left(sender, 9), 9);
  for (int i = 1; i <= c.OutCount; ++i) {
    std::string& line = c.OutLines[Slot(i)];
    if (Addressee(line) != from || Mid(line, 13, 6) == kAcked || !line.ends_with(number)) continue;
    core::SetMid(line, 13, "*" + word + "* ");
    if (p.core.CurPage.ends_with("READ") && !p.core.ScreenDozing) ShowMessages(p);
    core::SendMorse(p, "R");
    // The next line to this station may have been held back behind the acknowledged one. It gets a
    // fresh interval and is made due, so it need not wait for its old retry time.
    for (int j = i + 1; j <= c.OutCount; ++j) {
      if (Addressee(c.OutLines[Slot(j)]) != from) continue;
      c.NextMsgTime[Slot(j)] = p.platform.Seconds() - 1;
      c.MsgInterval[Slot(j)] = kFirstRetry_s;
      SendMessages(p, "");
      break;
    }
    return;
  }
}

int EraseOutgoing(Program& p) {
  auto& c = p.config;
  if (core::IsOn(c.OperatorLock)) return 0;
  const bool new_message = p.stations.LastKey == "S";
  int result = 0;
  if (p.core.CurPage.ends_with("READ") || new_message) {
    for (int i = 1; i <= c.OutCount; ++i) {
      const std::string& line = c.OutLines[Slot(i)];
      if (IsAcked(line) || Mid(line, 4, 3) == "LOG") {
        DeleteOutLine(p, i);
        result = 99;
        // The loop has to stop here: the later lines have moved down a slot, and `line` now refers
        // to different text.
        break;
      }
    }
  }
  if (result == 0 && c.OutCount > 0 && !new_message) {
    std::string answer;
    double number = 0;
    std::string prompt = "Erase which OUTGOING line number";
    core::PromptInput(p, answer, number, prompt);
    if (!answer.empty()) {
      DeleteOutLine(p, static_cast<int>(number));
      SendMessages(p, "");
    }
  }
  if (!p.core.ScreenDozing) ShowMessages(p);
  return result;
}

void DeleteOutLine(Program& p, int n) {
  auto& c = p.config;
  if (n < 1 || n > c.OutCount) return;
  c.OutCount -= 1;
  for (int i = n; i <= c.OutCount; ++i) {
    c.OutLines[Slot(i)] = c.OutLines[Slot(i + 1)];
    c.NextMsgTime[Slot(i)] = c.NextMsgTime[Slot(i + 1)];
    c.MsgInterval[Slot(i)] = c.MsgInterval[Slot(i + 1)];
  }
  c.OutLines[Slot(c.OutCount + 1)].clear();
  // The shorter list starts one row lower, so its former top row is blanked. With 25 rows, 3
  // received and 2 outgoing lines cut to 1, that is row 18. The lines that moved are left for the
  // caller to redraw.
  int row = p.core.ScreenRows - 3 - c.InCount - c.OutCount;
  if (row > 0 && p.core.CurPage.ends_with("READ") && !p.core.ScreenDozing) {
    core::Locate(p, row, 1);
    core::Print(p, std::string(80, ' '));
  }
}

}  // namespace messaging
