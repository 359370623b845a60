/*
 * Loads a map list, picks the entry that suits the current view and serves the related menu pages
 * and hints. LoadMapList fills MapList and saved view 1, and moves the view itself only on the
 * first load. RecallView copies a saved view and passes to ChooseMap, which sets CurMapEntry and
 * ends in DrawMap. The list must therefore be loaded before a map is chosen. MapListSuffix ties
 * the rest together: ChangeMapList sets it, LoadMapList builds the file name from it and
 * UpdateSuggestion compares it with the cursor's region.
 */
#include "maps/maplist.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/console.h"
#include "core/files.h"
#include "core/platform.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/text.h"
#include "devices/wx_alarms.h"
#include "maps/draw.h"
#include "maps/map_format.h"
#include "stations/pages.h"

namespace maps {

namespace {

constexpr int kNameWidth = 21;

// The largest power of two not above the value.
float PowerOfTwoRange(double range) {
  // Written as a negation so that NaN is caught along with zero and negatives, none of which has a
  // usable logarithm.
  if (!(range > 0)) return 1;
  // The small addend keeps an exact power from dropping a step if log2 comes out slightly low. 64
  // stays 64, and 100 gives 64.
  return static_cast<float>(std::pow(2.0, std::floor(std::log2(range) + 0.000001)));
}

// Rows count from 1 and both ends are included: rows 3 to 5 at a height of 14 cover y 28 to 69.
void Frame(Program& p, int first_row, int last_row, int x0, int x1, int colour) {
  int h = p.core.RowHeight;
  p.platform.Screen().Box(x0, (first_row - 1) * h, x1, last_row * h - 1, colour);
}

void PrintAt(Program& p, int row, int col, const std::string& text) {
  core::Locate(p, row, col);
  core::Print(p, text);
}

}  // namespace

void LoadMapList(Program& p) {
  auto& m = p.maps;
  std::vector<std::string> lines;
  core::FileStatus status =
      p.platform.Disk().ReadLines("MAPLISTS\\MAPLIST." + m.MapListSuffix, lines);
  if (status == core::FileStatus::NotFound) {
    // The casts drop fractions, so a view within one degree of 0 in both directions counts as not
    // set. With a view set, the old list stays in use; without one there is nothing to fall back
    // on and the program ends.
    bool view_set = static_cast<int>(m.ViewLat) != 0 || static_cast<int>(m.ViewLon) != 0;
    core::ClearScreen(p);
    if (view_set) {
      core::Print(p, "FILE NOT FOUND");
      m.MapListSuffix = "USA";
      return;
    }
    core::Print(p, "Can't run without MAPLIST." + m.MapListSuffix + "!");
    // Shows the message before the exception ends the program.
    p.platform.Present();
    throw core::ProgramExit{1};
  }
  if (status != core::FileStatus::Ok) {
    core::Print(p, "Can't find MAP or MAPS directory");
    return;
  }

  auto line = [&](std::size_t i) { return i < lines.size() ? lines[i] : std::string(); };
  if (core::InStr(line(0), "DEFAULT") > 14) m.MapListIsDefault = -1;
  SavedView& home = m.SavedViews[1];
  home.Lat = static_cast<float>(NumberLineValue(line(0)));
  home.Lon = static_cast<float>(NumberLineValue(line(1)));
  m.MapListRawRange = static_cast<float>(NumberLineValue(line(2)));
  home.Range = PowerOfTwoRange(m.MapListRawRange);

  std::size_t i = 4;
  while (i < lines.size() && lines[i] != "* BEGIN *") ++i;
  // Steps over the marker. If it was not found, i is already past the end and the list stays
  // empty.
  ++i;
  m.MapList = {};
  m.MapListCount = 0;
  int index = 1;
  for (; i < lines.size() && index <= kMapListSize; ++i) {
    ListReader fields(lines[i]);
    std::string name = fields.Text();
    // Skipped lines use up no index, so entries stay contiguous from 1 to MapListCount.
    if (name.empty() || name[0] == '*') continue;
    MapListEntry& entry = m.MapList[index];
    entry.MapName = core::PadTo(name, kNameWidth);
    entry.MapLat = static_cast<float>(fields.Number());
    entry.MapLon = static_cast<float>(fields.Number());
    entry.MapExtent = static_cast<float>(fields.Number());
    m.MapListCount = index;
    ++index;
  }

  // index is one past the last entry, so the warning starts at 168 maps. Loading still goes on
  // afterwards.
  if (index >= 169) {
    core::ClearScreen(p);
    PrintAt(p, 12, 1, "Too many MAPS in MAPLIST.map file");
    PrintAt(p, 14, 1, "Remove mapnames for maps you dont need from the file.");
    p.platform.Pause(4);
  }
  if (m.FirstMapListLoad) {
    m.FirstMapListLoad = false;
    m.ViewLon = home.Lon;
    m.ViewLat = home.Lat;
    m.ViewRange = home.Range;
  } else {
    core::ShowStatusLine(
        p, " Hit HOME to redraw map at new MAPLIST default  or ESC to return cursor here. ", 14);
  }
}

void RecallView(Program& p, int index) {
  auto& m = p.maps;
  // Checked before the array access; an index out of range leaves the view alone and draws
  // nothing.
  if (index < 0 || index >= kSavedViews) return;
  const SavedView& view = m.SavedViews[static_cast<std::size_t>(index)];
  m.ViewLat = view.Lat;
  m.ViewLon = view.Lon;
  m.ViewRange = std::max(view.Range, 1.0f);
  m.DetailRange = m.ViewRange;
  ChooseMap(p);
}

void ChooseMap(Program& p) {
  auto& m = p.maps;
  p.core.CurPage = " MP";
  m.MapDrawTime = p.platform.Seconds();
  if (devices::WxDisplayMode(p)) stations::SetDisplayFilter(p, "DoW");
  // Dividing by 57.296 turns degrees into radians. It must precede the loop below, which uses the
  // cosine to shrink longitude differences.
  m.CosViewLat = std::cos(m.ViewLat / 57.296);
  if (m.LockedSlot == -1) {
    double c = m.CosViewLat;
    // Entry 1 is the fallback when no map holds the view.
    m.CurMapEntry = 1;
    for (int i = 1; i <= m.MapListCount; ++i) {
      const MapListEntry& e = m.MapList[i];
      // The distance to the map's centre plus the view range must stay below the extent both ways.
      // Half a degree of latitude at range 32 gives 30 + 32 = 62, which fits an extent of 64. The
      // last match wins, so list order matters.
      if (std::fabs(m.ViewLon - e.MapLon) * 45 * c + m.ViewRange < e.MapExtent &&
          std::fabs(m.ViewLat - e.MapLat) * 60 + m.ViewRange < e.MapExtent) {
        // With matches 1, 4 and 9 this ends with 4 as previous and 9 as current.
        m.PrevMapEntry = m.CurMapEntry;
        m.CurMapEntry = i;
      }
    }
  }
  DrawMap(p);
}

// The first branch that holds decides, but inside the western one later tests override earlier
// ones: latitude 45, longitude 110 passes through CEN and WES to NW. At latitude 40 the western
// border is 95.29 and the EAS limit 80.9, so longitude 85 gives MID.
std::string RegionForView(double lat, double lon) {
  std::string region;
  if (lon > lat * 0.175 + 88.29375) {
    region = "CEN";
    if (lon > 109) region = "WES";
    if (lon > 104 && lat > 42) region = "NW";
  } else if (lat < 36.5) {
    region = "SE";
  } else if (lon < 73.4 && lat > 41.1) {
    region = "NEA";
  } else if (lon < (46.5 - lat) * 0.6 + 77) {
    region = "EAS";
  } else {
    region = "MID";
  }
  return region;
}

void UpdateSuggestion(Program& p) {
  auto& m = p.maps;
  std::string region = RegionForView(m.CursorLat, m.CursorLon);
  // A suffix that is not among the region words gets no suggestion, so a user's own list isn't
  // argued with.
  if (region != m.MapListSuffix && core::InStr(kRegionWords, m.MapListSuffix) > 0) {
    m.SuggestionText = "Below 32mi, Consider M-C-C to ." + region;
  } else {
    m.SuggestionText.clear();
  }
}

int ChangeMapList(Program& p) {
  auto& m = p.maps;
  std::string answer;
  double unused = 0;
  std::string prompt =
      "Using MAPLIST." + m.MapListSuffix + ".  Enter another (USA,EAS,WES,MID,CEN,SE,NW,etc)";
  core::PromptInput(p, answer, unused, prompt);
  // An empty answer or one over three characters keeps the present suffix. The list itself is not
  // read until LoadMapList runs.
  if (!answer.empty() && answer.size() <= 3) m.MapListSuffix = answer;
  return 9;
}

int ListMapLists(Program& p) {
  core::ClearScreen(p);
  // With this page name OnMapPage is false while the listing is up.
  p.core.CurPage = "MPLS";
  PrintAt(p, 2, 1, "MAPLISTS:");
  core::Locate(p, 4, 1);
  for (const std::string& name : p.platform.Disk().List("MAPLISTS\\*.*")) core::PrintLine(p, name);
  return 5;
}

int ListDistros(Program& p) {
  core::ClearScreen(p);
  p.core.CurPage = "DIST";
  core::Print(p, "MAP DISTRO's LOADED:");
  core::Locate(p, 5, 1);
  for (const std::string& name : p.platform.Disk().List("MAPS\\*.TXT")) core::PrintLine(p, name);
  return 5;
}

void ShowQthHint(Program& p) {
  auto& m = p.maps;
  int rows = p.core.ScreenRows;
  PrintAt(p, 3, 52, "Move cursor to your QTH with");
  PrintAt(p, 4, 52, "(shft)arrows, NumLok off and");
  PrintAt(p, 5, 52, "(ctrl)PgDn. Then press I M P");
  // The frames are in pixels and the text in columns: at 8 pixels each, column 52 starts at 408,
  // four inside the edge at 404. Moving a text means moving its frame.
  Frame(p, 3, 5, 404, 639, 10);
  PrintAt(p, rows - 5, 65, "Use F1 for HELP");
  Frame(p, rows - 5, rows - 5, 508, 639, 15);
  if (m.MapListIsDefault != 0) {
    PrintAt(p, rows - 4, 3, "Using MAPLIST." + m.MapListSuffix);
    PrintAt(p, rows - 3, 3, "use MCC to change");
    Frame(p, rows - 4, rows - 3, 12, 156, 14);
  }
}

}  // namespace maps
