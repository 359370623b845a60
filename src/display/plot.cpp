#include "display/plot.h"

#include "core/program.h"
#include "core/text.h"

namespace display {

// Stores the record as the plotting step will: the call, then columns 11-80 (all of them when
// column 10 is "%", else without trailing blanks, so that stored characters beyond stay). The
// stored Flag stays. Nothing is drawn yet.
void StoreAndPlot(Program& p) {
  auto& s = p.core;
  if (s.CurStation < 0 || s.CurStation > s.StationCount) return;
  std::string record = core::PadTo(s.CurRecord, core::kRecordWidth);
  std::string middle = core::Mid(record, 11, 26);
  if (middle.find_first_of("%&") != std::string::npos) return;
  auto& stored = s.Stations[s.CurStation];
  stored = core::PadTo(stored, core::kRecordWidth);
  core::SetMid(stored, 1, core::Left(record, 9));
  if (core::Mid(record, 10, 1) == "%") {
    core::SetMid(stored, 11, core::Mid(record, 11));
  } else {
    core::SetMid(stored, 11, core::RTrim(core::Mid(record, 11)));
  }
}

}  // namespace display
