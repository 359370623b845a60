/*
 * Tests of replaying recorded stations from history files, backups, NMEA captures and the track
 * memory. A test writes its input, queues the answers and replay keys with Type, and then makes
 * one call that reads those keys back and runs the replay to its end. The outcome is read from the
 * scratch slot Stations[kMaxStations], which keeps the last record replayed, and from the view,
 * the settings and the screen pixels. Keys have to be queued before the call, because control does
 * not return to the test while the replay runs.
 */
#include "stations/replay.h"

#include <gtest/gtest.h>

#include "core/station_table.h"
#include "core/text.h"
#include "maps/maplist.h"
#include "maps/projection.h"
#include "support/test_program.h"

namespace {

using core::PadTo;
using vorntest::TestProgram;

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// The columns are fixed: call 1-9, blank, "!", the stamp at 12-18, latitude 19-25, and the comment
// from column 38. The longitude 07629.40 is 76 + 29.4/60 = 76.49, the centre of the fixture's
// view.
std::string Record(const std::string& call, const std::string& lat, const std::string& comment) {
  return PadTo(call, 9) + " !221700z" + lat + "N/07629.40W>" + comment;
}

class Replay : public ::testing::Test {
 protected:
  // The view is centred on 3858.80N (38 + 58.8/60 = 38.98) and 76.49W, so a default Record lands
  // in the middle of the map.
  Replay() {
    maps::LoadMapList(p);
    p.maps.ViewLat = 38.98f, p.maps.ViewLon = 76.49f, p.maps.ViewRange = 16;
    p.config.DeadReckoning = -1;
  }
  TestProgram t;
  // Bound to the program inside t, so it must stay declared after t: members are initialised in
  // order of declaration.
  Program& p = t.program();
};

TEST_F(Replay, AHistoryFileMovesTheTrackedStationAndTheViewFollows) {
  t.WriteFile("HSTS\\TK221700.HST",
              Join({Record("K1ABC", "3858.80", "one"), Record("W2XYZ", "3859.00", "other"),
                    Record("K1ABC", "3906.00", "two"), Record("K1ABC", "3918.00", "three")}));
  // Both answers are typed in lower case and come back in upper case below. The bare file name
  // gains the HSTS folder and the .HST ending.
  t.Type("tk221700\rk1abc\r");
  stations::ReplayFile(p);
  EXPECT_EQ(p.stations.LastReplayFile, "TK221700");
  EXPECT_EQ(p.core.FileName, "HSTS\\TK221700.HST");
  EXPECT_EQ(p.stations.AutotrackCall, "K1ABC");
  // The last K1ABC record is on the map, drawn from the scratch slot.
  EXPECT_EQ(core::RTrim(p.core.Stations[core::kMaxStations]), Record("K1ABC", "3918.00", "three"));
  EXPECT_EQ(p.core.StationCount, 0) << "the table itself is untouched";
  // 39.3 N is beyond the half-height 0.224 of the view at 38.98: the view runs ahead of it.
  EXPECT_NEAR(p.maps.ViewLat, 39.3 + 0.8 * 0.7 * 16 / 50, 1e-3);
  EXPECT_EQ(p.core.CurPage, " MP");
  EXPECT_EQ(p.config.DeadReckoning, -1) << "restored after the replay";
  EXPECT_FLOAT_EQ(p.maps.CursorLat, p.maps.ViewLat);
}

// Pixels around a position that differ from the same screen before.
int ChangedNear(TestProgram& t, const std::vector<int>& before, int x, int y) {
  // Counts over a 13 x 13 square. `before` holds rows of 640 pixels, so x must be 6 to 633 and y 6
  // to 343 for the index to stay within a 640 x 350 screen.
  int changed = 0;
  for (int py = y - 6; py <= y + 6; ++py)
    for (int px = x - 6; px <= x + 6; ++px)
      changed += t.screen().PixelAt(px, py) != before[static_cast<size_t>(py * 640 + px)];
  return changed;
}

TEST_F(Replay, TheReplayedStationsAppearOnTheMap) {
  maps::ChooseMap(p);
  std::vector<int> map_only;
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < 640; ++x) map_only.push_back(t.screen().PixelAt(x, y));
  // The two positions of the trip below: 3858.80N 07629.40W is 38.98, 76.49, and 3903.00N
  // 07624.00W is 39.05, 76.40.
  int x1 = maps::ProjectX(p, 76.49), y1 = maps::ProjectY(p, 38.98);
  int x2 = maps::ProjectX(p, 76.40), y2 = maps::ProjectY(p, 39.05);
  // With no difference before the replay, the changes counted afterwards must come from it.
  ASSERT_EQ(ChangedNear(t, map_only, x1, y1) + ChangedNear(t, map_only, x2, y2), 0);
  t.WriteFile("HSTS\\TRIP.HST", Join({Record("K1ABC", "3858.80", "start"),
                                      PadTo("K1ABC", 9) + " !221700z3903.00N/07624.00W>end"}));
  t.Type("trip\r\r");
  stations::ReplayFile(p);
  EXPECT_GT(ChangedNear(t, map_only, x1, y1), 10) << "the first position was drawn";
  EXPECT_GT(ChangedNear(t, map_only, x2, y2), 10) << "and the station moved on to the second";
}

