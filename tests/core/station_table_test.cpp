/*
 * Drives the station table of a new TestProgram through its free functions, then reads the slot
 * arrays in core directly. NewStation and AddHeard append until 95 entries are held and after that
 * drop the oldest. NewStation and FindStation leave their result in CurStation, and AddHeard and
 * FindHeard in CurHeard, so the call has to come before the read. Slot 0 is the own station and
 * the others start at slot 1. The tests of call scans, RecordLatLon and FormatLatLon also run
 * plain reference readings over seeded random input and demand the same answer. Record columns are
 * 1-based, with the position in columns 19 to 37.
 */
#include "core/station_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "support/test_program.h"

namespace core {
namespace {

using vorntest::TestProgram;

std::string Call(int i) { return "C" + std::to_string(i); }

// Stations C1..Cn in slots 1..n.
void Fill(Program& p, int n) {
  // Call(i) lands in slot i only if the table was empty before and n is at most 95; beyond that
  // the front entries drop out and the numbers no longer match.
  for (int i = 1; i <= n; ++i) NewStation(p, Call(i));
}

// Trimming lets a short call compare without its padding, and an unused slot reads as an empty
// text.
std::string CallAt(Program& p, int slot) { return RTrim(Left(p.core.Stations[slot], 9)); }

// The expected text fixes the column layout: call padded to ten columns, kind in column 11, stamp
// in 12 to 18, position from 19. ZuluStamp is set by hand so that the stamp does not depend on the
// clock.
TEST(StationTable, NewStationWritesAFreshRecordAndSoundsN) {
  TestProgram t;
  auto& s = t->core;
  s.ZuluStamp = "221530z";
  NewStation(t.program(), "K4ABC-9");
  ASSERT_EQ(s.CurStation, 1);
  EXPECT_EQ(s.StationCount, 1);
  EXPECT_TRUE(s.NewSlotMark);
  EXPECT_EQ(s.Stations[1], PadTo("K4ABC-9   @221530z0000.00N/00000.00W/", 80));
  EXPECT_EQ(s.StationHourly[1], std::string(23, ' '));
  EXPECT_EQ(s.StationPaths[1], std::string(50, ' '));
  EXPECT_EQ(s.StationTxCount[1], 8);
  EXPECT_EQ(s.StationNextTx[1], 0);
  // "N" is dash-dot: two tones of 800 Hz.
  int tones = 0;
  // The comparison adds 1 for each tone at 800 Hz, so tones at other pitches do not disturb the
  // count.
  for (const auto& tone : t.platform().ToneLog()) tones += tone.hz == 800;
  EXPECT_EQ(tones, 2);
}

TEST(StationTable, TheNinetySixthStationDropsTheOldest) {
  TestProgram t;
  auto& s = t->core;
  Fill(t.program(), 95);
  ASSERT_EQ(s.StationCount, 95);
  // Stations added while the table had room have sounded already, so the log is emptied to leave
  // just what the next call adds.
  t.platform().ClearToneLog();
  NewStation(t.program(), "NEW");
  EXPECT_EQ(s.StationCount, 95);
  EXPECT_EQ(s.CurStation, 95);
  EXPECT_EQ(CallAt(t.program(), 1), "C2");
  EXPECT_EQ(CallAt(t.program(), 94), "C95");
  EXPECT_EQ(CallAt(t.program(), 95), "NEW");
  // A full table takes the new station without the new-station sound.
  EXPECT_TRUE(t.platform().ToneLog().empty());
  NewStation(t.program(), "NEWER");
  EXPECT_EQ(s.StationCount, 95);
  EXPECT_EQ(CallAt(t.program(), 1), "C3");
  EXPECT_EQ(CallAt(t.program(), 95), "NEWER");
}

// A busy channel turns the full table over many times: each slot's arrays stay together and
// in order, the own station, the scratch slot above the table and the query counter stay put,
// and a station killed in the middle closes the gap as before.
TEST(StationTable, ATableTurnedOverManyTimesKeepsItsSlotsInOrder) {
  TestProgram t;
  auto& s = t->core;
  s.Stations[0] = PadTo("OWN", 80);
  s.Stations[kMaxStations + 1] = PadTo("ABOVE", 80);
  s.StationHourly[kQuerySlot] = PadTo("QUERIES", kHourlyWidth);
  // Marks three further arrays of the new slot with the same number i. The marks go in after
  // NewStation because that call chooses the slot and sets CurStation. If a later drop moved one
  // array and not the others, in_order would find different numbers in one slot.
  auto add = [&](int i) {
    NewStation(t.program(), Call(i));
    SetMid(s.StationPaths[s.CurStation], 1, Call(i));
    s.StationNextTx[s.CurStation] = static_cast<float>(i);
    s.StationLeg[s.CurStation] = static_cast<int16_t>(i);
  };
  for (int i = 1; i <= 400; ++i) add(i);
  // Expects Call(first) in from_slot and the following numbers in the following slots. An ASSERT
  // inside a lambda leaves just the lambda, so the test runs on after a mismatch, but one wrong
  // slot does not report all those behind it.
  auto in_order = [&](int first, int from_slot, int to_slot) {
    for (int slot = from_slot, i = first; slot <= to_slot; ++slot, ++i) {
      ASSERT_EQ(CallAt(t.program(), slot), Call(i)) << slot;
      ASSERT_EQ(RTrim(s.StationPaths[slot]), Call(i)) << slot;
      ASSERT_EQ(s.StationNextTx[slot], static_cast<float>(i)) << slot;
      ASSERT_EQ(s.StationLeg[slot], i) << slot;
    }
  };
  EXPECT_EQ(s.StationCount, 95);
  // 400 additions into 95 places drop the first 305, so slot 1 holds C306 and slot 95 holds C400.
  in_order(306, 1, 95);
  EXPECT_EQ(RTrim(s.Stations[0]), "OWN");
  EXPECT_EQ(RTrim(s.Stations[kMaxStations]), "");
  EXPECT_EQ(RTrim(s.Stations[kMaxStations + 1]), "ABOVE");
  EXPECT_EQ(RTrim(s.StationHourly[kQuerySlot]), "QUERIES");
  // Slot 10 holds C315, that is 306 + 9. Removing it moves C316 to C400 down into slots 10 to 94
  // and leaves room for one more station.
  KillStation(t.program(), 10);
  in_order(306, 1, 9);
  in_order(316, 10, 94);
  // C401 takes the free slot 95 and drops nothing. C402 finds the table full again and pushes out
  // C306, so the gap after C314 moves from slot 10 to slot 9.
  add(401);
  add(402);
  in_order(307, 1, 8);
  in_order(316, 9, 93);
  EXPECT_EQ(CallAt(t.program(), 94), "C401");
  EXPECT_EQ(CallAt(t.program(), 95), "C402");
  int n = 0;
  for (const auto& record : s.Stations) n += !RTrim(record).empty();
  EXPECT_EQ(n, 97);  // the own station, 95 and the one above
}

TEST(StationTable, AFlaggedSecondOldestMovesToTheEndWithItsWholeSlot) {
  TestProgram t;
  auto& s = t->core;
  Fill(t.program(), 95);
  // With the flag on slot 2, the next addition drops C1 and carries C2 to slot 94, behind C95 in
  // slot 93. The other values set here differ from those of a new slot, so an array left behind
  // would show.
  SetMid(s.Stations[2], rec::kFlag, "T");
  s.StationHourly[2] = PadTo("#", 23);
  s.StationPaths[2] = PadTo("*C2>APVORN:", 50);
  s.StationTxCount[2] = 3;
  s.HookedStation = 2;
  s.AlarmStation = 50;
  NewStation(t.program(), "NEW");
  EXPECT_EQ(s.StationCount, 95);
  EXPECT_EQ(CallAt(t.program(), 1), "C3");
  EXPECT_EQ(CallAt(t.program(), 93), "C95");
  EXPECT_EQ(CallAt(t.program(), 94), "C2");
  EXPECT_EQ(Mid(s.Stations[94], rec::kFlag, 1), "T");
  EXPECT_EQ(s.StationHourly[94], PadTo("#", 23));
  EXPECT_EQ(s.StationPaths[94], PadTo("*C2>APVORN:", 50));
  EXPECT_EQ(s.StationTxCount[94], 3);
  EXPECT_EQ(CallAt(t.program(), 95), "NEW");
  // What pointed at a record still points at it.
  EXPECT_EQ(s.HookedStation, 94);
  // Two records left the front of the table, so C50 now sits in slot 48 and AlarmStation has to
  // follow it there. Reading the call through the index checks both together.
  EXPECT_EQ(CallAt(t.program(), s.AlarmStation), "C50");
}

TEST(StationTable, CallsCompareOnTheirFirstNineCharacters) {
  TestProgram t;
  auto& s = t->core;
  NewStation(t.program(), "N0CALL");
  NewStation(t.program(), "ABCDEF-12");
  EXPECT_EQ(Left(s.Stations[2], 10), "ABCDEF-12 ");
  FindStation(t.program(), "ABCDEF-12");
  EXPECT_EQ(s.CurStation, 2);
  // The tenth character is cut off, so this matches ABCDEF-12 in slot 2. The next call, ABCDEF-1,
  // is padded with a blank in column nine, where the record has a 2, and finds nothing.
  FindStation(t.program(), "ABCDEF-123");
  EXPECT_EQ(s.CurStation, 2);
  FindStation(t.program(), "ABCDEF-1");
  EXPECT_EQ(s.CurStation, core::kNoSlot);
  FindStation(t.program(), "N0CALL");
  EXPECT_EQ(s.CurStation, 1);
}

// The scans against a plain walk over the table, slot by slot: rings turned to every offset,
// calls heard twice (the first match counts), short and odd lines, every starting slot.
TEST(StationTable, CallScansAgreeWithAPlainWalkOnAnyTable) {
  // The fixed seed gives the same engine output on every run, so a failing round can be repeated.
  std::mt19937 rng(7);
  const std::vector<std::string> calls = {"C1",         "C2",        "ABCDEF-12", "ABCDEF-1",
                                          "ABCDEF-123", "N0CALL-15", "N0CALL",    ""};
  auto pick = [&] { return calls[rng() % calls.size()]; };
  // Pads or cuts a call to the compared width. ABCDEF-12 and ABCDEF-123 get the same key, and the
  // empty call becomes a key of blanks that a blank line can match.
  auto key = [](std::string_view call) { return PadTo(call, rec::kCallLen); };
  auto plain = [&](const auto& lines, int first, int last, std::string_view call) {
    for (int i = first; i <= last; ++i) {
      const std::string& line = lines[static_cast<size_t>(i)];
      // A line shorter than the call field never matches, even where padding would make it equal:
      // the bare line "C1" is no match for the call C1.
      if (line.size() >= rec::kCallLen && Left(line, rec::kCallLen) == key(call)) return i;
    }
    return kNoSlot;
  };
  for (int round = 0; round < 40; ++round) {
    TestProgram t;
    auto& s = t->core;
    // Up to 299 additions leave some tables partly filled and turn others over three times.
    int turns = static_cast<int>(rng() % 300);
    for (int i = 0; i < turns; ++i) {
      // Calls are added without a search first, so the same call can stand in several slots.
      NewStation(t.program(), pick());
      AddHeard(t.program(), pick());
    }
    // Lines written from elsewhere: short, empty, the call cut short.
    for (int i = 0; i < 6; ++i) {
      int slot = static_cast<int>(rng() % kMaxStations);
      s.Stations[slot] = std::string(pick()).substr(0, rng() % 12);
      s.Heard[rng() % kMaxHeard] = key(pick()).substr(0, rng() % 10);
    }
    for (const auto& call : calls) {
      // The last start lies one past the count, where nothing is left to scan and kNoSlot is
      // expected.
      for (int first = 0; first <= s.StationCount + 1; ++first)
        ASSERT_EQ(StationSlot(t.program(), call, first),
                  plain(s.Stations, first, s.StationCount, call))
            << round << " " << call << " " << first;
      FindHeard(t.program(), call);
      ASSERT_EQ(s.CurHeard, plain(s.Heard, 0, s.HeardCount, call)) << round << " " << call;
    }
  }
}

TEST(StationTable, KillingShiftsEverySlotArrayAndTheSlotNumbersHeldElsewhere) {
  TestProgram t;
  auto& s = t->core;
  Fill(t.program(), 6);
  // The values differ from slot to slot and from array to array. An array that failed to shift
  // would still show its old value, such as 300 in place of 400 in StationNextTx[3].
  for (int i = 1; i <= 6; ++i) {
    s.StationPaths[i] = PadTo("path" + std::to_string(i), 50);
    s.StationHourly[i] = PadTo("h" + std::to_string(i), 23);
    s.StationNextTx[i] = static_cast<float>(100 * i);
    s.StationTxCount[i] = static_cast<int16_t>(i);
    s.StationLeg[i] = static_cast<int16_t>(10 + i);
  }
  s.HookedStation = 5;
  s.GpsPendingSlot = 6;
  s.AlarmStation = 3;
  // Cleared here so that the check after the removal depends on KillStation setting it.
  s.MapNeedsRedraw = false;
  KillStation(t.program(), 3);
  EXPECT_EQ(s.StationCount, 5);
  EXPECT_EQ(CallAt(t.program(), 3), "C4");
  EXPECT_EQ(s.StationPaths[3], PadTo("path4", 50));
  EXPECT_EQ(s.StationHourly[3], PadTo("h4", 23));
  EXPECT_EQ(s.StationNextTx[3], 400);
  EXPECT_EQ(s.StationTxCount[3], 4);
  EXPECT_EQ(s.StationLeg[3], 14);
  EXPECT_EQ(CallAt(t.program(), 5), "C6");
  // Held slot numbers above the removed slot go down by one, 5 to 4 and 6 to 5, and so still name
  // C5 and C6. A number equal to the removed slot becomes kNoSlot.
  EXPECT_EQ(s.HookedStation, 4);
  EXPECT_EQ(s.GpsPendingSlot, 5);
  EXPECT_EQ(s.AlarmStation, core::kNoSlot);
  EXPECT_TRUE(s.MapNeedsRedraw);

  KillStation(t.program(), 4);  // the hooked station itself
  EXPECT_EQ(s.HookedStation, core::kNoSlot);
  KillStation(t.program(), 4);  // the station waiting for its second GPS sentence
  EXPECT_EQ(s.GpsPendingSlot, core::kNoSlot);
  EXPECT_EQ(s.StationCount, 3);

  // Three stations are left, C1, C2 and C4. kOldestSlot takes C1 and the others move down.
  KillStation(t.program(), kOldestSlot);
  EXPECT_EQ(CallAt(t.program(), 1), "C2");
  // The own station and slots beyond the count are never removed.
  KillStation(t.program(), 0);
  KillStation(t.program(), 9);
  EXPECT_EQ(s.StationCount, 2);
}

TEST(StationTable, AnOwnObjectKilledWithYStaysAsAKilledObject) {
  TestProgram t;
  auto& s = t->core;
  Fill(t.program(), 3);
  SetMid(s.Stations[2], rec::kKind, "+");
  s.StationTxCount[2] = 5;
  t.platform().GetClock().Pause(1000);
  // KillStation asks about a record of kind "+" and reads the answer from the keyboard, so the
  // keys are queued before the call. A small y counts as yes.
  t.Type("y");
  t.Keys({"ENTER"});
  KillStation(t.program(), 2);
  EXPECT_EQ(s.StationCount, 3);
  // The record keeps its slot with the kind changed to "_". Its transmit count goes from 5 back to
  // 8, the value a new station starts with, and its next time is set to the present second.
  EXPECT_EQ(Mid(s.Stations[2], rec::kKind, 1), "_");
  EXPECT_EQ(s.StationTxCount[2], 8);
  EXPECT_FLOAT_EQ(s.StationNextTx[2], static_cast<float>(t->platform.Seconds()));

  // Any other answer removes it, and 999 never asks.
  SetMid(s.Stations[2], rec::kKind, "+");
  // Enter alone gives an empty answer, which is not a yes, so the record goes and C3 moves down
  // from slot 3 to slot 2.
  t.Keys({"ENTER"});
  KillStation(t.program(), 2);
  EXPECT_EQ(s.StationCount, 2);
  EXPECT_EQ(CallAt(t.program(), 2), "C3");
  // The oldest record is made a "+" object and no keys are queued, so the removal has to go
  // through without an answer.
  SetMid(s.Stations[1], rec::kKind, "+");
  KillStation(t.program(), kOldestSlot);
  EXPECT_EQ(CallAt(t.program(), 1), "C3");
}

TEST(StationTable, RecordLatLonReadsTheColumns) {
  struct Case {
    const char* position;  // columns 19-37
    // North and west are positive, south and east negative.
    double lat, lon;
  } cases[] = {
      {"3858.80N/07629.40W>", 38 + 58.80 / 60, 76 + 29.40 / 60},
      {"3858.80s/07629.40e>", -(38 + 58.80 / 60), -(76 + 29.40 / 60)},
      {"38  .  N/076  .  W>", 38, 76},  // both minute digits blanked
      {"385 .  N/0762 .  W>", 38 + 50.0 / 60, 76 + 20.0 / 60},
      {"0000.00N/00000.00W/", 0, 0},
  };
  for (const auto& c : cases) {
    // The text before the position is exactly 18 characters long. A change in its length would
    // move the coordinates out of the columns that RecordLatLon reads.
    std::string record = PadTo("K4ABC     !221530z" + std::string(c.position) + "comment", 80);
    LatLon at = RecordLatLon(record);
    EXPECT_NEAR(at.lat, c.lat, 1e-9) << c.position;
    EXPECT_NEAR(at.lon, c.lon, 1e-9) << c.position;
    EXPECT_EQ(at.kind, '!');
    // The symbol joins two separate columns, the table character in 27 and the code in 37.
    EXPECT_EQ(at.symbol, std::string(1, c.position[8]) + c.position[18]);
  }
  // A short or empty record decodes to nothing rather than failing.
  EXPECT_EQ(RecordLatLon("").lat, 0);
}

// The position as read field by field with Val, the reading RecordLatLon must match.
LatLon ReadFieldByField(std::string_view record) {
  // col is 1-based. The start is held to the record's size because substr throws when it begins
  // past the end; a cut record then yields a short or empty field, which Val reads as 0.
  auto field = [&](int col, int len) {
    size_t from = std::min(record.size(), static_cast<size_t>(col - 1));
    return record.substr(from, static_cast<size_t>(len));
  };
  // Columns past the end read as blank, so a record cut before its hemisphere letter stays
  // positive.
  auto at = [&](int col) { return col <= static_cast<int>(record.size()) ? record[col - 1] : ' '; };
  LatLon out;
  // The tens digit of the minutes is read apart from the rest so that a blanked units digit does
  // not change its weight. In "385 .  N" column 21 gives 5 and columns 22 to 25 give 0, which
  // makes 50 minutes, where one reading of "5 .  " would give 5.
  double lat_min = 10 * Val(field(21, 1)) + Val(field(22, 4));
  out.lat = Val(field(19, 2)) + lat_min / 60;
  if (at(26) == 'S' || at(26) == 's') out.lat = -out.lat;
  double lon_min = 10 * Val(field(31, 1)) + Val(field(32, 4));
  out.lon = Val(field(28, 3)) + lon_min / 60;
  if (at(36) == 'E' || at(36) == 'e') out.lon = -out.lon;
  return out;
}

TEST(StationTable, RecordLatLonAgreesWithTheFieldByFieldReadingOnAnyRecord) {
  std::mt19937 random(1953);
  auto pick = [&](std::string_view from) { return from[random() % from.size()]; };
  std::vector<std::string> records;
  // Whole and coarse positions with random digits, then damaged ones: any column of the
  // position turned into a blank, sign, point, exponent, letter or NUL, and cut records.
  for (int i = 0; i < 20000; ++i) {
    // The letters D, M and m stand for digits to fill in, while the point, slash, N, W and symbol
    // stay. Degrees are not held to a valid range, since neither reading is expected to reject
    // them.
    std::string position = "DDMM.mmN/DDDMM.mmW>";
    for (char& c : position)
      if (c == 'D' || c == 'M' || c == 'm') c = pick("0123456789");
    // A coarse position blanks its last digits, up to four, in both coordinates.
    constexpr int kLatBlanks[] = {6, 5, 3, 2}, kLonBlanks[] = {16, 15, 13, 12};
    // The pairs run from the last digit backwards. With n = 2, "3858.80N" becomes "3858.  N", and
    // the longitude loses the same two digits.
    for (int k = 0, n = static_cast<int>(random() % 5); k < n; ++k)
      position[kLatBlanks[k]] = position[kLonBlanks[k]] = ' ';
    std::string record = PadTo("K4ABC     !221530z" + position + "comment", 80);
    records.push_back(record);
    // One to three characters in columns 19 to 36 are overwritten. The list of replacements is
    // given with its length of 30 because it contains a NUL, which would end a text taken from a
    // bare pointer.
    for (int k = 0, n = 1 + static_cast<int>(random() % 3); k < n; ++k)
      record[18 + random() % 18] =
          pick(std::string_view(" .+-eE0123456789NSsEewx\t\0/:\xb9\xfa\xff", 30));
    records.push_back(record);
    // Cuts to between 18 and 37 characters, from no position at all to a complete one.
    records.push_back(record.substr(0, 18 + random() % 20));
  }
  for (const auto& record : records) {
    LatLon fast = RecordLatLon(record), plain = ReadFieldByField(record);
    // Comparing bits is stricter than comparing values: it tells -0.0 from 0.0, which a zero
    // latitude marked S produces, so RecordLatLon has to apply the sign in the same way.
    ASSERT_EQ(std::bit_cast<uint64_t>(fast.lat), std::bit_cast<uint64_t>(plain.lat)) << record;
    ASSERT_EQ(std::bit_cast<uint64_t>(fast.lon), std::bit_cast<uint64_t>(plain.lon)) << record;
  }
}

TEST(StationTable, FormatLatLonWritesTheEighteenColumns) {
  struct Case {
    double lat, lon;
    const char* text;
  } cases[] = {
      {38.98, 76.49, "3858.80N/07629.40W>"},
      {-38.5, -0.5, "3830.00S/00030.00E>"},
      {0, 181, "0000.00N/17900.00E>"},
      {0, -181, "0000.00N/17900.00W>"},
      {38.999999, 76.9999999, "3900.00N/07700.00W>"},
      {5.0 + 1.0 / 6000, 100, "0500.01N/10000.00W>"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatLatLon(c.lat, c.lon, '/', '>'), c.text) << c.text;
  // Against the fields worked out with fmod and lround, on any coordinates: halves of a
  // hundredth of a minute and their neighbours, the poles and date lines, the wrap at 720.
  auto plain = [](double lat, double lon) {
    // A value that is not finite becomes 0 before the clamp, so an infinite latitude prints as 0
    // and not as 90.
    lat = std::clamp(std::isfinite(lat) ? lat : 0, -90.0, 90.0);
    lon = std::fmod(std::isfinite(lon) ? lon : 0, 720.0);
    if (lon > 180) lon -= 360;
    if (lon < -180) lon += 360;
    auto field = [](double value, int digits) {
      // The whole value is rounded to hundredths of a minute before it is split, so a carry
      // reaches the degrees. 38.999999 gives 234000, which splits into 39 degrees and 00.00
      // minutes and not 38 degrees and 60.00.
      long hundredths = std::lround(std::fabs(value) * 6000);
      char text[16];
      std::snprintf(text, sizeof text, "%0*ld%02ld.%02ld", digits,
                    hundredths / 6000 % (digits == 2 ? 100 : 1000), hundredths % 6000 / 100,
                    hundredths % 100);
      return std::string(text);
    };
    // The letter follows the sign of the value before rounding. Zero and -0.0 give N and W, while
    // -0.000001 prints as 0000.00S.
    return field(lat, 2) + (lat >= 0 ? "N" : "S") + "/" + field(lon, 3) + (lon >= 0 ? "W" : "E") +
           ">";
  };
  std::mt19937_64 random(6000);
  std::uniform_real_distribution<double> any(-1000, 1000);
  std::vector<double> values = {
      0,           -0.0,     90,  -90,  180, -180, 360,
      540,         719.9999, 720, -720, 1e6, -3e9, std::numeric_limits<double>::infinity(),
      std::nan("")};
  for (int i = 0; i < 20000; ++i) {
    // Lies halfway between two hundredths of a minute, below 180 degrees. Multiplying by 6000
    // again lands on or beside the half, where the smallest difference in arithmetic changes the
    // printed digit.
    const double half = (static_cast<double>(random() % 1080000) + 0.5) / 6000;
    for (double v : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e9), any(random)})
      values.push_back(v), values.push_back(-v);
  }
  // Neighbours in the list form the pairs, so apart from the two ends a value serves once as
  // latitude and once as longitude.
  for (size_t i = 0; i + 1 < values.size(); ++i)
    ASSERT_EQ(FormatLatLon(values[i], values[i + 1], '/', '>'), plain(values[i], values[i + 1]))
        << values[i] << " " << values[i + 1];
  // The text is 1220.74S with 12327.40W. Rounding moves a coordinate by at most half a hundredth
  // of a minute, so the tolerance of 1/6000 degree leaves room.
  std::string text = FormatLatLon(-12.3456, 123.4567, '\\', '#');
  ASSERT_EQ(text.size(), 19u);
  LatLon back = RecordLatLon(PadTo("X         !221530z" + text, 80));
  EXPECT_NEAR(back.lat, -12.3456, 1.0 / 6000);
  EXPECT_NEAR(back.lon, 123.4567, 1.0 / 6000);
}

// FormatLatLon as it was first written, with strings: the written form must agree with it.
std::string StringDegreesMinutes(double value, int digits) {
  value = std::fabs(value);
  // For 5 degrees and one hundredth of a minute this is 30001, split into 5 and 1. The parts are
  // padded to "05", "00" and "01" and joined as 0500.01. The sign is gone by now, and the caller
  // adds the letter.
  long hundredths = std::lround(value * 6000);
  long degrees = hundredths / 6000;
  long minutes = hundredths % 6000;
  std::string deg = std::to_string(degrees);
  if (static_cast<int>(deg.size()) < digits) deg.insert(0, digits - deg.size(), '0');
  std::string min = std::to_string(minutes / 100);
  if (min.size() < 2) min.insert(0, 1, '0');
  std::string frac = std::to_string(minutes % 100);
  if (frac.size() < 2) frac.insert(0, 1, '0');
  return Right(deg, digits) + min + "." + frac;
}

std::string StringLatLon(double lat, double lon, char table, char code) {
  // NaN would pass through the clamp unchanged and reach lround, which has no defined result for
  // it, so this test has to come first.
  if (!std::isfinite(lat)) lat = 0;
  if (!std::isfinite(lon)) lon = 0;
  lat = std::clamp(lat, -90.0, 90.0);
  lon = std::fmod(lon, 720.0);
  if (lon > 180) lon -= 360;
  if (lon < -180) lon += 360;
  // The letter is taken from the folded longitude: 181 has become -179 and prints as 179 degrees
  // E.
  return StringDegreesMinutes(lat, 2) + (lat >= 0 ? "N" : "S") + std::string(1, table) +
         StringDegreesMinutes(lon, 3) + (lon >= 0 ? "W" : "E") + std::string(1, code);
}

TEST(StationTable, FormatLatLonAgreesWithTheStringForm) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> any(-800, 800);
  std::vector<double> values = {0,          -0.0,        90,       -90,      180,       -180,
                                359.99999,  360,         540.001,  -540.001, 719.9999,  -719.9999,
                                1e9,        -1e9,        NAN,      INFINITY, -INFINITY, 1.0 / 6000,
                                0.5 / 6000, 59.995 / 60, 12.999999};
  // Odd turns keep the raw value. Even turns round it to a hundredth of a minute and then move
  // half a step, up when i is a multiple of 4 and down otherwise.
  for (int i = 0; i < 20000; ++i) {
    double v = any(random);
    // Also values on and beside the hundredth of a minute, where rounding decides.
    values.push_back(i % 2 ? v : std::round(v * 6000) / 6000 + (i % 4 == 0 ? 0.5 : -0.5) / 6000);
  }
  for (size_t i = 0; i + 1 < values.size(); ++i)
    ASSERT_EQ(FormatLatLon(values[i], values[i + 1], '/', '>'),
              StringLatLon(values[i], values[i + 1], '/', '>'))
        << values[i] << " " << values[i + 1];
}

