/*
 * Turns what the operator types into one query packet, left in DeferredPacket with DeferredPending
 * set as the signal to send it. SendQuery asks for the answer, QueryIsCall sorts it into callsign
 * or radius, and DirectedQuery or GeneralQuery builds the text. A new query overwrites one still
 * waiting.
 */
#include "radio/queries.h"

#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"

namespace radio {

bool QueryIsCall(const std::string& answer) {
  if (answer.empty()) return false;
  // The length lets a call that begins with a digit through: 9A1AA reads as 9, below 10 * 5 - 10 =
  // 40, while 100 is not below 20.
  return core::Val(answer) < 10.0 * static_cast<double>(answer.size()) - 10;
}

std::string DirectedQuery(const std::string& call, const std::string& asked) {
  return ":" + core::Left(call + std::string(8, ' '), 9) + ":?VORN" + asked;
}

std::string DirectedLetters(const std::string& key, const std::string& about) {
  if (key == "P" || key == "M" || key == "O" || key == "S" || key == "D" || key == "T") return key;
  if (key == "H") return "H " + core::UCase(about);
  return "?";
}

std::string GeneralQuery(double lat, double lon_west, double radius_mi) {
  return "?VORN?" + core::Left(core::NumberText(lat), 6) + "," +
         core::Left(core::NumberText(-lon_west) + "  ", 7) + "," + core::NumberText(radius_mi);
}

void SendQuery(Program& p) {
  auto& r = p.radio;
  double radius = core::IsOn(p.config.HfMode) ? 4096 : 64;
  core::CountPacket(p, core::kQuerySlot);
  std::string answer;
  double number = radius;
  std::string typed = "Enter Query radius in miles (" + core::NumberText(radius) + ") or Callsign";
  core::PromptInput(p, answer, number, typed);
  // typed goes in as the prompt and is read afterwards as the answer; clearing it here keeps the
  // prompt from being taken for a callsign.
  if (answer.empty()) typed.clear();
  if (QueryIsCall(typed)) {
    std::string key;
    core::AskKey(p, key,
                 "Query for: All, Directs, Heard-other, Msgs, Objects, Posit, Status, Trace");
    std::string about;
    if (key == "H") {
      std::string ignored;
      double n = 0;
      about = "Enter station or object to query " + typed + " for";
      core::PromptInput(p, ignored, n, about);
      if (ignored.empty()) about.clear();
    }
    // The addressee keeps the case it was typed in.
    r.DeferredPacket = DirectedQuery(typed, DirectedLetters(key, about));
  } else {
    // A general query through a gateway would flood the other band.
    if (core::InStr(r.TncPath, "GATE") > 0) return;
    if (!typed.empty()) radius = core::Val(typed);
    r.DeferredPacket = GeneralQuery(p.maps.CursorLat, p.maps.CursorLon, radius);
  }
  r.DeferredPending = true;
}

}  // namespace radio
