/*
 * Sorts, empties and pages the station, heard and status lists, and turns a marker on the screen
 * into a list entry. ListTop picks a list's top index by the first two letters of CurPage; paging
 * changes that index and has RedrawPage paint the page again. The cursor is kept as a pixel row in
 * ListCursorY, which ListIndexAtCursor converts to an index from the same top. Other state holds
 * slot numbers too, so OrderLists and ClearLists also update or drop those.
 */
#include "stations/lists.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "core/platform.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"
#include "stations/just.h"
#include "stations/pages.h"

namespace stations {

namespace {

using core::Left;
using core::Mid;

std::string Blank(int width) { return std::string(static_cast<size_t>(width), ' '); }

// Where a slot went when the table was put in a new order (order[new] = old).
int Follow(int slot, const std::vector<int>& order) {
  // A value that names no sorted slot, such as 0 or a negative one, passes through unchanged. With
  // order {0, 3, 1, 2}, slot 3 is found at position 1.
  if (slot < 1 || slot >= static_cast<int>(order.size())) return slot;
  for (size_t i = 1; i < order.size(); ++i)
    if (order[i] == slot) return static_cast<int>(i);
  return slot;
}

template <typename Array>
void Permute(Array& array, const std::vector<int>& order) {
  // Moving in place would overwrite entries still to be fetched, hence the copy. Slot 0 is not
  // touched: with order {0, 3, 1, 2}, A B C becomes C A B.
  std::vector<typename Array::value_type> moved(order.size());
  for (size_t i = 1; i < order.size(); ++i) moved[i] = array[static_cast<size_t>(order[i])];
  for (size_t i = 1; i < order.size(); ++i) array[i] = std::move(moved[i]);
}

// The top index of the list the page in view shows.
int* ListTop(Program& p) {
  std::string kind = Left(p.core.CurPage, 2);
  if (kind == "PO") return &p.stations.StationsTop;
  if (kind == "LS") return &p.stations.HeardTop;
  if (kind == "AL") return &p.stations.StatusTop;
  return nullptr;
}

bool HasListCursor(const Program& p) {
  const std::string& page = p.core.CurPage;
  std::string kind = Left(page, 2);
  // POS-J shows only stations that passed a filter, so counting rows from the top does not give
  // the table index there.
  return (kind == "LS" || kind == "HE" || kind == "PO") && page != "POS-J";
}

// Rows count from 1: with a height of 16, row 6 has its centre at pixel 88, and 88 / 16 + 1 gives
// 6 again.
int RowOf(const Program& p, int pixel_y) { return pixel_y / p.core.RowHeight + 1; }
int CentreOf(const Program& p, int row) {
  return (row - 1) * p.core.RowHeight + p.core.RowHeight / 2;
}

// The list cursor marker: a small yellow circle at the left of the row, drawn with
// exclusive-or so that drawing it again takes it away and leaves the text whole.
void XorMarker(Program& p, int pixel_y) {
  auto& screen = p.platform.Screen();
  const int radius = 4;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      // Scaling dy by 4/3 makes the outline reach 4 pixels sideways and 3 up or down, since 3 *
      // 4/3 is 4.
      double r = std::sqrt(dx * dx + dy * dy * 16.0 / 9.0);
      if (std::fabs(r - radius) > 0.6) continue;
      int x = radius + dx, y = pixel_y + dy;
      int old = screen.PixelAt(x, y);
      if (old >= 0) screen.Pixel(x, y, old ^ 14);
    }
}

void ShowListCursor(Program& p) {
  auto& st = p.stations;
  // ListMarkY must be negative while no marker is on the screen, or this call would draw a stray
  // one instead of removing it.
  if (st.ListMarkY >= 0) XorMarker(p, st.ListMarkY);
  XorMarker(p, st.ListCursorY);
  st.ListMarkY = st.ListCursorY;
}

}  // namespace

void OrderLists(Program& p) {
  auto& s = p.core;
  std::string answer = "X";
  double number = 0;
  std::string prompt = "Ordering LATEST STATUS with latest last....";
  core::PromptInput(p, answer, number, prompt);
  // A stable sort: lines heard in the same minute keep the order they came in.
  int heard = std::clamp(s.HeardCount, 0, core::kMaxHeard);
  std::stable_sort(
      s.Heard.begin() + 1, s.Heard.begin() + 1 + heard,
      [](const std::string& a, const std::string& b) { return Mid(a, 11, 6) < Mid(b, 11, 6); });

  core::ShowHelpLine(p, "Ordering POSITS list with latest last...", 14);
  int count = std::clamp(s.StationCount, 0, core::kMaxStations);
  std::vector<int> order(static_cast<size_t>(count) + 1);
  std::iota(order.begin(), order.end(), 0);
  // Slot numbers are sorted, not records, because six arrays have to be moved by the same order
  // afterwards.
  std::stable_sort(order.begin() + 1, order.end(), [&](int a, int b) {
    return Mid(s.Stations[static_cast<size_t>(a)], core::rec::kStamp, 6) <
           Mid(s.Stations[static_cast<size_t>(b)], core::rec::kStamp, 6);
  });
  Permute(s.Stations, order);
  Permute(s.StationPaths, order);
  Permute(s.StationHourly, order);
  Permute(s.StationNextTx, order);
  Permute(s.StationTxCount, order);
  // The track leg belongs to its object like the rest of the slot.
  Permute(s.StationLeg, order);
  // Slot numbers held elsewhere follow their stations.
  p.stations.WxCursor = Follow(p.stations.WxCursor, order);
  s.HookedStation = Follow(s.HookedStation, order);
  s.AlarmStation = Follow(s.AlarmStation, order);
  s.CurStation = Follow(s.CurStation, order);
  s.GpsPendingSlot = Follow(s.GpsPendingSlot, order);
}

