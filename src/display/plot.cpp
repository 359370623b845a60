#include "display/plot.h"

#include <algorithm>
#include <string_view>

#include "core/program.h"
#include "core/text.h"

namespace display {

// Stores the record as the plotting step will: the call, then columns 11-80 (all of them when
// column 10 is "%", else without trailing blanks, so that stored characters beyond stay). The
// stored Flag stays. Nothing is drawn yet.
void StoreAndPlot(Program& p) {
  auto& s = p.core;
  if (s.CurStation < 0 || s.CurStation > s.StationCount) return;
  std::string_view record(s.CurRecord);
  record = record.substr(0, core::kRecordWidth);
  if (record.substr(std::min<size_t>(10, record.size()), 26).find_first_of("%&") !=
      std::string_view::npos)
    return;
  auto& stored = s.Stations[s.CurStation];
  if (stored.size() != core::kRecordWidth) stored = core::PadTo(stored, core::kRecordWidth);
  std::copy_n(record.begin(), std::min<size_t>(9, record.size()), stored.begin());
  if (record.size() <= 10) return;
  std::string_view rest = record.substr(10);
  if (record[9] != '%') {
    size_t end = rest.find_last_not_of(' ');
    rest = rest.substr(0, end == std::string_view::npos ? 0 : end + 1);
  } else {
    std::fill(stored.begin() + 10, stored.end(), ' ');
  }
  std::copy(rest.begin(), rest.end(), stored.begin() + 10);
}

}  // namespace display

namespace display {

// Stand-ins until station plotting lands: nothing plotted, no track memory used.
void RedrawStations(Program&) {}
int TrackPoints(const Program&) { return 0; }

}  // namespace display
