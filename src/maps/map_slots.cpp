/*
 * Maps a map name to a file and loads it into one of the resident slots. LoadMap asks
 * ChooseLoadSlot for a target, reads the lines, has ParseMap fill the slot and then makes it
 * current. LoadSlot links successive loads: it points one past the slot last filled, and at
 * kSlotCount the ages decide.
 */
#include "maps/map_slots.h"

#include <vector>

#include "core/console.h"
#include "core/files.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/text.h"
#include "maps/map_format.h"

namespace maps {

std::string MapFileName(std::string_view map_name) {
  std::string name = core::RTrim(map_name);
  // The search starts at the third character, so a leading ".." is not taken for an extension.
  if (core::InStr(name, ".", 3) == 0) name += ".MAP";
  if (core::Mid(name, 2, 1) == ":" || core::Left(name, 1) == "\\" || core::Left(name, 2) == "..") {
    return name;
  }
  return "MAPS\\" + name;
}

double MapAspect(const Program& p) { return p.core.VScale; }

int ChooseLoadSlot(Program& p) {
  auto& m = p.maps;
  if (m.LoadSlot < kSlotCount) return m.LoadSlot;
  int chosen = -1;
  int least = 9999;
  for (int i = 0; i < kSlotCount; ++i) {
    if (i == m.TrackMapSlot) continue;
    // Strictly less, so ties go to the lower slot: ages 5, 2, 2 choose slot 1 unless it is
    // tracked.
    if (m.Slots[i].SlotAge < least) {
      least = m.Slots[i].SlotAge;
      chosen = i;
    }
  }
  // Every slot drawn 9999 times or more: take the first one no object follows.
  if (chosen < 0) chosen = m.TrackMapSlot == 0 ? 1 : 0;
  for (MapSlot& slot : m.Slots) slot.SlotAge = 1;
  return chosen;
}

void LoadMap(Program& p) {
  auto& m = p.maps;
  const std::string& map_name = m.MapList[m.CurMapEntry].MapName;
  int slot = ChooseLoadSlot(p);
  std::string file = MapFileName(map_name);
  core::ShowStatusLine(p, "Spinning up disk...", 12);

  std::vector<std::string> lines;
  core::FileStatus status = core::RTrim(map_name).empty()
                                ? core::FileStatus::NotFound
                                : p.platform.Disk().ReadLines(file, lines);
  if (status == core::FileStatus::NotFound) {
    m.CurSlot = 0;
    p.platform.Pause(1);
    return;
  }
  if (status != core::FileStatus::Ok) {
    core::Print(p, "Maps or MAPS directory not found!");
    return;
  }
  m.MapFilesOpened = true;
  std::string format_line = lines.size() > 7 ? lines[7] : std::string();
  core::ShowStatusLine(
      p, "***  LOADING (" + core::RTrim(map_name) + ")  INTO RAM.  FORMAT is " + format_line, 12);
  MapSlot& target = m.Slots[slot];
  ParseMap(lines, MapAspect(p), target);
  // ParseMap doesn't set the name. Failed reads return earlier, leaving the slot's contents and
  // LoadSlot as they were.
  target.SlotFile = map_name;
  m.CurSlot = slot;
  m.LoadSlot = slot + 1;
}

}  // namespace maps
