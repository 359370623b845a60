#pragma once
// The station table and the heard and status lists: lookup, insertion and removal, and the
// position text of a record. A full table drops its oldest entry (slot 1); slot 0 is always
// the own station.

#include <string>
#include <string_view>

#include "core/state.h"

struct Program;

namespace core {

// Blank tables, as at start-up.
void SizeTables(Program& p);

void FindStation(Program& p, std::string_view call);
// The first slot from `first` on whose call (its first nine characters, blank-padded) is
// `call`; kNoSlot when none. FindStation is StationSlot(p, call) into CurStation.
int StationSlot(const Program& p, std::string_view call, int first = 0);
void NewStation(Program& p, std::string_view call);
// kOldestSlot removes slot 1 without a question.
void KillStation(Program& p, int slot);

void FindHeard(Program& p, std::string_view call);
void AddHeard(Program& p, std::string_view call);
void AddStatusLine(Program& p, std::string_view line);

struct LatLon {
  char kind = ' ';
  double lat = 0;      // north positive
  double lon = 0;      // west positive
  std::string symbol;  // table and code
};
LatLon RecordLatLon(std::string_view record);
// "DDMM.mmN" + table + "DDDMM.mmW" + code: columns 19-37 of a record.
std::string FormatLatLon(double lat, double lon, char table, char code);
// The same 19 characters written at out, without a string.
constexpr int kLatLonWidth = 19;
void WriteLatLon(char* out, double lat, double lon, char table, char code);

// Counts a packet in the station's current-hour cell.
void CountPacket(Program& p, int slot);
// The hourly shift, run by housekeeping when the hour changed.
void HourTick(Program& p);
// The local hour the hourly counts were last shifted at.
int HourlyShiftHour(const Program& p);

// Record field access by name, all 1-based columns of the 80-character record.
namespace rec {
constexpr int kCall = 1, kCallLen = 9;
constexpr int kFlag = 10;
constexpr int kKind = 11;
constexpr int kStamp = 12, kStampLen = 7;
constexpr int kLat = 19, kLatLen = 7;
constexpr int kLatHemi = 26;
constexpr int kSymTable = 27;
constexpr int kLon = 28, kLonLen = 8;
constexpr int kLonHemi = 36;
constexpr int kSymCode = 37;
constexpr int kComment = 38, kCommentLen = 43;
}  // namespace rec

}  // namespace core