TEST(StationTable, FullListsDropTheirOldestLine) {
  TestProgram t;
  auto& s = t->core;
  s.LocalStamp = "221030";
  for (int i = 1; i <= 95; ++i) AddHeard(t.program(), Call(i));
  // The call fills ten columns and LocalStamp follows from column 11.
  EXPECT_EQ(s.Heard[1], PadTo("C1        221030         ", 80));
  EXPECT_EQ(s.PacketTrace, "Add:");
  AddHeard(t.program(), "LAST");
  EXPECT_EQ(s.HeardCount, 95);
  EXPECT_EQ(s.CurHeard, 95);
  EXPECT_EQ(RTrim(Left(s.Heard[1], 9)), "C2");
  EXPECT_EQ(RTrim(Left(s.Heard[95], 9)), "LAST");
  FindHeard(t.program(), "C50");
  // C1 has been dropped, so every older call stands one slot lower and C50 is found at 49.
  EXPECT_EQ(s.CurHeard, 49);

  for (int i = 1; i <= 96; ++i) AddStatusLine(t.program(), "S" + std::to_string(i));
  EXPECT_EQ(s.StatusCount, 95);
  EXPECT_EQ(RTrim(s.StatusLines[1]), "S2");
  EXPECT_EQ(RTrim(s.StatusLines[95]), "S96");
  EXPECT_EQ(s.StatusLines[95].size(), 80u);
}

