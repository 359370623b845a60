#include "messaging/incoming.h"

#include <algorithm>
#include <cstring>

#include "core/console.h"
#include "core/morse.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/beacons.h"
#include "decode/queries.h"
#include "messaging/outgoing.h"
#include "radio/paths.h"
#include "radio/scheduler.h"
#include "stations/bulletins.h"

namespace messaging {

using core::InStr;
using core::Left;
using core::LeftView;
using core::Mid;
using core::MidView;
using core::PadTo;
using core::RTrim;
using core::RTrimView;
using core::UCase;

namespace {

constexpr int kPrintMessages = 2;
constexpr int kPrintTraffic = 16;
// The table keeps this many lines before printed messages make room for new ones.
constexpr int kPrintedKeep = 20;
constexpr int kDupWarning = 3;
constexpr int kAckResendStep = 5;
constexpr int kAckResendAfter = 30;
// Each word has its type character just before it: WATCH is found at position 8 and its ? at 7.
// WARN and TEST carry a blank to fill five characters.
constexpr char kWarningTypes[] = "!WARN ?WATCH+ADVIS*DRILL-CANCL=TEST ";

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// UCase(text) == upper, without the copy.
bool EqualsUpper(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (Upper(text[i]) != upper[i]) return false;
  return true;
}

// InStr(UCase(text), upper) > 0, without the copy.
bool ContainsUpper(std::string_view text, std::string_view upper) {
  for (size_t at = 0; at + upper.size() <= text.size(); ++at)
    if (EqualsUpper(text.substr(at, upper.size()), upper)) return true;
  return false;
}

// RTrim(stored) == text for a text without trailing blanks: the text, then only blanks.
bool SameText(std::string_view stored, std::string_view text) {
  const size_t n = text.size();
  if (stored.size() < n) return false;
  // The ring is searched for every message heard: most lines differ in the text's last
  // character or have no blank after it, so those are looked at first.
  if (n > 0 && stored[n - 1] != text[n - 1]) return false;
  if (n < stored.size() && stored[n] != ' ') return false;
  if (n > 0 && std::memcmp(stored.data(), text.data(), n) != 0) return false;
  return RTrimView(stored.substr(n)).empty();
}

bool EndsWithRead(const std::string& page) { return page.ends_with("READ"); }

// The text of a message line as the page shows it: without a message number near its end.
std::string WithoutNumber(const std::string& line) {
  int n = static_cast<int>(line.size());
  if (n <= 5) return line;
  int brace = InStr(line, '{', n - 5);
  return brace > 0 ? Left(line, brace - 1) : line;
}

// Drops the oldest received message; its row at the top of the list is blanked.
void DropOldestIncoming(Program& p) {
  auto& c = p.config;
  if (c.InCount == 0) return;
  c.InCount -= 1;
  for (int i = 1; i <= c.InCount; ++i) {
    c.InMessages[i] = c.InMessages[i + 1];
    c.InDupCount[i] = c.InDupCount[i + 1];
  }
  c.InMessages[c.InCount + 1].clear();
  c.InDupCount[c.InCount + 1] = 0;
  // The list ends at a fixed row, so one line fewer makes it start a row lower. With 25 rows, 4
  // messages left and 2 outgoing, the stale line is at 25 - 3 - 4 - 2 = 16.
  int row = p.core.ScreenRows - 3 - c.InCount - c.OutCount;
  if (row > 0 && !p.core.ScreenDozing) {
    core::Locate(p, row, 1);
    core::Print(p, std::string(80, ' '));
  }
}

// An automatic answer is never answered again, or two stations with automatic answers would
// keep each other talking.
bool IsAutomaticAnswer(const std::string& line, int k) {
  return UCase(Mid(line, k + 11, 3)) == "AA:";
}

}  // namespace

void ParseMessage(Program& p, std::string& line, int k, const std::string& sender) {
  auto& c = p.config;
  auto& m = p.messaging;
  core::SetText(p.core.PacketTrace, "Msg:");
  int blank = InStr(line, ' ', k + 3);
  int end = blank == 0 || blank > k + 9 ? k + 10 : blank;
  std::string addressee = UCase(MidView(line, k + 1, end - k - 1));
  std::string_view own = LeftView(p.core.Stations[0], 9);
  bool exact = addressee == RTrimView(own);
  int dash = InStr(addressee, '-', 3);
  int d = dash > 0 ? dash : 7;
  bool for_us = exact || LeftView(addressee, d - 1) == LeftView(own, d - 1);

  if (for_us) {
    std::string word = UCase(MidView(line, k + 11, 3));
    if (word == "?VO") {
      decode::AnswerQuery(p, line, k, sender, 0);
    } else if (word == "ACK") {
      AckReceived(p, sender, RTrim(MidView(line, k + 14)), "ACK");
    } else if (word == "REJ") {
      core::SendMorse(p, "NAK");
    } else {
      if ((c.PrintOptions & kPrintMessages) != 0 && c.InCount + c.OutCount > kPrintedKeep &&
          exact) {
        if (!core::IsOn(c.OperatorLock) && EndsWithRead(p.core.CurPage)) DropOldestIncoming(p);
        if (!p.core.ScreenDozing) ShowMessages(p);
      }
      std::string stored = Left(sender, 9) + Mid(line, k + 10, 68);
      std::string ack;
      StoreMessage(p, line, stored, ack, sender);
      if (exact && ack.size() > 4) {
        std::string packet = Left(sender, 9) + ack;
        if (Mid(line, k - 1, 1) == ":") packet = ":" + packet;
        radio::SendToTnc(p, radio::SendKind::kReply, packet);
      } else {
        // What was not acknowledged at once is not acknowledged later either.
        m.LastAckCountdown = 0;
      }
      if (c.OutCount != 0 && Mid(c.OutLines[1], 4, 5) == "REPLY" && !IsAutomaticAnswer(line, k))
        radio::SendToTnc(p, radio::SendKind::kReply,
                         ":" + Left(sender, 9) + ":AA:" + Mid(c.OutLines[1], 14));
    }
    return;
  }

  std::string_view group = RTrimView(addressee);
  if (MidView(line, k + 1, 3) == "BLN") {
    stations::AddBulletin(p, line, k, sender, std::string(group));
  } else if (!group.empty() && ContainsUpper(c.MsgGroups, group)) {
    std::string stored = std::string(group) + ":" + Left(sender, 9) + Mid(line, k + 10, 64);
    std::string ack;
    StoreMessage(p, line, stored, ack, sender);
    m.LastAckCountdown = 0;
  } else {
    CaptureTraffic(p, line, k, sender, addressee);
  }
}

void StoreMessage(Program& p, const std::string& line, const std::string& stored, std::string& ack,
                  const std::string& sender) {
  auto& c = p.config;
  auto& m = p.messaging;
  int dup = 0;
  for (int i = 1; i <= c.InCount; ++i)
    if (c.InMessages[i] == stored) dup = i;

  int n = static_cast<int>(line.size());
  int brace = InStr(line, '{', std::max(1, n - 5));
  std::string number = brace > 0 ? Mid(line, brace + 1) : "";
  ack = ":ack" + number;
  m.LastAckText = ":" + Left(sender, 9) + ack;

  if (dup > 0) {
    int& count = c.InDupCount[dup];
    count += 1;
    p.core.PacketTrace = "DUPE[" + core::LTrim(core::NumberText(count)) + "] " + Left(line, 70);
    m.LastAckCountdown = 1;
    if (count > kDupWarning && !core::IsOn(p.radio.DigiCheckOff)) {
      core::ShowHelpLine(
          p,
          " Your ACKS to " + sender + " may not be routed correctly.  Check your digipeater path",
          12);
      core::SendMorse(p, "?");
    }
    return;
  }
  if (c.InCount + 1 > core::kMessageCapacity - (c.OutCount + 1)) {
    ack = ":rej" + number;
    core::SendMorse(p, "K");
    return;
  }
  c.InCount += 1;
  c.InMessages[c.InCount] = stored;
  c.InDupCount[c.InCount] = 0;
  std::string text = Mid(stored, 10);
  core::AddStatusLine(p, Left(sender, 9) + " " + p.core.LocalStamp +
                             Left(text, std::max(0, static_cast<int>(text.size()) - 4)));
  if ((c.PrintOptions & kPrintMessages) != 0) p.platform.Print(stored);
  if (!p.core.ScreenDozing) ShowMessages(p);
  decode::SoundStatus(p);
  core::SendMorse(p, "K");
}

void CaptureTraffic(Program& p, const std::string& line, int k, const std::string& sender,
                    const std::string& addressee) {
  auto& t = p.stations;
  if (EqualsUpper(MidView(line, k + 10, 4), ":ACK")) return;
  std::string_view text = RTrimView(MidView(line, k + 11, 68));
  const size_t n = text.size();
  for (int i = 1; i <= stations::kTrafficCapacity; ++i) {
    const std::string& stored = t.TrafficLines[i];
    // A line too short for the text, or with another last character, is told at once: the
    // text's last character is column 12 + n of the line.
    if (n > 0 && (stored.size() < 12 + n || stored[11 + n] != text[n - 1])) continue;
    if (SameText(MidView(stored, 13, 68), text)) return;
  }

  int size = std::clamp(t.TrafficSize, 1, stations::kTrafficCapacity);
  t.TrafficIndex = t.TrafficIndex >= size || t.TrafficIndex < 0 ? 1 : t.TrafficIndex + 1;
  std::string_view from = LeftView(RTrimView(sender), 9);
  std::string_view to = core::RightView(addressee, 10 - static_cast<int>(from.size()));
  // Written in the ring's own line: "FROM>TO" in 11 columns, then the text.
  std::string& entry = t.TrafficLines[t.TrafficIndex];
  entry.assign(from).append(">").append(to).append("    ");
  if (entry.size() > 11) entry.resize(11);
  entry.append(MidView(line, k + 10, 71));
  if (entry.size() > core::kRecordWidth) entry.resize(core::kRecordWidth);
  entry.resize(core::kRecordWidth, ' ');
  // Only a type character just before one of the words names a warning type.
  int found = InStr(kWarningTypes, MidView(line, k + 5, 5));
  if (found > 1 && InStr("!?+*-=", kWarningTypes[found - 2]) > 0)
    core::SetMid(entry, 12, std::string_view(&kWarningTypes[found - 2], 1));
  if (p.core.CurPage == "TRAF" && !p.core.ScreenDozing) {
    core::Locate(p, p.core.ScreenRows - 1, 1);
    core::Print(p, entry);
  }
  if ((p.config.PrintOptions & kPrintTraffic) != 0) p.platform.Print(RTrim(entry));
}

void ResendLastAck(Program& p) {
  auto& m = p.messaging;
  if (m.LastAckCountdown == 0) return;
  // From 1 the countdown gains 5 a call and reaches 31 on the sixth, which sends once and clears
  // it.
  m.LastAckCountdown += kAckResendStep;
  if (m.LastAckCountdown <= kAckResendAfter) return;
  m.LastAckCountdown = 0;
  radio::SelectPath(p, 1);
  radio::SendToTnc(p, radio::SendKind::kOnce, m.LastAckText);
}

void ShowMessages(Program& p) {
  auto& s = p.core;
  auto& c = p.config;
  auto& screen = p.platform.Screen();
  core::SetText(s.WhereAmI, "READ");
  if (!EndsWithRead(s.CurPage)) s.CurPage += "READ";
  const int last_row = s.ScreenRows - 3;
  const int top = std::max(1, s.ScreenRows - 2 - c.InCount - c.OutCount);
  int row = top;
  auto put = [&](const std::string& text) {
    if (row > last_row) return;
    core::Locate(p, row, 1);
    core::Print(p, PadTo(text, 80));
    ++row;
  };
  for (int i = 1; i <= c.OutCount; ++i) put(WithoutNumber(c.OutLines[i]));
  const int out_end = row;
  for (int i = 1; i <= c.InCount; ++i) {
    const std::string& line = c.InMessages[i];
    put(PadTo("Fm " + WithoutNumber(line), 76) + core::Right(line, 1));
  }
  int y0 = core::RowTop(p, top);
  screen.Line(0, y0, 639, y0, 13);
  int y1 = core::RowTop(p, std::min(out_end, last_row + 1));
  screen.Line(0, y1, 639, y1, 13);
}

void MessagesHelp(Program& p) {
  static constexpr const char* kLines[] = {
      "You have one page for FROM/TO messages.  More msgs will be rejected.   Use S to",
      "send, E to erase your lines or K to kill old msgs.  Use F2 to REPLY to last msg",
      "Use  /XX after TO call to indicate which OPS-DIGI path to use.   To copy a msg,",
      "enter a single digit line#.  Send shorterm Bulletins to BLN# & longterm announ-",
      "ncements to BLNA, or to groups as BLN#GRP.   Msgs are saved on the ALL page and",
      "LOGS directory if LOG is on.  Msgs to LOG & MSG are saved but not sent.  If 1st",
      "msg is to REPLY, VORN will AutoAnswer incoming msgs.  W shows WHEN next sent.",
      "",
      "Msg delivery: SEQUENTIAL (used here, one msg at a time to each stn) or PARALLEL",
      "Msg retries:  PERSIST (used here, until ACKed or erased) or RESEND-ON-HEARD",
      "",
      "PARALLEL msg delivery often jumbles sequence on receipt.  Read carefully...",
      "PERSISTENCE is for guaranteed delivery, such as HF or othr stn has poor path.",
      "",
      core::kCommandLine,
  };
  core::ShowPage(p, "", 13, 5);
  core::Print(p, " MESSAGES TO/FROM YOU and MSGgroups " + p.config.MsgGroups);
  core::Locate(p, 4, 1);
  for (const char* text : kLines) core::PrintLine(p, text);
}

void ReadMessages(Program& p) {
  // The help page goes first because the list is painted over its lower rows.
  MessagesHelp(p);
  ShowMessages(p);
}

void KillOldMessage(Program& p) {
  // Away from the message page the key just opens it, so nothing is deleted before the list is on
  // display.
  if (!EndsWithRead(p.core.CurPage)) {
    ReadMessages(p);
    return;
  }
  if (core::IsOn(p.config.OperatorLock)) return;
  DropOldestIncoming(p);
  ShowMessages(p);
}

}  // namespace messaging
