/*
 * Edits fixed-column station records through a chain of operator questions, stores the result and
 * moves objects along the polylines of a loaded map. Adding or editing builds a private copy of a
 * record, EditObject rewrites its columns and returns a key, and the caller then decides whether
 * the copy becomes CurRecord and goes to CommitObject, which stores it in slot CurStation and
 * makes it due for sending. CurStation and CurRecord must therefore be set before CommitObject
 * runs. Track following also reads TrackMapSlot and StationLeg, which are set before
 * AdvanceOnTrack is called. Column numbers are 1-based, while indexing into a string is one less.
 */
#include "objects/objects.h"

#include <algorithm>
#include <cmath>

#include "core/console.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/sound.h"
#include "core/station_table.h"
#include "core/text.h"
#include "display/plot.h"
#include "display/symbols.h"
#include "maps/draw.h"
#include "objects/df_phg.h"
#include "stations/pages.h"

namespace objects {

using core::InStr;
using core::Left;
using core::Mid;
using core::PadTo;
using core::Right;
using core::SetMid;
using core::Val;
namespace rec = core::rec;

namespace {

// Confirmation questions asked before giving up on an answer.
constexpr int kMaxAsks = 99;

// The prompt goes both ways: after the call it is read back as the typed text. An empty answer
// gives an empty `typed`, so the question itself is not taken for one.
std::string Line(Program& p, const std::string& question, std::string* typed = nullptr) {
  std::string answer;
  double unused = 0;
  std::string prompt = question;
  core::PromptInput(p, answer, unused, prompt);
  if (typed) *typed = answer.empty() ? "" : prompt;
  return answer;
}

std::string Key(Program& p, const std::string& question) {
  std::string key;
  core::AskKey(p, key, question);
  return key;
}

// A question shown without waiting for a line.
void Show(Program& p, const std::string& text) {
  std::string display_only = "X";
  double unused = 0;
  std::string prompt = text;
  core::PromptInput(p, display_only, unused, prompt);
}

// The record under edit, on the help row.
void ShowWorkingRecord(Program& p, const std::string& record) {
  core::ShowHelpLine(p, " POS: " + Left(record, 74), 11);
}

// Size of an area along one axis: N with (N * N - 1) / 1500 degrees, at most 99.
int AreaOffset(double degrees) {
  // Zero degrees give 1, one degree gives 38 (the root of 1501, rounded down), and the cap of 99
  // is reached at 9800 / 1500, about 6.5 degrees.
  return static_cast<int>(std::min(99.0, std::floor(std::sqrt(std::fabs(degrees) * 1500 + 1))));
}

// An x of 0 is a break between polylines, so a leg from k to k + 1 exists only when neither end is
// a pen-up.
bool PenUp(const maps::MapSlot& slot, int k) { return slot.PointX[static_cast<size_t>(k)] == 0; }

}  // namespace

std::string CursorPositionText(Program& p) {
  return Left(core::FormatLatLon(p.maps.CursorLat, p.maps.CursorLon, '/', ' '), 18);
}

void EnterLatLon(Program& p, std::string& text) {
  // The fixed width lets the columns below be blanked and split by number. At a range of 256,
  // "3912.34N" becomes "391 .  N": the minutes' last digit and both decimals go.
  text = PadTo(text, 18);
  // A coarse map cannot place the cursor finer than this.
  const float range = p.maps.ViewRange;
  if (range >= 2048) {
    SetMid(text, 3, "  .  ");
    SetMid(text, 13, "  .  ");
  } else if (range >= 256) {
    SetMid(text, 4, " .  ");
    SetMid(text, 14, " .  ");
  } else if (range >= 32) {
    SetMid(text, 6, "  ");
    SetMid(text, 16, "  ");
  } else if (range >= 4) {
    SetMid(text, 7, " ");
    SetMid(text, 17, " ");
  }
  // The two halves are asked apart; the table character between them stays.
  std::string latitude = Left(text, 8), table = Mid(text, 9, 1), longitude = Mid(text, 10);
  // An empty answer keeps the half shown in brackets, and a replaced half stays for the next
  // round, so only the wrong one needs retyping. After kMaxAsks rounds the last text stands.
  for (int ask = 0; ask < kMaxAsks; ++ask) {
    std::string answer = Line(p, "Latitude [" + latitude + "]");
    if (!answer.empty()) latitude = answer;
    answer = Line(p, "Longitude [" + longitude + "]");
    if (!answer.empty()) longitude = answer;
    text = latitude + table + longitude;
    char north = latitude.empty() ? ' ' : latitude.back(), west = longitude.back();
    // The length is tested before text[9], the first longitude digit, which must be below '2'
    // because degrees end at 180. Leaving out a leading zero makes the text too short and asks
    // again.
    if ((north == 'N' || north == 'S') && (west == 'E' || west == 'W') && text.size() == 18 &&
        text[9] < '2')
      return;
    Show(p, "BAD FORMAT! Include leading zeros... and N/S or E/W\a");
    core::AlertSound(p, 2);
  }
}

void AddObject(Program& p) {
  auto& s = p.core;
  if (!s.CurPage.starts_with(" MP")) return;
  std::string position = CursorPositionText(p);
  EnterLatLon(p, position);
  std::string name;
  if (Line(p, "Enter callsign or object name to add", &name).empty()) return;
  name = PadTo(name, rec::kCallLen);
  std::string record = PadTo(name + " +" + s.ZuluStamp + position + "/object", core::kRecordWidth);
  // No slot belongs to the record while it is edited. A CurStation left at 0 would make EditObject
  // copy a typed course into OwnHeading.
  s.CurStation = -1;
  std::string key = EditObject(p, record);
  if (key != "Y" && key != "F") return;
  // The station is made only after the confirmation, so giving up leaves no empty entry in the
  // table. CommitObject then takes the slot from CurStation.
  core::NewStation(p, name);
  s.CurRecord = record;
  CommitObject(p, key);
}

// Rewrites `record` in place step by step, whatever the final answer is, so callers pass a copy
// and look at the returned key before storing it. The symbol comes first because its code decides
// which questions follow: 'l' asks for an area instead of course and speed, and a backslash adds
// the bearing report.
std::string EditObject(Program& p, std::string& record) {
  auto& s = p.core;
  record = PadTo(record, core::kRecordWidth);
  ShowWorkingRecord(p, record);

  // 1. Symbol.
  std::string symbol = display::PickSymbol(p);
  // Two characters are a table and a code; any other length leaves the record's symbol as it was.
  if (symbol.size() == 2) {
    SetMid(record, rec::kSymTable, symbol.substr(0, 1));
    SetMid(record, rec::kSymCode, symbol.substr(1, 1));
  }
  ShowWorkingRecord(p, record);
  const char code = record[rec::kSymCode - 1];

  // 2. What the extension columns hold now.
  Extension ext = ReadExtension(record, Mid(record, rec::kSymTable, 1) + code);
  int column = ext.comment_column;
  // The comment as it stands, kept when the operator types none even if the columns move.
  std::string old_comment = Mid(record, column);
  std::string course = ext.course_text;
  std::string width_text;

  if (code != 'l') {
    // 3. Course and speed.
    std::string answer = Line(p, "Enter new COURSE [" + ext.course_text + "]");
    if (!answer.empty()) {
      // Padding on the left and cutting to three turns "45" into "045". With the slash the course
      // fills columns 38-41, the speed and its slash 42-45, and the comment starts at 46.
      course = Right("000" + answer, 3);
      SetMid(record, 38, course + "/");
      column = 46;
      // Slot 0 is the own station, whose heading is also kept outside the record.
      if (s.CurStation == 0) p.devices.OwnHeading = Val(course);
    }
    ShowWorkingRecord(p, record);
    answer = Line(p, "Enter new SPEED  [" + ext.speed_text + "]");
    if (!answer.empty()) {
      // The course goes with it, so that the columns always read course/speed/.
      SetMid(record, 38, course + "/" + Right("000" + answer, 3) + "/");
      column = 46;
    }
  } else {
    // 4. An area: its size runs from the view centre to the cursor.
    const auto& m = p.maps;
    // AreaOffset drops the sign, so the cursor may lie on either side of the centre; only a line
    // needs the direction, and gets it from its type below.
    int lat_offset = AreaOffset(m.ViewLat - m.CursorLat);
    int lon_offset = AreaOffset(m.ViewLon - m.CursorLon);
    if (lat_offset >= 99 || lon_offset >= 99) {
      core::ShowHelpLine(p, "WARNING:  Size truncated to 400 miles. ", 14);
      core::AlertSound(p, 1);
    }
    std::string key = Key(p, "Type of AREA:  Box, Circle, Line, or Triangle");
    int type = key == "B" ? 4 : key == "C" ? 0 : key == "L" ? 1 : key == "T" ? 3 : -1;
    // Adding 5 marks a filled shape: circle 0 becomes 5, triangle 3 becomes 8, box 4 becomes 9. A
    // line is not asked, because its 1 + 5 = 6 means the other slant.
    if (type >= 0 && type != 1 && Key(p, "Fill it with color [N]") == "Y") type += 5;
    if (type == 1) {
      std::string half = Line(p, "Enter half-width if box either-side-of-line or ENTER if none");
      // The width is held back here and put in front of the comment in step 6, since the comment
      // columns are written only then.
      if (!half.empty()) width_text = "{" + core::FixedNumber(Val(half), 3) + "}";
      // West is positive: a cursor west of the centre runs the line the other way.
      if (m.CursorLon > m.ViewLon) type = 6;
    }
    // Without a known type the old course text fills the three places of type and latitude offset,
    // so the columns after it do not shift.
    std::string shape =
        type >= 0 ? std::to_string(type) + core::FixedNumber(lat_offset, 2) : course;
    std::string colour = Line(p, "Select color.  (0 to 8 are dim, 9 to 15 are bright)");
    if (colour.empty()) colour = "5";
    // The colour takes two places: "5" becomes "/5", while "12" stands as typed. An open box with
    // both offsets 38 and colour 5 thus reads "438/538".
    if (colour.size() == 1) colour = "/" + colour;
    // Padding to 43 characters clears columns 38 to 80, old comment included; that comment was
    // saved in old_comment and is written back from column 46.
    SetMid(record, 38, PadTo(shape + colour + core::FixedNumber(lon_offset, 2), 43));
    column = 46;
  }
  ShowWorkingRecord(p, record);

  // 5. A direction finder's bearing.
  std::string question = "Enter new/modified  comments ";
  if (code == '\\') {
    EnterDfReport(p, record);
    // The bearing report takes the columns up to 53, so the comment begins after it.
    column = 54;
    question += "for  this Direction Finder";
  } else {
    question += column != 38 ? "(or ENTER if same)" : "(or ENTER)";
  }
  ShowWorkingRecord(p, record);

  // 6. Comment.
  std::string typed;
  Line(p, question, &typed);
  // Text starting with "PHG" or "Rng" is itself an extension and belongs in column 38, over any
  // course and speed. The length test keeps a short answer such as "P", which the search would
  // also find, an ordinary comment.
  if (!typed.empty() && InStr("PHG-Rng", Left(typed, 3)) > 0 && typed.size() >= 3) column = 38;
  std::string comment = width_text + (typed.empty() ? core::RTrim(old_comment) : typed);
  // Read from the record again, because old_comment was cut at the column that held before the
  // bearing was entered.
  if (code == '\\' && typed.empty()) comment = Mid(record, 54);
  // Padding to the record's end wipes what is left of a longer earlier comment.
  SetMid(record, column, PadTo(comment, core::kRecordWidth - column + 1));

  // 7. The store step replaces the whole stored record but keeps its mark.
  SetMid(record, rec::kFlag, "%");
  ShowWorkingRecord(p, record);

  // 8. Time.
  Line(p, "Enter DAY-TIME (DDHHMM). ENTER if now, S if SAME, End with z if ZULU", &typed);
  std::string upper = core::UCase(typed);
  if (typed.empty()) {
    SetMid(record, rec::kStamp, s.ZuluStamp);
  } else if (upper != "S") {
    // The stamp is seven characters wide. "221530" gets a trailing blank, "221530z" keeps its
    // letter, and a short "1530" is filled to "001530 ".
    SetMid(record, rec::kStamp,
           upper.back() == 'Z' ? Right("000000" + typed, 7) : Right("000000" + typed + " ", 7));
  }
  ShowWorkingRecord(p, record);

  // 9. Confirmation.
  std::string key;
  for (int ask = 0; ask < kMaxAsks; ++ask) {
    Show(p, "Is data correct and accurate (Y/N) or mark for Follow (F)");
    core::WaitKey(p, key);
    if (key == "Y" || key == "F" || key == "N") break;
    core::AlertSound(p, 1);
  }
  core::ShowHelpLine(p, "", 0);
  return key;
}

// Needs CurStation to be the target slot and CurRecord the finished record; a slot outside the
// table does nothing. The record is stored before the station is hooked and shown, so the page
// shows the new data.
void CommitObject(Program& p, const std::string& key) {
  auto& s = p.core;
  const int slot = s.CurStation;
  if (slot < 0 || slot > s.StationCount) return;
  s.CurRecord = PadTo(s.CurRecord, core::kRecordWidth);
  const size_t at = static_cast<size_t>(slot);
  if (key == "F") {
    SetMid(s.CurRecord, rec::kKind, ">");
    // The leg and the map slot must be set before AdvanceOnTrack, which starts its search from
    // them. An old leg would hide the earlier part of the track, and CurSlot can be negative when
    // no slot is current.
    s.StationLeg[at] = 0;
    p.maps.TrackMapSlot = std::max(p.maps.CurSlot, 0);
    std::string answer = Key(p, "Find 1st, 2nd, 3rd or nth segment [1]");
    // The answer counts from 1 and the skip from 0: "3" passes over two matching segments, while
    // ENTER or "0" passes over none.
    int skip = answer.empty() ? 0 : std::max(0, static_cast<int>(Val(answer)) - 1);
    AdvanceOnTrack(p, s.CurRecord, slot, skip);
  } else if (slot > 0) {
    SetMid(s.CurRecord, rec::kKind, "+");
  }
  display::StoreAndPlot(p, s.CurStation, s.CurRecord);
  s.StationTxCount[at] = 5;
  // A next time of now makes the first send due at once.
  s.StationNextTx[at] = static_cast<float>(p.platform.Seconds());
  if (slot == 0) {
    p.radio.PositionInterval = 5;
    p.radio.NextPositionTime = p.platform.Seconds();
  }
  s.HookedStation = slot;
  stations::ShowStation(p, slot);
}

// Works on a copy, so a refusal or the operator lock leaves the stored record as it was. The
// station is taken from CurStation, which the caller must have set.
void EditStationPosition(Program& p, const std::string& position_text) {
  auto& s = p.core;
  if (s.CurStation < 0 || s.CurStation > s.StationCount) return;
  std::string record = PadTo(s.Stations[static_cast<size_t>(s.CurStation)], core::kRecordWidth);
  if (!core::Trim(position_text).empty()) {
    // The record keeps its own symbol table.
    std::string position = PadTo(position_text, 18);
    // Index 8 is the table character between latitude and longitude; a position text from the
    // cursor would otherwise bring its own "/".
    position[8] = record[rec::kSymTable - 1];
    SetMid(record, rec::kLat, position);
  }
  std::string key = EditObject(p, record);
  if (key == "N" || core::IsOn(p.config.OperatorLock)) return;
  if (s.CurStation == 0) p.maps.QthHintPending = false;
  s.CurRecord = record;
  CommitObject(p, key);
}

void EnterOwnPosition(Program& p) {
  auto& s = p.core;
  // Set before EditStationPosition, which edits whatever station CurStation names.
  s.CurStation = 0;
  std::string position = Mid(PadTo(s.Stations[0], core::kRecordWidth), rec::kLat, 18);
  EnterLatLon(p, position);
  EditStationPosition(p, position);
}

// The own record from the stamp onward is copied behind a new name, so the marker has the own
// time, position and symbol. The name is three characters of the call and a running count:
// "ABCDE-9" has its dash at 6, takes columns 3-5 and gives "CDE1" for the first one.
void QuickObject(Program& p, char kind) {
  auto& s = p.core;
  const std::string own = PadTo(s.Stations[0], core::kRecordWidth);
  // Three letters of the own call: those before the SSID, or before its end.
  int dash = InStr(Left(own, rec::kCallLen), "-");
  int end = dash >= 5 && dash <= 7 ? dash : InStr(own, " ", 4);
  // Neither a dash nor a blank was found far enough in, so the first three characters serve and
  // the start column cannot fall below 1.
  if (end < 4) end = 4;
  std::string name = Mid(own, end - 3, 3) + std::to_string(++p.objects.QuickObjectCount);
  name = PadTo(name, rec::kCallLen);
  core::NewStation(p, name);
  std::string record = name + " " + std::string(1, kind) + Mid(own, rec::kStamp);
  record = PadTo(record, core::kRecordWidth);
  // The copy marks a fixed spot, so it does not take over the own speed.
  SetMid(record, 42, "000");
  s.CurRecord = record;
  display::StoreAndPlot(p, s.CurStation, s.CurRecord);
}

// Slot 0 is refused, so the own station cannot be turned into an object. The record is changed in
// the table itself through a reference, and a stopped object keeps its send count and time.
void UplinkToggle(Program& p, int slot) {
  auto& s = p.core;
  if (slot < 1 || slot > s.StationCount) return;
  const size_t at = static_cast<size_t>(slot);
  std::string& record = s.Stations[at];
  record = PadTo(record, core::kRecordWidth);
  if (Mid(record, rec::kKind, 1) == "+") {
    SetMid(record, rec::kKind, "*");
    return;
  }
  SetMid(record, rec::kKind, "+");
  if (core::IsOn(p.config.ObjectsUp)) {
    s.StationTxCount[at] = 8;
    s.StationNextTx[at] = static_cast<float>(p.platform.Seconds());
  }
}

// Does what CommitObject does for key "F", but without a question and without plotting. The ">" is
// stored even when no leg is found.
void FollowTrack(Program& p, int slot) {
  auto& s = p.core;
  if (slot < 1 || slot > s.StationCount) return;
  const size_t at = static_cast<size_t>(slot);
  std::string record = PadTo(s.Stations[at], core::kRecordWidth);
  SetMid(record, rec::kKind, ">");
  s.StationLeg[at] = 0;
  p.maps.TrackMapSlot = std::max(p.maps.CurSlot, 0);
  AdvanceOnTrack(p, record, slot, 0);
  s.Stations[at] = record;
}

// Objects move when they are sent, not while the map is drawn.
bool TracksFollowed(const Program&) { return false; }
void UpdateMapTracks(Program&) {}

// Finds the leg under the object, moves it by speed times the age of its stamp and writes back
// position, course and stamp. Travel runs from lower to higher point numbers. When no leg matches,
// those columns stay unchanged, and so does the stored leg.
void AdvanceOnTrack(Program& p, std::string& record, int slot, int skip) {
  auto& s = p.core;
  auto& m = p.maps;
  if (slot < 0 || slot > core::kMaxStations) return;
  record = PadTo(record, core::kRecordWidth);
  const int track = std::clamp(m.TrackMapSlot, 0, maps::kSlotCount - 1);
  const maps::MapSlot& map = m.Slots[static_cast<size_t>(track)];
  const int last = std::min(map.SlotPointCount, maps::kMaxPoints);
  const double scale = map.SlotScale;
  const double vscale = s.VScale > 0 ? s.VScale : 1;
  const bool on_map = s.CurPage.starts_with(" MP");
  auto note = [&](const std::string& text) {
    if (on_map) core::Print(p, text + " ");
  };

  // 1. The position in the track map's units: x east, y south (times the vertical aspect).
  core::LatLon pos = core::RecordLatLon(record);
  // The map offsets count 120000 to a degree. Longitude is positive to the west, so subtracting
  // from the left edge makes x grow eastward.
  const double origin_lon = map.SlotLon + m.MapOffsetLeft / 120000.0;
  const double origin_lat = map.SlotLat + m.MapOffsetUp / 120000.0;
  double x = (origin_lon - pos.lon) * scale;
  double y = (origin_lat - pos.lat) * scale * vscale;

  // 2-3. Where the search starts, shown with the track on row 4.
  int16_t& leg = s.StationLeg[static_cast<size_t>(std::min(slot, core::kMaxStations))];
  // Points are numbered from 1, and a leg of 0 means that no search has been made yet.
  const int first = leg > 1 ? static_cast<int>(leg) : 1;
  if (on_map) {
    core::Colour(p, 14);
    core::Locate(p, 4, 1);
    note("OBJ= " + core::RTrim(Left(record, rec::kCallLen)) +
         " NMP=" + std::to_string(map.SlotPointCount) + " End=" + std::to_string(last) +
         " 1st=" + std::to_string(first));
    auto& screen = p.platform.Screen();
    screen.Box(0, core::RowTop(p, 4) - 1, 639, core::RowTop(p, 5), 14);
  }

  bool found = false;
  if (scale > 0) {
    for (int k = first; k < last && !found; ++k) {
      if (PenUp(map, k) || PenUp(map, k + 1)) continue;
      const double x1 = map.PointX[static_cast<size_t>(k)], y1 = map.PointY[static_cast<size_t>(k)];
      const double x2 = map.PointX[static_cast<size_t>(k + 1)];
      const double y2 = map.PointY[static_cast<size_t>(k + 1)];
      // 4. On the leg: inside its box, widened where the leg runs straight along an axis.
      const double wide_x = x1 == x2 ? 1 : 0.5, wide_y = y1 == y2 ? 1 : 0.5;
      // This tests the leg's bounding box, not the distance to its line, and the first box that
      // holds the object wins. That is why `skip` exists: where roads cross, several legs match.
      if (x < std::min(x1, x2) - wide_x || x > std::max(x1, x2) + wide_x ||
          y < std::min(y1, y2) - wide_y || y > std::max(y1, y2) + wide_y)
        continue;
      if (skip > 0) {
        --skip;
        note("Skip 1");
        continue;
      }
      found = true;
      note("LEG=" + std::to_string(k));
      leg = static_cast<int16_t>(k);
      const double speed = Val(Mid(record, 42, 3));
      const double miles = speed * display::StampAgeMinutes(p, record) / 60;
      // A degree counts as 60 miles. At speed 30 with a stamp 10 minutes old, the object covers 5
      // miles, or 5 / 60 of a degree times the map scale.
      const double move = miles / 60 * scale;
      const double dx = x2 - x1, dy = y2 - y1;
      const double length = std::hypot(dx, dy);
      // Course from the leg's direction, north up (y runs south).
      double course = 90 - std::atan2(-dy / vscale, dx) * 180 / M_PI;
      course = std::fmod(course + 720, 360);
      if (course <= 0) course = 360;
      SetMid(record, 38, core::FixedNumber(std::lround(course), 3));
      const double remaining = std::hypot(x2 - x, y2 - y);
      // The length test keeps two equal points from causing a division by zero.
      if (length > 0 && move < remaining) {
        x += move * dx / length;
        y += move * dy / length;
        note("same leg");
      } else {
        // Past the end of the leg: the object waits on the next point.
        x = x2, y = y2;
        leg = static_cast<int16_t>(k + 1);
        note("NEW=" + std::to_string(k + 1));
        // The speed becomes zero where the line ends: at a pen-up, or within one point of the
        // last. The order of the tests keeps k + 2 inside the points.
        if (k + 1 >= last - 1 || PenUp(map, k + 2)) SetMid(record, 42, "000");
      }
    }
  }
  if (on_map) core::Colour(p, 15);
  if (!found) {
    p.platform.Tone(1000, 2);
    note("NOT FOUND!");
    return;
  }
  // 5. Back to a position.
  const double lon = origin_lon - x / scale;
  const double lat = origin_lat - y / (scale * vscale);
  SetMid(record, rec::kLat,
         Left(core::FormatLatLon(lat, lon, record[rec::kSymTable - 1], ' '), 18));
  // The next move is measured from this stamp; leaving the old one would count the same minutes
  // twice.
  SetMid(record, rec::kStamp, s.ZuluStamp);
}

}  // namespace objects