TEST(StationTable, PacketsCountInTheCurrentHourUpToTheCap) {
  TestProgram t;
  auto& s = t->core;
  Fill(t.program(), 1);
  for (int i = 0; i < 200; ++i) CountPacket(t.program(), 1);
  // A count is stored as a character above the blank, 32 meaning none. The cap of 127 is reached
  // after 95 packets, and the remaining 105 leave it there.
  EXPECT_EQ(s.StationHourly[1][0], 127);
  CountPacket(t.program(), kQuerySlot);
  EXPECT_EQ(s.StationHourly[kQuerySlot][0], 33);
  CountPacket(t.program(), 0);
  // The own station's slot is not counted, so its column stays blank.
  EXPECT_EQ(s.StationHourly[0][0], ' ');
}

TEST(StationTable, HourTickShiftsTheHourlyCountsAndMarksTheHour) {
  TestProgram t(true, {2026, 12, 22, 14, 0, 5});
  auto& s = t->core;
  Fill(t.program(), 2);
  s.LocalStamp = "221400";
  // "#" is 35, a count of three in the current hour. The tick moves it to the second column, puts
  // a blank in the first and pushes the Z off the end, so the width stays 23.
  s.StationHourly[1] = PadTo("#", 22) + "Z";
  s.IdsThisHour = 4;
  HourTick(t.program());
  EXPECT_EQ(s.IdsThisHour, 0);
  // The own station's first column holds the hour of the shift, stored as 32 plus the hour, and
  // HourlyShiftHour gives it back.
  EXPECT_EQ(s.StationHourly[0][0], 32 + 14);
  EXPECT_EQ(HourlyShiftHour(t.program()), 14);
  EXPECT_EQ(s.StationHourly[1], " #" + std::string(21, ' '));
  EXPECT_EQ(s.StationHourly[kQuerySlot].size(), 23u);
  EXPECT_EQ(t->stations.TrafficIndex, 1);
  EXPECT_EQ(t->stations.TrafficLines[1], "TIME * TICK:12-22-2026 14:00:05");
}

