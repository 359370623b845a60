#include "radio/paths.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/console.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/text.h"
#include "radio/exchange.h"
#include "radio/scheduler.h"
#include "radio/tnc.h"
#include "stations/help.h"

namespace radio {

namespace {

constexpr double kPathGap_s = 5;
constexpr double kGapStep_s = 0.1;
constexpr double kShortPause_s = 0.1;
constexpr int kEntryWidth = 64;
constexpr char kCtrlC[] = "\x03";

// A pause scaled by the length of a command; never the command pause, which would write a
// second carriage return.
void LengthPause(Program& p, double seconds) {
  if (seconds == kCommandPause) seconds += 1e-6;
  if (seconds > 0) TncPause(p, seconds);
}

std::string Ask(Program& p, const std::string& text, double& number) {
  std::string answer;
  std::string prompt = text;
  core::PromptInput(p, answer, number, prompt);
  return answer;
}

std::string Ask(Program& p, const std::string& text) {
  double number = 0;
  return Ask(p, text, number);
}

// Programs the TNC with SendPath, once the last transmission is 5 seconds old.
void ProgramPath(Program& p) {
  Converse(p, [&] {
    auto& r = p.radio;
    if (r.TncDevice) {
      QueueWait(
          p,
          [](Program& p) {
            if (std::fabs(p.platform.Seconds() - p.radio.LastTxTime) > kPathGap_s) return true;
            core::ShowNotice(p, "Pause, changing DIGI ", 9);
            return false;
          },
          kGapStep_s);
      QueueCall(p, [](Program& p) { core::ShowNotice(p, " ", 12); });
      // What the TNC says from here on is its answer and is dropped, but heard packets.
      QueueHold(p);
      WriteTnc(p, kCtrlC);
      TncPause(p, kShortPause_s);
      WriteTnc(p, r.UnprotoCommand + r.SendPath);
      TncPause(p, kCommandPause);
      LengthPause(p, static_cast<double>(r.SendPath.size()) * 0.005);
      TncCommand(p, "conv");
    }
    r.TncPath = r.SendPath;
    if (r.TncDevice) {
      TncPause(p, kShortPause_s);
      FlushTnc(p);
      QueueRelease(p);
    }
  });
}

}  // namespace

std::string PathFromTncReply(const std::string& line) {
  // One column back, to keep the blank before VIA. In "UNPROTO VORR30 VIA WIDE" VIA starts at
  // column 16, so at is 15 and the result is " VIA WIDE". Columns outside 12 to 20 count as no
  // path.
  int at = core::InStr(core::UCase(line), "VIA", 7) - 1;
  if (at > 11 && at < 21) return core::Mid(line, at);
  return {};
}

// At 25 percent a draw above 0.75 succeeds; at 0 it would have to exceed 1.
bool AlternateDrawn(double r, double percent) { return r > 1 - percent / 100; }

// An entry of the same name is replaced first, so saving again makes no duplicate. Next comes the
// highest slot marked "*" (with 3 and 7 free, 7 is taken), and a full table gives up slot 12.
int SaveSlot(const std::array<std::string, 13>& table, const std::string& entry) {
  std::string name = core::Left(entry, 2);
  for (int i = 1; i <= 12; ++i)
    if (core::Left(table[static_cast<size_t>(i)], 2) == name) return i;
  for (int i = 12; i >= 1; --i)
    if (core::Left(table[static_cast<size_t>(i)], 1) == "*") return i;
  return 12;
}

std::string PathsPrompt(const std::array<std::string, 13>& table) {
  std::string prompt = "Enter/List/Save/Del/Alt,";
  for (int i = 1; i <= 12; ++i) {
    // Padding makes name[0] valid even for an empty slot.
    std::string name = core::PadTo(core::Left(table[static_cast<size_t>(i)], 2), 2);
    if (name[0] == '*') name = "* ";
    prompt += " " + name;
    if (i < 12) prompt += ",";
  }
  return prompt;
}

// A nonzero mode starts afresh from the standing path and draws the alternates; mode 0 takes
// SendPath as the caller left it. LookupPath relies on mode 0 to apply its result without a new
// draw.
void SelectPath(Program& p, int mode) {
  auto& r = p.radio;
  auto& c = p.config;
  if (mode != 0) {
    r.SendPath = c.DigiPath;
    // Each alternate is drawn on its own; when several are, the last one stays.
    for (size_t i = 1; i <= 3; ++i) {
      if (AlternateDrawn(p.platform.Random(), c.AltPathPercent[i])) {
        int index = 0;
        // A name that is found programs the TNC inside this call, so the comparison below then
        // finds nothing left to do. One that is not found leaves SendPath alone.
        LookupPath(p, c.AltPathNames[i], index);
      }
    }
  }
  if (r.SendPath != r.TncPath) ProgramPath(p);
  if (!p.core.ScreenDozing) ShowControlFlags(p);
}

// The result comes back in index: 100 when the path was found and applied, 13 when not.
void LookupPath(Program& p, const std::string& name, int& index) {
  auto& table = p.config.PathTable;
  std::string key = core::Left(name, 2);
  // A blank name must not get as far as the table, where it would match an empty slot.
  if (!core::Trim(key).empty()) {
    for (index = 1; index <= 12; ++index) {
      const auto& entry = table[static_cast<size_t>(index)];
      if (core::Left(entry, 2) == key) {
        // The text from column 3 on keeps its leading blank: "W1 VIA WIDE" gives " VIA WIDE".
        p.radio.SendPath = core::RTrim(core::Mid(entry, 3));
        SelectPath(p, 0);
        index = 100;
        return;
      }
    }
  }
  index = 13;
}

// Needs the TNC in command mode, since in converse mode "UN " would go out as packet text.
// DigiPath is overwritten in each case, and becomes empty when the reply shows no path.
void ReadTncPath(Program& p) {
  auto& r = p.radio;
  FlushTnc(p);
  r.TncBuffer.clear();
  WriteTnc(p, "UN ");
  TncPause(p, kCommandPause);
  ReadTncLine(p, 1);
  // The first line may be the echo of the command.
  if (r.TncLine.size() < 8) ReadTncLine(p, 1);
  p.config.DigiPath = PathFromTncReply(r.TncLine);
}

void ChangePath(Program& p) {
  auto& r = p.radio;
  auto& c = p.config;
  // Without a TNC there is nothing to ask: the answer becomes the path itself, rather than an
  // unanswered read-back emptying it.
  const bool tnc = r.TncDevice != nullptr;
  if (tnc) {
    WriteTnc(p, kCtrlC);
    ShowControlFlags(p);
    ReadTncPath(p);
  }
  core::ShowHelpLine(p, " Current digipeater path is" + c.DigiPath, 14);
  std::string answer = Ask(p, "Enter a new path, or NONE");
  if (!tnc) {
    if (answer == "NONE") {
      c.DigiPath.clear();
    } else if (!answer.empty()) {
      c.DigiPath = " VIA " + answer;
    }
    ShowControlFlags(p);
    return;
  }
  if (answer == "NONE") {
    TncCommand(p, r.UnprotoCommand);
  } else if (!answer.empty()) {
    TncCommand(p, r.UnprotoCommand + " VIA " + answer);
  }
  TncPause(p, 0.2);
  LengthPause(p, static_cast<double>(answer.size()) * 0.003);
  // DigiPath is taken from what the TNC now reports, not from the typed answer. After an empty
  // answer this just reads the unchanged path again.
  ReadTncPath(p);
  TncPause(p, 0.02);
  TncCommand(p, "conv");
  ShowControlFlags(p);
  FlushTnc(p);
}

void ShowPaths(Program& p) {
  auto& c = p.config;
  core::ShowPage(p, "DigiP", 1, 1);
  core::PrintLine(p, " DIGIPEATER PATHS SAVED ");
  core::Locate(p, 2, 58);
  core::Print(p, " AltPATH Usage (%) ");
  core::Locate(p, 4, 1);
  // Entry 0 stands for the standing path and shows what the alternates leave: 20, 10 and 0 give
  // 70.
  c.AltPathPercent[0] = 100 - (c.AltPathPercent[1] + c.AltPathPercent[2] + c.AltPathPercent[3]);
  for (int i = 1; i <= 12; ++i) {
    const auto& entry = c.PathTable[static_cast<size_t>(i)];
    std::string line = core::PadTo(entry, kEntryWidth);
    for (size_t a = 0; a < c.AltPathNames.size(); ++a)
      if (!c.AltPathNames[a].empty() && c.AltPathNames[a] == core::Left(entry, 2))
        line += core::PrintedNumber(c.AltPathPercent[a]);
    core::PrintLine(p, core::Left(line, 80));
  }
}

void PathsMenu(Program& p) {
  auto& c = p.config;
  auto& r = p.radio;
  std::string answer = Ask(p, PathsPrompt(c.PathTable));
  bool not_found = false;
  if (answer == "D") {
    ShowPaths(p);
    std::string name = Ask(p, " Delete which TWO letter path name?");
    // Each slot with this name is freed. The "*" left there is what SaveSlot looks for.
    if (!name.empty())
      for (int i = 1; i <= 12; ++i)
        if (core::Left(c.PathTable[static_cast<size_t>(i)], 2) == core::Left(name, 2))
          c.PathTable[static_cast<size_t>(i)] = core::PadTo("*", kEntryWidth);
  } else if (answer == "S") {
    ShowPaths(p);
    core::ShowHelpLine(
        p, " Enter TWO letter path NAME followed by  VIA  and then DIGI LIST (with commas)", 14);
    std::string entry = Ask(p, "Path NAME, VIA and DIGIs");
    // Anything up to four characters is too short for a name and a path, and changes nothing.
    if (entry.size() > 4)
      c.PathTable[static_cast<size_t>(SaveSlot(c.PathTable, entry))] =
          core::PadTo(entry, kEntryWidth);
  } else if (answer == "L") {
    p.core.CurPage = "DigiP";
  } else if (answer == "A") {
    ShowPaths(p);
    // Once a name is left empty, that alternate and those after it are cleared: one name and then
    // ENTER keeps the first and empties the second and third.
    bool done = false;
    for (size_t i = 1; i <= 3; ++i) {
      if (!done) {
        std::string prompt = "Enter up to 3 two character Alt paths (Hit ENTER when done) [" +
                             c.AltPathNames[i] + "]";
        std::string name = Ask(p, prompt);
        done = name.empty();
        if (!done) {
          c.AltPathNames[i] = core::Left(name, 2);
          double percent = c.AltPathPercent[i];
          Ask(p, "Enter PERCENTAGE for " + c.AltPathNames[i] + " Path", percent);
          // Each alternate carries at most half of the transmissions.
          c.AltPathPercent[i] = std::min(std::max(percent, 0.0), 50.0);
          continue;
        }
      }
      c.AltPathNames[i].clear();
      c.AltPathPercent[i] = 0;
    }
  } else if (answer == "E" || answer.empty()) {
    // nothing
  } else {
    int index = 0;
    LookupPath(p, answer, index);
    // LookupPath has already programmed the TNC by now, so TncPath holds the chosen path. Copying
    // it to DigiPath makes it the one SelectPath starts from at later transmissions.
    if (index >= 99) {
      c.AltPathNames[0] = core::Left(answer, 2);
      c.DigiPath = r.TncPath;
    } else {
      not_found = true;
    }
  }
  if (p.core.CurPage == "DigiP") ShowPaths(p);
  // After the page, so that the redraw does not wipe it.
  if (not_found) {
    std::string shown = "X";
    double number = 0;
    std::string prompt = "NO Digipath saved under that name.  Use OPS-DIGI-S to save a Digipath.";
    core::PromptInput(p, shown, number, prompt);
  }
}

void ShowUnprotoPath(Program& p) {
  p.core.CurPage = "VIA";
  p.core.FileName = "UNPROTO.sys";
  stations::ShowTextFile(p, stations::kSystemFile);
  ShowControlFlags(p);
  core::ShowHelpLine(p, " Current digipeater path is" + p.config.DigiPath, 14);
}

void ChangeBand(Program& p, bool hf) {
  auto& c = p.config;
  bool changed = false;
  if (hf) {
    c.HfMode = core::kOn;
    // In " VIA RELAY" the first digipeater starts at column 6, so a longer path that begins with
    // RELAY is cleared as well.
    if (core::Mid(c.DigiPath, 6, 5) == "RELAY") {
      c.DigiPath.clear();
      changed = true;
    }
  } else {
    c.HfMode = core::kOff;
    // Only an empty path is filled in; one the operator has set stays.
    if (c.DigiPath.empty()) {
      c.DigiPath = " VIA RELAY";
      changed = true;
    }
  }
  if (c.DualPort != 0 || c.TncType == kTncAea || changed) InitTnc(p, 0);
  ShowControlFlags(p);
}

}  // namespace radio
