#include "stations/bulletins.h"

#include <cmath>

#include "core/console.h"
#include "core/morse.h"
#include "core/program.h"
#include "core/prompts.h"
#include "core/station_table.h"
#include "core/text.h"

namespace stations {

using core::InStr;
using core::Left;
using core::Mid;
using core::RTrim;

namespace {

constexpr int kPrintBulletins = 1;
constexpr double kQstQuiet_s = 10;
// Rows the 25-row page has for bulletins and the blank lines between senders.
constexpr int kSeparatedRows = 22;

size_t Slot(int i) { return static_cast<size_t>(i); }

// A group bulletin is stored when no groups are set or its group begins with one of them.
bool WantedGroup(const std::string& groups, const std::string& group) {
  if (core::Trim(groups).empty()) return true;
  std::string rest = core::UCase(groups);
  for (size_t at = 0; at <= rest.size();) {
    size_t comma = rest.find(',', at);
    std::string name =
        core::Trim(rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    // Empty names, as in "WX,,NET", must be skipped, since any group begins with an empty text.
    // With "wx, net" set, the group "WXEAST" is stored because of "WX".
    if (!name.empty() && core::UCase(group).starts_with(name)) return true;
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return false;
}

}  // namespace

void AddBulletin(Program& p, const std::string& line, int k, const std::string& sender,
                 const std::string& addressee) {
  auto& t = p.stations;
  const std::string from = Left(RTrim(sender), 9);
  const int len = static_cast<int>(from.size());
  std::string tag;
  if (addressee.size() > 4) {
    tag = Mid(addressee, 4);
    if (!WantedGroup(p.config.BulletinGroups, Mid(addressee, 5))) return;
  } else {
    // The tag gives up the front of the addressee to fit the 12-character key: "BLN1" becomes "
    // BLN1" after a 6-character sender (6 + 1 + 5) and "B1" after one of 9 (9 + 1 + 2).
    tag = (len > 6 ? "B" : " ") + core::Right(addressee, 10 - len);
  }
  const std::string key = Left(from + ">" + tag + "       ", 12);
  int brace = InStr(line, "{", k + 10);
  std::string text = brace > 0 ? Mid(line, k + 10, brace - k - 10) : Mid(line, k + 10);
  const std::string fresh = core::PadTo(key + text, kBulletinWidth);
  t.BulletinLines[kBulletinCapacity + 1] = fresh;

  int insert = 1;
  bool replace = false;
  // The repeat test comes first, so that a repeat leaves before anything is flagged, logged or
  // printed. Without a key match, insert ends just past the last line that sorts below the new
  // one.
  for (int i = 1; i <= t.BulletinCount; ++i) {
    const std::string& old = t.BulletinLines[Slot(i)];
    if (old == fresh) return;
    if (fresh > old) insert = i + 1;
    if (Left(old, 12) == key) {
      insert = i;
      replace = true;
      break;
    }
  }
  p.messaging.NewBulletin = true;
  core::AddStatusLine(p, key + "     " + Mid(fresh, 13));
  if (!replace) {
    // In a full list the count stays and the shift drops the last line.
    if (t.BulletinCount < kBulletinCapacity) t.BulletinCount += 1;
    for (int j = t.BulletinCount; j > insert; --j)
      t.BulletinLines[Slot(j)] = t.BulletinLines[Slot(j - 1)];
    double now = p.platform.Seconds();
    // The absolute difference lets the signal sound again after the clock falls back at midnight.
    if (std::fabs(now - t.LastQstTime) >= kQstQuiet_s) {
      t.LastQstTime = now;
      core::SendMorse(p, "QST");
    }
  }
  // Past the last of a full list the line stays in the scratch slot.
  t.BulletinLines[Slot(insert)] = fresh;
  if ((p.config.PrintOptions & kPrintBulletins) != 0) p.platform.Print(RTrim(fresh));
}

void ShowBulletins(Program& p) {
  auto& t = p.stations;
  const std::string& groups = p.config.BulletinGroups;
  bool separate = true;
  if (p.core.ScreenRows > 25 || t.BulletinCount + t.BulletinSeparators <= kSeparatedRows) {
    t.BulletinSeparators = 0;
  } else {
    separate = false;
  }
  core::ShowTopLine(p, "", 0);
  const int inner = core::Trim(groups).empty() ? 2 : 6;
  core::ShowPage(p, "BLTN", 5, inner);
  core::Print(p, inner == 2 ? " BULLETINS OF GENERAL INTEREST  " : "BULLETINS ONLY TO " + groups);
  core::Locate(p, 2, 47);
  core::Print(p, " alt-E to ERASE ");
  core::Locate(p, 4, 1);
  const int last_row = p.core.ScreenRows - 2;
  std::string previous;
  for (int i = 1; i <= t.BulletinCount && p.core.CursorRow <= last_row; ++i) {
    const std::string& line = t.BulletinLines[Slot(i)];
    if (separate && Left(line, 4) != Left(previous, 4)) {
      core::PrintLine(p);
      t.BulletinSeparators += 1;
    }
    previous = line;
    // The blank line may have used up the last row.
    if (p.core.CursorRow > last_row) break;
    core::PrintLine(p, Left(line, 80));
  }
  p.messaging.NewBulletin = false;
  core::ShowHelpLine(p, "Use INPUT-MY-BLNgrps to enter what Bulletin Groups you want to receive",
                     6);
}

void EraseBulletins(Program& p) {
  if (p.core.CurPage != "BLTN") return;
  p.stations.BulletinCount = 0;
  ShowBulletins(p);
}

}  // namespace stations