TEST_F(Replay, KeysChangeSpeedLabelsDotsAndPauseAndQuit) {
  std::vector<std::string> lines;
  // The calls K0 to K9 number the records, so the call left in the scratch slot tells where the
  // replay stopped.
  for (int i = 0; i < 10; ++i) lines.push_back(Record("K" + std::to_string(i), "3858.80", "x"));
  t.WriteFile("HSTS\\TRIP.HST", Join(lines));
  int labels = p.config.CallLabels;
  // File, all calls, then one key per record: fast, labels, dots, pause, (paused) pause, slow,
  // quit.
  t.Type("trip\r\rFCDPPSQ");
  stations::ReplayFile(p);
  EXPECT_DOUBLE_EQ(p.stations.ReplayDelay, 1.6);
  EXPECT_EQ(p.config.CallLabels, ~labels);
  EXPECT_FALSE(p.stations.ReplayDots) << "cleared when the replay ends";
  EXPECT_FALSE(p.stations.ReplayPaused);
  // Q came with the sixth record: the rest was not replayed.
  EXPECT_EQ(core::Left(p.core.Stations[core::kMaxStations], 2), "K5");
  // An empty key shows that the replay consumed the whole queue, Q included.
  EXPECT_EQ(p.platform.ReadKey(), "");
}

TEST_F(Replay, TheTrackMemoryReplaysInOrder) {
  auto& st = p.stations;
  // Points are stored from index 1, so three points fill slots 1 to 3.
  st.TrackPoints = 3;
  st.TrackHistory[1] = PadTo(Record("K1ABC", "3858.80", "a"), 80);
  st.TrackHistory[2] = PadTo(Record("K1ABC", "3859.80", "b"), 80);
  st.TrackHistory[3] = PadTo(Record("N0ONE", "3859.90", "c"), 80);
  // The partial call K1 selects K1ABC. The newest point, N0ONE, is passed over, which leaves "b"
  // as the last record drawn.
  t.Type("K1\r");
  stations::ReplayTrackMemory(p);
  EXPECT_EQ(core::Mid(p.core.Stations[core::kMaxStations], 38, 1), "b");
  EXPECT_EQ(st.TrackPoints, 3) << "the memory stays";
}