TEST(StationTable, HourTickCancelsAnOldBeamHeadingAndKeepsOneTickMarkAtATime) {
  TestProgram t(true, {2026, 12, 22, 14, 0, 0});
  auto& s = t->core;
  s.Stations[0] = PadTo("N0CALL    @221400z3858.80N/07629.40W-DFS2360/090", 80);
  // One second past the two hours of 7200 seconds, so the next tick cancels the heading and sets
  // DfBeamTime to 0.
  t->objects.DfBeamTime = t->platform.Seconds() - 7201;
  auto& st = t->stations;
  st.TrafficIndex = 3;
  st.TrafficLines[3] = "K4ABC>N0CALL:hello";
  HourTick(t.program());
  EXPECT_EQ(Mid(s.Stations[0], 38), PadTo("Beam heading canceled after 2 hours", 43));
  EXPECT_EQ(t->objects.DfBeamTime, 0);
  EXPECT_EQ(st.TrafficIndex, 4);
  HourTick(t.program());  // a tick after a traffic line still advances
  EXPECT_EQ(st.TrafficIndex, 5);
  HourTick(t.program());  // two ticks in a row: the newer replaces the older
  EXPECT_EQ(st.TrafficIndex, 5);
  // From the last line the index goes on to 1, not 0. That line is filled with traffic so that the
  // tick has to advance.
  st.TrafficIndex = st.TrafficSize;
  st.TrafficLines[st.TrafficSize] = "K4ABC>N0CALL:hello";
  HourTick(t.program());
  EXPECT_EQ(st.TrafficIndex, 1);
}

}  // namespace
}  // namespace core