void ClearLists(Program& p) {
  auto& s = p.core;
  auto& st = p.stations;
  // Blanked to full width rather than emptied, so that reading fixed columns still finds spaces.
  for (int i = 1; i < static_cast<int>(s.Heard.size()); ++i) s.Heard[i] = Blank(core::kRecordWidth);
  for (int i = 1; i < static_cast<int>(s.StatusLines.size()); ++i)
    s.StatusLines[i] = Blank(core::kRecordWidth);
  for (int i = 1; i < static_cast<int>(s.Stations.size()); ++i) {
    s.Stations[i] = Blank(core::kRecordWidth);
    s.StationPaths[i] = Blank(core::kPathWidth);
    s.StationHourly[i] = Blank(core::kHourlyWidth);
  }
  for (int i = 1; i <= core::kMaxStations; ++i) {
    s.StationNextTx[i] = 0;
    s.StationTxCount[i] = 0;
    s.StationLeg[i] = 0;
  }
  for (size_t i = 1; i < st.TrafficLines.size(); ++i) st.TrafficLines[i].clear();
  st.TrafficIndex = 0;
  st.LastKey.assign(1, 'L');  // GCC 12 gives a false -Wrestrict for = "L" here
  s.StatusCount = s.StationCount = s.HeardCount = 0;
  // Nothing may point into the emptied lists any more.
  s.HookedStation = s.AlarmStation = s.GpsPendingSlot = core::kNoSlot;
  s.CurStation = s.CurHeard = core::kNoSlot;
  st.WxCursor = -1;
  st.StationsTop = st.HeardTop = st.StatusTop = st.JustResume = 0;
  s.MapNeedsRedraw = true;
}

bool IsListPage(const Program& p) {
  std::string kind = Left(p.core.CurPage, 2);
  return kind == "PO" || kind == "LS" || kind == "AL";
}

void ScrollPage(Program& p, int pages) {
  auto& st = p.stations;
  if (p.core.CurPage == "POS-J") {
    // The JUST listing goes on where it stopped; back starts it again.
    if (pages < 0) st.JustResume = 0;
    ListJustSelected(p, st.DisplayFilter);
    return;
  }
  // The index may leave the list here in either direction; it is not limited before RedrawPage.
  int* top = ListTop(p);
  if (!top) return;
  *top += pages * core::PageSize(p);
  RedrawPage(p);
}

void PageHome(Program& p) {
  auto& st = p.stations;
  if (p.core.CurPage == "POS-J") {
    st.JustResume = 0;
    ListJustSelected(p, st.DisplayFilter);
    return;
  }
  int* top = ListTop(p);
  if (!top) return;
  *top = 0;
  RedrawPage(p);
}

void ScrollListPage(Program& p, char key) {
  if (key == 'G') {
    PageHome(p);
  } else if (key == 'I' || key == 'Q') {
    ScrollPage(p, key == 'Q' ? 1 : -1);
  }
}

void ListCursorKey(Program& p, int scan_code) {
  if (!HasListCursor(p)) return;
  auto& st = p.stations;
  const int first_row = 6;
  const int last_row = std::min(first_row + core::PageSize(p), p.core.ScreenRows - 3);
  // An unset cursor is put on the first row before it moves, so the first Down lands on row 7.
  if (st.ListCursorY <= 0) st.ListCursorY = CentreOf(p, first_row);
  st.ListCursorY += scan_code == core::scan::kUp ? -p.core.RowHeight : p.core.RowHeight;
  int row = RowOf(p, st.ListCursorY);
  // Going down, the cursor enters the new page at its top; going up, at its bottom.
  if (row > last_row) {
    ScrollPage(p, 1);
    st.ListCursorY = CentreOf(p, first_row);
  } else if (row < first_row) {
    ScrollPage(p, -1);
    st.ListCursorY = CentreOf(p, last_row);
  }
  ShowListCursor(p);
}

void SetListCursor(Program& p, int pixel_y) {
  p.stations.ListCursorY = pixel_y;
  if (HasListCursor(p)) ShowListCursor(p);
}

int ListIndexAtCursor(const Program& p) {
  const auto& st = p.stations;
  std::string kind = Left(p.core.CurPage, 2);
  int first = kind == "LS" ? st.HeardTop : kind == "AL" ? st.StatusTop : st.StationsTop;
  int y = st.ListCursorY > 0 ? st.ListCursorY : CentreOf(p, 6);
  // The centre of row 6 lies 5.5 rows down, which gives offset 0; with a height of 16, pixel 104
  // gives 6.5 - 5.5 = 1, the second entry.
  return first + static_cast<int>(std::floor(static_cast<double>(y) / p.core.RowHeight - 5.5));
}

bool SelectCursorRow(Program& p) {
  auto& s = p.core;
  std::string kind = Left(s.CurPage, 2);
  int index = ListIndexAtCursor(p);
  if (kind == "PO") {
    // The marker can stand below the last entry, so the index is checked before it is used.
    if (index < 0 || index > s.StationCount) return false;
    s.CurStation = index;
    return true;
  }
  if (kind == "LS") {
    if (index < 0 || index > s.HeardCount) return false;
    s.CurHeard = index;
    // The heard line is tied to its station by the call at its start; the row counts as selected
    // whatever the search finds.
    core::FindStation(p, Left(s.Heard[static_cast<size_t>(index)], core::rec::kCallLen));
    return true;
  }
  return false;
}

}  // namespace stations