// Station records are the lines starting "p,". The K2ABC line carries seven more characters
// between the blank after the call and the "!", and the replay takes them out, so the result
// equals a plain Record. The "a," line ends the station section, so K3ABC is not reached.
TEST_F(Replay, BackupsReplayTheirStationRecordsOnly) {
  t.WriteFile("BAKS\\OLD.BK",
              Join({"c, 1 , 2 , 3 ", "l,N0CALL",
                    "d,*K1ABC>VORN:", "p," + Record("K1ABC", "3858.80", "first"),
                    "p,K2ABC     1234567!221700z3859.00N/07629.40W>seven extra",
                    "a,status line ends the records", "p," + Record("K3ABC", "3858.80", "after")}));
  t.Type("old.bk\r\r");
  stations::ReplayFile(p);
  EXPECT_EQ(p.stations.ReplayMode, -1);
  EXPECT_EQ(p.core.FileName, "BAKS\\OLD.BK");
  EXPECT_EQ(core::RTrim(p.core.Stations[core::kMaxStations]),
            Record("K2ABC", "3859.00", "seven extra"));
}

// The RMC line is the last one with a usable position: 3900.000N 07630.000W gives 39.0 and 76.5.
// VTG has no position, the GLL latitude has letters in it, and the last line is no sentence, so
// none of them may replace it.
TEST_F(Replay, NmeaCapturesBecomeRecords) {
  t.WriteFile("TRIP.DOS",
              Join({"N0CALL   $GPGGA,123519,3858.800,N,07629.400,W,1,08,0.9,545.4,M,46.9,M,,*47",
                    "N0CALL   $GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48",
                    "N0CALL   $GPRMC,123520,A,3900.000,N,07630.000,W,022.4,084.4,230394,,*6A",
                    "N0CALL   $GPGLL,38xx.xx,N,07629.40,W", "garbage"}));
  t.Type("trip.dos\r\r");
  stations::ReplayFile(p);
  EXPECT_EQ(p.stations.ReplayMode, 13);
  auto pos = core::RecordLatLon(p.core.Stations[core::kMaxStations]);
  EXPECT_NEAR(pos.lat, 39.0, 1e-6);
  EXPECT_NEAR(pos.lon, 76.5, 1e-6);
  // The nine characters in front of the sentence become the call of the record.
  EXPECT_EQ(core::Left(p.core.Stations[core::kMaxStations], 9), "N0CALL   ");

  // South and east come out negative, since these longitudes count west as positive.
  auto gga = stations::NmeaRecord(p, "$GPGGA,123519,3858.800,S,07629.400,E,1,08");
  ASSERT_TRUE(gga);
  pos = core::RecordLatLon(*gga);
  EXPECT_NEAR(pos.lat, -(38 + 58.8 / 60), 1e-4);
  EXPECT_NEAR(pos.lon, -(76 + 29.4 / 60), 1e-4);
  // Degrees of 99 with 99.99 minutes are no latitude, and a sentence that breaks off before its
  // position gives no record either.
  EXPECT_FALSE(stations::NmeaRecord(p, "$GPGGA,1,9999.99,N,07629.400,W"));
  EXPECT_FALSE(stations::NmeaRecord(p, "$GPGGA,"));
}

TEST_F(Replay, MissingFilesAndAnOpenCaptureStopBeforeTheReplay) {
  t.Type("absent\r");
  stations::ReplayFile(p);
  // The message stands in a box, so the row is read with kFramed, which leaves out the cell edges
  // where the frame runs.
  EXPECT_NE(t.RowText(p.core.ScreenRows - 2, vorntest::kFramed).find("FILE ERROR!"),
            std::string::npos);
  // The file now exists, so what stops the second call is the open capture. The empty answer also
  // shows that the name was remembered although its first use failed.
  t.WriteFile("HSTS\\ABSENT.HST", Join({Record("K1ABC", "3858.80", "x")}));
  p.config.NmeaCapture = true;
  t.Type("\r");  // the last file again
  stations::ReplayFile(p);
  EXPECT_EQ(p.core.FileName, "HSTS\\ABSENT.HST");
  EXPECT_NE(t.RowText(p.core.ScreenRows - 2, vorntest::kFramed).find("Close NMEA LOG first."),
            std::string::npos);
  EXPECT_EQ(p.core.StationCount, 0);
  EXPECT_EQ(core::RTrim(p.core.Stations[core::kMaxStations]), "") << "nothing was replayed";
}

}  // namespace
