// Sending on demand: the XMT menu and the own status text.

#include <cmath>

#include "core/program.h"
#include "core/prompts.h"
#include "core/text.h"
#include "messaging/outgoing.h"
#include "radio/paths.h"
#include "radio/queries.h"
#include "radio/scheduler.h"
#include "radio/tnc.h"
#include "stations/pages.h"

namespace radio {

namespace {

// The next housekeeping step resends the last acknowledgement once the count passes 30.
constexpr int kAckResendNow = 26;

// Sends one outgoing message line at once by setting its due time to now before SendMessages runs.
// Lines count from 1, and a number must be within both OutCount and the NextMsgTime array; an
// empty or out-of-range answer sends nothing.
void SendMessageLine(Program& p) {
  auto& c = p.config;
  std::string answer;
  double line = 0;
  std::string prompt = "Which MSG line";
  core::PromptInput(p, answer, line, prompt);
  int n = static_cast<int>(line);
  if (answer.empty() || n < 1 || n > c.OutCount || n >= static_cast<int>(c.NextMsgTime.size()))
    return;
  c.NextMsgTime[static_cast<size_t>(n)] = p.platform.Seconds();
  p.stations.LastKey = "X";
  messaging::SendMessages(p, "");
}

}  // namespace

void XmtMenu(Program& p) {
  auto& r = p.radio;
  std::string key;
  core::AskKey(p, key,
               "XMT:  All, Bulletins, CQ, LastACK, Messages, Objects, Posit, Query, Status");
  double now = p.platform.Seconds();
  // A negative result lets the command through. A refusal leaves LastXmtKeyTime alone, so pressing
  // again too early does not lengthen the wait.
  int wait = XmtWait(now, r.LastXmtKeyTime);
  if (wait >= 0) {
    core::ShowStatusLine(
        p, " You are transmitting too rapidly.  (Wait" + core::NumberText(wait) + " secs)...", 14);
    return;
  }
  // The marker makes every send below (and the next schedule tick) count as forced.
  p.stations.LastKey = "X";
  r.LastXmtKeyTime = now;
  if (key == "A") {
    ScheduleTick(p);
  } else if (key == "B") {
    messaging::SendMessages(p, "B");
  } else if (key == "C") {
    SelectPath(p, 0);
    SendToTnc(p, SendKind::kOnce, "Ping! CQ");
  } else if (key == "L") {
    p.messaging.LastAckCountdown = kAckResendNow;
  } else if (key == "M") {
    SendMessageLine(p);
  } else if (key == "O") {
    SendObjects(p);
  } else if (key == "P") {
    SendPosition(p);
  } else if (key == "Q") {
    SendQuery(p);
  } else if (key == "S") {
    SendStatus(p);
  } else {
    // An unknown key sent nothing, so the time stamped above is withdrawn and does not hold up the
    // next command.
    r.LastXmtKeyTime = 0;
  }
}

void EnterStatus(Program& p) {
  auto& s = p.core;
  stations::ShowStatus(p);
  std::string answer;
  double number = 0;
  std::string typed = "Enter your STATUS text (or NONE)";
  // typed carries the prompt in and is read below as the status text; answer only tells whether
  // something was entered.
  core::PromptInput(p, answer, number, typed);
  if (answer.empty() || core::IsOn(p.config.OperatorLock)) return;
  // Nine columns of callsign, a blank and up to seven of local stamp make 17, which puts ">" in
  // column 18.
  std::string line =
      core::PadTo(core::PadTo(OwnCall(p), 9) + " " + s.LocalStamp, 17) + ">" + s.ZuluStamp + typed;
  s.Heard[0] = core::PadTo(line, core::kRecordWidth);
  // Nothing is sent here: the status is made due now, and its interval starts again from 8 and
  // grows with each send.
  p.radio.StatusInterval = 8;
  p.radio.NextStatusTime = p.platform.Seconds();
}

}  // namespace radio
