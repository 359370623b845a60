/*
 * Saves the tables of one program to a tagged text file, loads that file into another program and
 * compares the two. Fill builds the tables, BackupLines or a save turns them into lines, and the
 * test copies the text from one program's directory to the other's before LoadBackup reads it. The
 * loading program needs its own station record first, because a backup of the same station is
 * treated differently from that of another. Results come back through the tables, LastError and
 * the notice field of row 1. Further tests cover the track memory, the daily save, the exchange
 * over a shared directory and disks that refuse to write.
 */
#include "stations/backup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/main_loop.h"
#include "core/clock_stamps.h"
#include "core/files.h"
#include "core/station_table.h"
#include "core/text.h"
#include "decode/packet.h"
#include "maps/maplist.h"
#include "support/test_program.h"

namespace {

using core::PadTo;
using vorntest::kWhiteInk;
using vorntest::RowText;
using vorntest::TestProgram;

// Fill and OwnStation both put this line in Heard[0], and the save writes it as the first "l"
// line. When it comes back into the same station it is not counted as a heard station.
constexpr const char* kOwnStatus = "N0CALL    221200 >221700zDemonstration station";

// Ends each line with CR LF, the last one too, so an extra blank line has to be added by hand
// where a test wants one.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

std::string Call(int i) { return "K" + std::to_string(i) + "ABC"; }

// A station with `count` other stations, their paths, hourly counts, heard and status lines,
// messages both ways and a traffic log that has wrapped.
void Fill(Program& p, int count) {
  auto& s = p.core;
  s.Stations[0] = PadTo("N0CALL    @221700z3858.80N/07629.40W-Own", 80);
  s.Heard[0] = PadTo(kOwnStatus, 80);
  s.StationHourly[0] = PadTo(",", 23);
  for (int i = 1; i <= count; ++i) {
    core::NewStation(p, Call(i));
    // NewStation leaves the slot it filled in CurStation. It is read at once, before another call
    // can move it.
    int slot = s.CurStation;
    // Column 11 holds the kind, followed by the time and the position, so the call in the first
    // ten columns stays.
    core::SetMid(s.Stations[slot], 11, "!221700z3900.00N/07700.00W>Comment " + std::to_string(i));
    s.StationPaths[slot] = PadTo("*" + Call(i) + ">VORN,WIDE:", 50);
    // The first count runs through the printable characters from 33 to 122. Station 11 gets 33 +
    // 11 = 44, a comma, so the loader may not take a later comma of a line for the one behind its
    // tag.
    s.StationHourly[slot] = PadTo(std::string(1, static_cast<char>(33 + i % 90)) + " \"#", 23);
    core::AddHeard(p, Call(i));
    core::AddStatusLine(p, PadTo(Call(i), 9) + " 221200 status " + std::to_string(i));
  }
  auto& c = p.config;
  // The message lists are filled from index 1, and the counts equal the last index in use.
  c.InCount = 2;
  c.InMessages[1] = "K1ABC    :Hello there{12";
  c.InMessages[2] = "K2ABC    :Second{13";
  c.OutCount = 1;
  c.OutLines[1] = "To K1ABC    :Reply here    {0";
  auto& st = p.stations;
  for (int i = 1; i <= stations::kTrafficCapacity; ++i)
    st.TrafficLines[i] =
        PadTo("K" + std::to_string(i) + ">W1AW   :traffic " + std::to_string(i), 80);
  st.TrafficIndex = 5;  // entry 5 is the newest, 6 the oldest
  p.maps.ViewLat = 38.98, p.maps.ViewLon = 76.49, p.maps.ViewRange = 32;
}

// A function that returns a value cannot use the fatal assertions of GoogleTest, so a failed read
// is noted and the caller gets whatever lines there are. Callers check the size before they index.
std::vector<std::string> BackupFile(TestProgram& t, const std::string& name) {
  std::vector<std::string> lines;
  EXPECT_EQ(t->platform.Disk().ReadLines(name, lines), core::FileStatus::Ok) << name;
  return lines;
}

// A fresh program with the own station of Fill, ready to load.
void OwnStation(Program& p) {
  // The call agrees with the one Fill uses, so a backup made from Fill counts as this station's
  // own and brings its messages back.
  p.core.Stations[0] = PadTo("N0CALL    @221700z3858.80N/07629.40W-Own", 80);
  p.core.Heard[0] = PadTo(kOwnStatus, 80);
}

// A backslash or a colon in the name means that it has a place already, so no directory is put in
// front. In these rows a dot from the third character on counts as an extension: AB.X stays, while
// A.B becomes A.B.BK. An empty name stays empty, so that it can still be told from a choice.
TEST(CompletePath, AddsTheDirectoryAndExtensionUnlessGiven) {
  struct Case {
    const char* name;
    const char* result;
  } cases[] = {
      {"BACKUP.BK", "BAKS\\BACKUP.BK"}, {"FRED", "BAKS\\FRED.BK"},
      {"A.B", "BAKS\\A.B.BK"},          {"AB.X", "BAKS\\AB.X"},
      {"D:SHARE", "D:SHARE.BK"},        {"\\TOP.BK", "\\TOP.BK"},
      {"..\\UP.BK", "..\\UP.BK"},       {"", ""},
  };
  for (const auto& c : cases) {
    // CompletePath changes its argument in place, so it gets a copy and the table keeps the name
    // for the message.
    std::string name = c.name;
    stations::CompletePath(name, "BAKS", "BK");
    EXPECT_EQ(name, c.result) << c.name;
  }
}

TEST(Backup, LayoutFollowsTheTagOrder) {
  TestProgram t;
  Program& p = t.program();
  Fill(p, 3);
  auto lines = stations::BackupLines(p);
  std::string tags;
  for (const auto& line : lines) tags += line[0];
  EXPECT_EQ(tags, "c" + std::string(4, 'l') + "ddd" + "s" + "tt" + "ppp" + "aaa" +
                      std::string(40, 'r') + "nnnn");
  EXPECT_EQ(lines[0], "c, 38.98 , 76.49 , 32 ");
  EXPECT_EQ(lines[1], std::string("l,") + kOwnStatus);
  EXPECT_EQ(lines[5], "d,*K1ABC>VORN,WIDE:");
  EXPECT_EQ(lines[8], "s,To K1ABC    :Reply here    {0");
  // Trailing blanks are not written, and the loader pads records back to their width.
  EXPECT_EQ(lines[11], "p," + core::RTrim(p.core.Stations[1]));
  // The traffic ring is written oldest first: entry 6 up to 40, then 1 up to 5.
  EXPECT_EQ(core::Left(lines[17], 5), "r,K6>");
  EXPECT_EQ(core::Left(lines[17 + 39], 5), "r,K5>");
  // The call is padded to 9 characters and the counts follow directly, so the comma at the end is
  // the count text that Fill gave the own station.
  EXPECT_EQ(lines[57], "n,N0CALL   ,");
  EXPECT_EQ(lines[58], "n,K1ABC    " + core::RTrim(p.core.StationHourly[1]));
}

TEST(Backup, SavedAndLoadedIntoAFreshProgramGivesTheSameTables) {
  TestProgram t;
  Program& p = t.program();
  // 95 stations fill the table, so the round trip covers the last slot. The extra status line then
  // meets a list that is full already.
  Fill(p, 95);
  core::AddStatusLine(p, "extra line for a full list");
  // With false the save goes to BACKUP.BK without asking, and with true it asks for a name.
  stations::SaveBackupAtQuit(p, false);
  EXPECT_EQ(p.core.LastError, 0);

  TestProgram u(true);
  Program& q = u.program();
  OwnStation(q);
  // The two programs have separate directories, so the file is carried over as text.
  u.WriteFile("BAKS\\BACKUP.BK", t.ReadFile("BAKS\\BACKUP.BK"));
  stations::LoadBackup(q, "BACKUP.BK");
  EXPECT_EQ(q.core.LastError, 0);
  EXPECT_EQ(q.core.StationCount, 95);
  EXPECT_EQ(q.core.HeardCount, 95);
  EXPECT_EQ(q.core.StatusCount, p.core.StatusCount);
  // Starts at 1 because the own record is not in the backup. Its hourly counts are, so the loop
  // for those starts at 0.
  for (int i = 1; i <= 95; ++i) {
    EXPECT_EQ(q.core.Stations[i], p.core.Stations[i]) << i;
    EXPECT_EQ(q.core.StationPaths[i], p.core.StationPaths[i]) << i;
    EXPECT_EQ(q.core.Heard[i], p.core.Heard[i]) << i;
    EXPECT_EQ(q.core.StatusLines[i], p.core.StatusLines[i]) << i;
  }
  for (int i = 0; i <= 95; ++i) EXPECT_EQ(q.core.StationHourly[i], p.core.StationHourly[i]) << i;
  EXPECT_EQ(q.config.InCount, 2);
  EXPECT_EQ(q.config.InMessages[2], p.config.InMessages[2]);
  EXPECT_EQ(q.config.OutLines[1], p.config.OutLines[1]);
  // The view goes through decimal text, so it is compared with a float tolerance and not bit for
  // bit.
  EXPECT_FLOAT_EQ(q.maps.ViewLat, 38.98f);
  EXPECT_FLOAT_EQ(q.maps.ViewRange, 32);
  // The traffic log comes back oldest first, the newest at TrafficIndex.
  EXPECT_EQ(q.stations.TrafficIndex, 40);
  // Fill left the newest entry in slot 5 and the oldest in slot 6. Written oldest first and read
  // into slots 1 to 40, slot 6 arrives in 1 and slot 5 in 40.
  EXPECT_EQ(q.stations.TrafficLines[40], p.stations.TrafficLines[5]);
  EXPECT_EQ(q.stations.TrafficLines[1], p.stations.TrafficLines[6]);
  EXPECT_EQ(q.core.QueuedKey, "R") << "the messages page comes next";
  // Saved again, it is the same file.
  stations::SaveBackupAtQuit(q, false);
  // The files match although the ring starts at another slot in each program, because the writing
  // order depends on age and not on the slot.
  EXPECT_EQ(u.ReadFile("BAKS\\BACKUP.BK"), t.ReadFile("BAKS\\BACKUP.BK"));
}

// The simulator's traffic, decoded as the receive loop does it, fills a table of the
// demonstration station that is saved and loaded into a fresh program.
TEST(Backup, ADecodedTableComesBackWhole) {
  TestProgram t;
  Program& p = t.program();
  OwnStation(p);
  // The stamps are set from the clock before decoding, so that the records get real times.
  core::ClockStamps(p);
  int fed = vorntest::DecodeTrafficFile(p, "SYSTEM\\TRAFFIC.SIM");
  // These minimum sizes stop the test if little was decoded. The comparisons below would pass on
  // empty tables and prove nothing.
  ASSERT_GT(fed, 30);
  ASSERT_GT(p.core.StationCount, 10);
  ASSERT_GT(p.core.HeardCount, 5);
  ASSERT_GT(p.core.StatusCount, 3);
  stations::SaveBackupAtQuit(p, false);

  TestProgram u;
  Program& q = u.program();
  OwnStation(q);
  u.WriteFile("BAKS\\BACKUP.BK", t.ReadFile("BAKS\\BACKUP.BK"));
  stations::LoadBackup(q, "BACKUP.BK");
  EXPECT_EQ(q.core.LastError, 0);
  ASSERT_EQ(q.core.StationCount, p.core.StationCount);
  ASSERT_EQ(q.core.HeardCount, p.core.HeardCount);
  ASSERT_EQ(q.core.StatusCount, p.core.StatusCount);
  for (int i = 1; i <= p.core.StationCount; ++i) {
    std::string saved = p.core.Stations[i];
    // Own objects come back as ordinary ones.
    if (saved[10] == '+' || saved[10] == '>') saved[10] = '*';
    EXPECT_EQ(q.core.Stations[i], saved) << i;
    EXPECT_EQ(q.core.StationPaths[i], p.core.StationPaths[i]) << i;
  }
  for (int i = 0; i <= p.core.StationCount; ++i)
    EXPECT_EQ(q.core.StationHourly[i], p.core.StationHourly[i]) << i;
  for (int i = 1; i <= p.core.HeardCount; ++i) EXPECT_EQ(q.core.Heard[i], p.core.Heard[i]) << i;
  for (int i = 1; i <= p.core.StatusCount; ++i)
    EXPECT_EQ(q.core.StatusLines[i], p.core.StatusLines[i]) << i;
  for (int k = 0; k < stations::kTrafficCapacity; ++k) {
    // Walks the ring from the oldest entry. With TrafficIndex 5 and 40 slots, k = 0 gives 5 % 40 +
    // 1 = 6, k = 35 gives 40 % 40 + 1 = 1, and k = 39 gives 5, the newest.
    int from = (p.stations.TrafficIndex + k) % stations::kTrafficCapacity + 1;
    EXPECT_EQ(core::RTrim(q.stations.TrafficLines[k + 1]),
              core::RTrim(p.stations.TrafficLines[from]));
  }
}

// Records whatever a received packet left in them: saved, read back and saved again, they
// are the same, and so are the history file's lines.
TEST(Backup, RecordsWithOddColumnsComeBackAsWritten) {
  TestProgram t;
  Program& p = t.program();
  OwnStation(p);
  core::ClockStamps(p);
  // The loader recognises an old, longer layout by a point in column 30, among other signs. The
  // first packet leaves a point there in a record of the present layout, and the others leave odd
  // or missing digits around it. None of them may be shortened.
  const char* lines[] = {
      // A longitude kept as received puts its point in column 30.
      "Q1AAA>APVORN:=3859.12N/00.00000W>x",
      "Q2BBB>APVORN:!38.5912N/0.762945W-points everywhere.....",
      "Q3CCC>APVORN:>status 1234567.12N/01234.56W-",
      "Q4DDD>APVORN:;OBJ......*221700z38..12N/076..45W-",
      "Q5EEE>APVORN:)IT.M.....!3859.12N/07629.45W-",
      "Q6FFF>APVORN:[FM18LV]",
  };
  for (const char* line : lines) {
    // A second passes between packets, and the reception time is set by hand because no receive
    // loop runs here to do it.
    p.platform.Pause(1);
    p.core.LastRxTime = p.platform.Seconds();
    decode::DecodePacket(p, line);
    decode::RunPlotRequests(p);
  }
  // Records put in by hand, the point in column 30 and at every column around it.
  for (int column : {29, 30, 31}) {
    core::NewStation(p, "Q" + std::to_string(column) + "HAND");
    std::string tail(70, '5');
    // The tail starts at column 11, so column 30 is index 19. With 70 characters it reaches column
    // 80 and fills the record, which means that any shift would show.
    tail[static_cast<size_t>(column - 11)] = '.';
    core::SetMid(p.core.Stations[p.core.CurStation], 11, tail);
  }
  ASSERT_GE(p.core.StationCount, 6);
  // The same records go into the track memory, so one save tests the history file as well. SaveAll
  // is what makes the save write that file.
  p.stations.TrackPoints = p.core.StationCount;
  for (int i = 1; i <= p.core.StationCount; ++i) p.stations.TrackHistory[i] = p.core.Stations[i];
  p.stations.SaveAll = true;
  t.Type("ODD\r");
  ASSERT_TRUE(stations::SaveBackupAtQuit(p, true));

  TestProgram u;
  Program& q = u.program();
  OwnStation(q);
  u.WriteFile("BAKS\\ODD.BK", t.ReadFile("BAKS\\ODD.BK"));
  stations::LoadBackup(q, "ODD.BK");
  ASSERT_EQ(q.core.StationCount, p.core.StationCount);
  for (int i = 1; i <= p.core.StationCount; ++i)
    EXPECT_EQ(q.core.Stations[i], p.core.Stations[i]) << i;
  // SaveBackup writes to the name in FileName and asks nothing, so the name is set with its
  // directory first.
  q.core.FileName = "BAKS\\ODD.BK";
  ASSERT_TRUE(stations::SaveBackup(q));
  EXPECT_EQ(u.ReadFile("BAKS\\ODD.BK"), t.ReadFile("BAKS\\ODD.BK"));

  std::string stamp = core::Left(p.core.LocalStamp, 6);
  auto history = BackupFile(t, "HSTS\\TK" + stamp + ".HST");
  ASSERT_EQ(history.size(), static_cast<size_t>(p.core.StationCount));
  // History lines have lost their trailing blanks too. RecordFromFile gives back the width of 80,
  // the same step the backup loader needs. History lines count from 0 and records from 1.
  for (size_t i = 0; i < history.size(); ++i)
    EXPECT_EQ(stations::RecordFromFile(history[i]), p.core.Stations[i + 1]) << i;
}

// The old layout has seven more characters before the kind, which moves the point of the latitude
// from column 23 to 23 + 7 = 30. Taking out columns 11 to 17 puts the kind back in column 11. A
// point in column 30 is not enough: a whole position with its hemisphere letters must surround it,
// where blanks may stand for digits. A null result in the table means that the line is read as it
// is.
TEST(Backup, OnlyTheOldLongerLayoutIsShortened) {
  struct Case {
    const char* line;
    const char* read;
  } cases[] = {
      {"OLDFORM   1234567!221700z3901.00N/07701.00W-old",
       "OLDFORM   !221700z3901.00N/07701.00W-old"},
      {"OLDAMB    1234567!221700z390 .  N/0770 .  W-", "OLDAMB    !221700z390 .  N/0770 .  W-"},
      // A point in column 30 without a whole position behind it stays.
      {"NOTOLD    1234567!221700z3901.00N/07701.00-x", nullptr},
      {"NOTOLD    1234567!221700z3901.00X/07701.00W-", nullptr},
      {"NOTOLD    =221700z3859.12N/00.00000W>x", nullptr},
      {"SHORT     1234567!22170.", nullptr},
  };
  for (const auto& c : cases)
    EXPECT_EQ(stations::RecordFromFile(c.line), PadTo(c.read ? c.read : c.line, 80)) << c.line;
}

// Another save's tail after a whole backup, or a backup cut short: nothing of it is read.
TEST(Backup, AFileThatDoesNotEndAsABackupEndsIsRejected) {
  TestProgram t;
  Program& p = t.program();
  Fill(p, 5);
  auto whole = stations::BackupLines(p);
  Fill(p, 7);
  auto other = stations::BackupLines(p);
  std::vector<std::string> torn = whole;
  torn.insert(torn.end(), other.end() - 20, other.end());
  std::vector<std::string> cut(whole.begin(), whole.end() - 1);
  std::vector<std::string> tail_of_hourly = whole;
  tail_of_hourly.insert(tail_of_hourly.end(), other.end() - 2, other.end());
  for (const auto& lines : {torn, cut, tail_of_hourly}) {
    TestProgram u;
    Program& q = u.program();
    // The table is filled beforehand, so that a load which changed it before finding the damage
    // would show. The end of the file has to be checked before anything is stored.
    Fill(q, 3);
    u.WriteFile("BAKS\\BACKUP.BK", Join(lines));
    stations::LoadBackup(q, "BACKUP.BK");
    EXPECT_EQ(q.core.LastError, 62);
    EXPECT_EQ(q.core.StationCount, 3);
    EXPECT_EQ(core::Left(q.core.Stations[3], 5), "K3ABC");
    // The text from offset 60 of row 1 is the notice field, where the user sees why nothing came
    // in.
    EXPECT_EQ(core::RTrim(u.RowText(1, vorntest::kWhiteInk).substr(60)), "Backup incomplete!");
  }
  // The whole one, with blank lines after it, reads.
  TestProgram u;
  Program& q = u.program();
  OwnStation(q);
  Fill(q, 9);  // a larger table before: its cursors must not point past the loaded one
  // The key that started the load decides how it works: L replaces the tables and A appends to
  // them.
  q.stations.LastKey = "L";
  u.WriteFile("BAKS\\BACKUP.BK", Join(whole) + "\r\n\r\n");
  stations::LoadBackup(q, "BACKUP.BK");
  EXPECT_EQ(q.core.LastError, 0);
  EXPECT_EQ(q.core.StationCount, 5);
  EXPECT_LE(q.core.CurStation, q.core.StationCount);
  EXPECT_LE(q.core.CurHeard, q.core.HeardCount);
}

TEST(Backup, TheOwnBackupRestoresMessagesWithFreshRetryTimes) {
  TestProgram t;
  Program& p = t.program();
  Fill(p, 3);
  stations::SaveBackupAtQuit(p, false);
  TestProgram u;
  Program& q = u.program();
  OwnStation(q);
  u.WriteFile("BAKS\\BACKUP.BK", t.ReadFile("BAKS\\BACKUP.BK"));
  // Read before the load, so it is a lower limit for the times the load sets.
  double now = q.platform.Seconds();
  stations::LoadBackup(q, "BACKUP.BK");
  EXPECT_EQ(q.config.InCount, 2);
  EXPECT_EQ(q.config.OutCount, 1);
  // Send times are not in the file and would mean nothing in a later run, so the load sets new
  // ones within a minute from now and starts the interval at 120.
  EXPECT_GE(q.config.NextMsgTime[1], now);
  EXPECT_LT(q.config.NextMsgTime[1], now + 60);
  EXPECT_EQ(q.config.MsgInterval[1], 120);
  EXPECT_EQ(q.core.HeardCount, 3) << "the own status line is not a heard station";
  EXPECT_EQ(q.core.FadeMinutes, 120) << "BACKUP.BK does not fade";
}

TEST(Backup, AnotherStationsBackupBringsNoMessagesAndKeepsItsFirstHeardLine) {
  TestProgram t;
  Program& p = t.program();
  Fill(p, 3);
  p.core.FileName = "BAKS\\OTHER.BK";
  stations::SaveBackup(p);
  TestProgram u;
  Program& q = u.program();
  // Record and heard line both carry another call, so the backup counts as a foreign one.
  q.core.Stations[0] = PadTo("W9ZZZ     @221700z4000.00N/08800.00W-", 80);
  q.core.Heard[0] = PadTo("W9ZZZ     221200 >221700zElsewhere", 80);
  u.WriteFile("BAKS\\OTHER.BK", t.ReadFile("BAKS\\OTHER.BK"));
  q.stations.LastKey = "L";
  double now = q.platform.Seconds();
  stations::LoadBackup(q, "OTHER");
  EXPECT_EQ(q.core.StationCount, 3);
  // Three heard stations and the status line of the station that made the backup, which is new to
  // this one and therefore takes slot 1.
  EXPECT_EQ(q.core.HeardCount, 4);
  EXPECT_EQ(core::RTrim(q.core.Heard[1]), kOwnStatus);
  EXPECT_EQ(q.config.InCount + q.config.OutCount, 0);
  EXPECT_EQ(q.stations.TrafficIndex, 40) << "its traffic comes along";
  // With no messages restored, the messages page is not asked for. The own backup queues R at this
  // point.
  EXPECT_EQ(q.core.QueuedKey, "");
  EXPECT_EQ(q.core.FadeMinutes, 0) << "an old backup is not faded";
  EXPECT_EQ(q.core.FadeSetTime, now);
}

// The file is made by hand, because a program's own save would not hold the old layout. Four
// stations need five "n" lines, one for the own station, or the file would be turned away as
// incomplete.
TEST(Backup, OwnObjectsComeBackAsOrdinaryObjects) {
  TestProgram t;
  Program& q = t.program();
  OwnStation(q);
  t.WriteFile(
      "BAKS\\OBJ.BK",
      Join({"c, 1 , 2 , 4 ", std::string("l,") + kOwnStatus,
            "p,OWNOBJ    +221700z3900.00N/07700.00W;mine",
            "p,MOVER     >221700z3900.00N/07700.00W;on a track",
            "p,THEIRS    *221700z3900.00N/07700.00W;theirs",
            // Written with 7 extra characters before the kind: they are removed.
            "p,OLDFORM   1234567!221700z3901.00N/07701.00W-old", "n,", "n,", "n,", "n,", "n,"}));
  stations::LoadBackup(q, "OBJ");
  ASSERT_EQ(q.core.StationCount, 4);
  EXPECT_EQ(core::Mid(q.core.Stations[1], 11, 1), "*");
  EXPECT_EQ(core::Mid(q.core.Stations[2], 11, 1), "*");
  EXPECT_EQ(core::Mid(q.core.Stations[3], 11, 1), "*");
  EXPECT_EQ(core::RTrim(q.core.Stations[4]), "OLDFORM   !221700z3901.00N/07701.00W-old");
}

TEST(Backup, AppendLeavesTrafficMessagesAndHourlyCountsAlone) {
  TestProgram t;
  Program& p = t.program();
  Fill(p, 4);
  p.core.FileName = "BAKS\\MORE.BK";
  stations::SaveBackup(p);

  TestProgram u;
  Program& q = u.program();
  Fill(q, 2);
  // The calls already in the table are renamed, so they differ from K1ABC and K2ABC in the file
  // and can be recognised after the load.
  for (int i = 1; i <= 2; ++i)
    core::SetMid(q.core.Stations[i], 1, "W" + std::to_string(i) + "OLD ");
  // Copies taken before the load, to compare with afterwards. The file holds traffic, messages and
  // counts of its own, so anything taken from it would show.
  auto before = q.stations.TrafficLines;
  auto hourly = q.core.StationHourly;
  q.config.InMessages[1] = "mine";
  u.WriteFile("BAKS\\MORE.BK", t.ReadFile("BAKS\\MORE.BK"));
  q.stations.LastKey = "A";
  stations::LoadBackup(q, "MORE");
  // The two old stations stay in slots 1 and 2, and the four of the file follow in 3 to 6. The
  // heard list grows by five, since the file's own status line is added with its four stations.
  EXPECT_EQ(q.core.StationCount, 6);
  EXPECT_EQ(core::Left(q.core.Stations[2], 5), "W2OLD");
  EXPECT_EQ(q.core.Stations[3], p.core.Stations[1]);
  EXPECT_EQ(q.core.StationPaths[3], p.core.StationPaths[1]);
  EXPECT_EQ(q.core.HeardCount, 2 + 5);
  EXPECT_EQ(q.stations.TrafficLines, before);
  EXPECT_EQ(q.stations.TrafficIndex, 5);
  EXPECT_EQ(q.config.InCount, 2);
  EXPECT_EQ(q.config.InMessages[1], "mine");
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(q.core.StationHourly[i], hourly[i]) << i;
  EXPECT_EQ(q.core.StationHourly[3], std::string(23, ' ')) << "appended stations start uncounted";
}

TEST(Backup, TheNameNoneWritesNothingButClosesAnNmeaCapture) {
  TestProgram t;
  Program& p = t.program();
  Fill(p, 2);
  p.config.NmeaCapture = true;
  // A single n is enough for the name NONE. It goes through the same completion as other names, so
  // FileName ends up with directory and extension although no file is made.
  t.Type("n\r");
  stations::SaveBackupAtQuit(p, true);
  EXPECT_EQ(p.core.FileName, "BAKS\\NONE.BK");
  EXPECT_FALSE(p.config.NmeaCapture);
  EXPECT_FALSE(p.platform.Disk().Exists("BAKS\\NONE.BK"));
  EXPECT_TRUE(p.platform.Disk().List("BAKS\\*.BK").empty());
}

TEST(Backup, QuitWithAnotherNameSavesHistoryAndLogToo) {
  TestProgram t;
  Program& p = t.program();
  Fill(p, 2);
  // The names of the history and log files come from LocalStamp, which has to be set before the
  // save.
  core::ClockStamps(p);
  p.stations.TrackPoints = 2;
  p.stations.TrackHistory[1] = p.core.Stations[1];
  p.stations.TrackHistory[2] = p.core.Stations[2];
  // A name other than the standard one makes the save at quit write the track history and the
  // status log as well.
  t.Type("trip\r");
  stations::SaveBackupAtQuit(p, true);
  EXPECT_TRUE(p.platform.Disk().Exists("BAKS\\TRIP.BK"));
  std::string stamp = core::Left(p.core.LocalStamp, 6);
  auto history = BackupFile(t, "HSTS\\TK" + stamp + ".HST");
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0], core::RTrim(p.core.Stations[1]));
  // Points that were written leave the memory, so the next save does not write them twice.
  EXPECT_EQ(p.stations.TrackPoints, 0);
  EXPECT_EQ(BackupFile(t, "LOGS\\BL" + stamp + ".LOG").size(), 2u);
  EXPECT_EQ(p.stations.LogMark, p.core.StatusLines[1]);
  EXPECT_FALSE(p.stations.SaveAll);
}

TEST(Backup, SaveAsOffersADatedNameAndSavesAll) {
  TestProgram t;
  Program& p = t.program();
  Fill(p, 1);
  core::ClockStamps(p);
  // ENTER alone accepts the offered name, which is BK and the first six characters of the date
  // stamp.
  t.Type("\r");
  stations::SaveBackupAs(p);
  std::string stamp = core::Left(p.core.LocalStamp, 6);
  EXPECT_TRUE(p.platform.Disk().Exists("BAKS\\BK" + stamp + ".BK"));
  EXPECT_TRUE(p.platform.Disk().Exists("LOGS\\BL" + stamp + ".LOG"));
}

TEST(TrackMemory, FullWithTheLogOffDropsTheTenOldest) {
  TestProgram t;
  Program& p = t.program();
  Fill(p, 1);
  auto& st = p.stations;
  for (int i = 1; i <= 159; ++i) {
    // The text behind the symbol starts at column 38. The blanks after the number overwrite what
    // was left of a longer text.
    core::SetMid(p.core.Stations[1], 38, "point " + std::to_string(i) + "   ");
    stations::AddTrackPoint(p, 1);
  }
  EXPECT_EQ(st.TrackPoints, 159);
  core::SetMid(p.core.Stations[1], 38, "point 160   ");
  stations::AddTrackPoint(p, 1);
  // The memory holds 159 points. For the next one the ten oldest go first, so 159 - 10 + 1 = 150
  // remain. Point 11 moves to slot 1 and point 160 stands in slot 150.
  EXPECT_EQ(st.TrackPoints, 150);
  EXPECT_EQ(core::Mid(st.TrackHistory[1], 38, 9), "point 11 ");
  EXPECT_EQ(core::Mid(st.TrackHistory[150], 38, 9), "point 160");
  EXPECT_TRUE(p.platform.Disk().List("HSTS\\*.*").size() <= 1) << "only the placeholder";
}

TEST(TrackMemory, FullWithTheLogOnIsSavedToAHistoryFile) {
  TestProgram t;
  Program& p = t.program();
  Fill(p, 1);
  p.config.LogToDisk = -1;
  for (int i = 1; i <= 160; ++i) stations::AddTrackPoint(p, 1);
  // With the log on, the 160th call writes the 159 stored points to the file and then stores its
  // own as the first of a new series.
  EXPECT_EQ(p.stations.TrackPoints, 1);
  auto files = p.platform.Disk().List("HSTS\\TK*.HST");
  ASSERT_EQ(files.size(), 1u);
  // List gives names without their directory, so it is put in front again.
  EXPECT_EQ(BackupFile(t, "HSTS\\" + files[0]).size(), 159u);
}

TEST(TrackMemory, NeverRunsOverWhenTheHistoryCannotBeWritten) {
  TestProgram t;
  Program& p = t.program();
  Fill(p, 1);
  p.config.LogToDisk = -1;
  std::filesystem::remove_all(t.dir() / "HSTS");
  // 400 calls fill the memory more than twice over. With the folder gone nothing can be written
  // out, yet the count has to stay within the array. Code 76 stands for the missing folder.
  for (int i = 1; i <= 400; ++i) stations::AddTrackPoint(p, 1);
  EXPECT_LE(p.stations.TrackPoints, 160);
  EXPECT_EQ(p.core.LastError, 76);
}

TEST(Backup, MissingFilesAndDirectoriesAreReportedAndChangeNothing) {
  TestProgram t;
  Program& p = t.program();
  Fill(p, 3);
  stations::LoadBackup(p, "ABSENT");
  EXPECT_EQ(p.core.LastError, 53);
  EXPECT_EQ(p.core.StationCount, 3);
  std::filesystem::remove_all(t.dir() / "BAKS");
  // Without the folder the save fails with 76. A file missing from a folder that exists gives 53,
  // as above.
  stations::SaveBackupAtQuit(p, false);
  EXPECT_EQ(p.core.LastError, 76);
}

TEST(Backup, DamagedFilesKeepWhatWasReadAndNeverExceedCapacities) {
  std::vector<std::string> many;
  many.push_back("c, 10 , 20 , 64 ");
  // A tag that is not known and a line without a comma are passed over. They do not end the
  // reading and cause no error.
  many.push_back("zz,unknown tag");
  many.push_back("no comma at all");
  many.push_back("l,W9ZZZ     221200 >221700zsomeone else");
  for (int i = 0; i < 300; ++i) many.push_back("l,H" + std::to_string(i));
  for (int i = 0; i < 300; ++i) many.push_back("d,*P" + std::to_string(i));
  for (int i = 0; i < 300; ++i) many.push_back("p,S" + std::to_string(i) + std::string(200, 'x'));
  for (int i = 0; i < 300; ++i) many.push_back("a,A" + std::to_string(i));
  for (int i = 0; i < 300; ++i) many.push_back("r,R" + std::to_string(i));
  // 301 lines for 300 stations, so the file passes the check of its end although it holds far more
  // than the tables do.
  for (int i = 0; i <= 300; ++i)
    many.push_back("n,C" + std::to_string(i) + "        !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
  // The expected count and error tell two kinds of damage apart. A wrong ending or an unusable
  // view is found before anything is stored and gives 0 stations. Control characters in a record
  // stop the reading there, so the station before it stays. That text is built with an explicit
  // length of 9, as it would otherwise end at its zero byte. Over-long lines are cut to the record
  // width without an error.
  struct Case {
    const char* what;
    std::string text;
    int stations;
    int error;
  } cases[] = {
      {"over capacity", Join(many), 95, 0},
      // A file that does not end as a backup ends is not read at all.
      {"truncated", Join({"c, 1 , 2 , 3 ", "l,W9ZZZ     221200 >x", "p,ONE       @221700z3900.0"}),
       0, 62},
      {"bad numbers", Join({"c, north , 2 , 3 ", "p,ONE", "p,TWO", "n,", "n,", "n,"}), 0, 62},
      {"a view out of range", Join({"c, 1e300 , 2 , 3 ", "p,ONE", "n,", "n,"}), 0, 62},
      {"binary",
       Join({"p,ONE", std::string("p,\x00\x01\x02junk", 9), "p,THREE", "n,", "n,", "n,", "n,"}), 1,
       62},
      {"over-long line",
       Join({"p," + std::string(1 << 20, 'Z'), "a," + std::string(5000, 'Y'), "n,", "n,"}), 1, 0},
  };
  for (const auto& c : cases) {
    TestProgram t;
    Program& q = t.program();
    OwnStation(q);
    t.WriteFile("BAKS\\BAD.BK", c.text);
    stations::LoadBackup(q, "BAD");
    EXPECT_EQ(q.core.StationCount, c.stations) << c.what;
    EXPECT_EQ(q.core.LastError, c.error) << c.what;
    EXPECT_LE(q.core.HeardCount, 95) << c.what;
    EXPECT_LE(q.core.StatusCount, 95) << c.what;
    EXPECT_LE(q.stations.TrafficIndex, 40) << c.what;
    // Runs past the 95 usable slots to the end of the range the program may touch. Each record
    // must keep its fixed width, because other code changes columns in place.
    for (int i = 0; i <= 97; ++i) {
      EXPECT_EQ(q.core.Stations[i].size(), 80u) << c.what << i;
      EXPECT_EQ(q.core.StationPaths[i].size(), 50u) << c.what << i;
      EXPECT_EQ(q.core.StationHourly[i].size(), 23u) << c.what << i;
    }
  }
  // Over capacity, the last slot is overwritten by the last line.
  TestProgram t;
  Program& q = t.program();
  OwnStation(q);
  t.WriteFile("BAKS\\BAD.BK", Join(many));
  stations::LoadBackup(q, "BAD");
  // Lines fill the slots from S0 in slot 1, so slot 94 holds S93. All later ones land in slot 95,
  // where S299 is the last.
  EXPECT_EQ(core::Left(q.core.Stations[95], 4), "S299");
  EXPECT_EQ(core::Left(q.core.Stations[94], 3), "S93");
  EXPECT_EQ(core::RTrim(q.core.StationPaths[95]), "*P299");
  EXPECT_EQ(core::RTrim(q.core.StatusLines[95]), "A299");
  EXPECT_EQ(core::RTrim(q.core.Heard[1]), "W9ZZZ     221200 >221700zsomeone else");
  EXPECT_FLOAT_EQ(q.maps.ViewRange, 64);
}

TEST(Backup, TheDailySaveRunsOnceJustAfterMidnight) {
  // The three calls fall at 23:59:58, 00:00:02 and 00:00:06. The first is too early, the second
  // saves, and the file name carries the date of the day that has just begun.
  TestProgram t(true, platform::DateTime{2026, 12, 22, 23, 59, 58});
  Program& p = t.program();
  Fill(p, 1);
  p.stations.DailySave = -1;
  stations::BackupTimer(p);
  p.platform.Pause(4);
  stations::BackupTimer(p);
  p.platform.Pause(4);
  stations::BackupTimer(p);
  EXPECT_EQ(p.platform.Disk().List("BAKS\\MN*"), std::vector<std::string>{"MN261223"});
}

// A save that writes nothing says why in the notice field, whichever command ran it. Run in
// a child process of its own, which it changes.
void FailedSavesShowTheirReason() {
  namespace fs = std::filesystem;
  vorntest::DropFileOverride();
  struct Case {
    const char* what;
    int error;
    const char* notice;
  } cases[] = {
      {"full", 61, "NOT SAVED: disk full"},
      {"read-only", 70, "NOT SAVED: read-only"},
      {"no folder", 76, "NOT SAVED: no folder"},
  };
  for (const auto& c : cases) {
    // The daily save and the save under a name take different ways to the same write, so each
    // failure is tried with both.
    for (bool daily : {false, true}) {
      TestProgram t;
      Program& p = t.program();
      Fill(p, 20);
      core::ClockStamps(p);
      std::string what = c.what;
      if (what == "read-only")
        fs::permissions(t.dir() / "BAKS", fs::perms::owner_read | fs::perms::owner_exec);
      if (what == "no folder") fs::remove_all(t.dir() / "BAKS");
      bool saved = true;
      if (what == "full") {
        // The limit on the file size would stay in force for the rest of the process, so this case
        // runs in a child of its own. A backup of 20 stations is longer than 1000 bytes, and the
        // write breaks off partway as on a full disk.
        pid_t child = fork();
        if (child == 0) {
          vorntest::LimitFileSize(1000);
          bool ok = daily ? (p.stations.DailySave = -1, stations::DailySave(p))
                          : (t.Type("\r"), stations::SaveBackupAs(p));
          // Failed checks in the child would not reach the parent's test, so they are joined into
          // the exit code. The folder must hold nothing but its placeholder, which means that a
          // half-written file was removed. _exit leaves without running the exit handlers
          // inherited from the parent.
          _exit(!ok && p.core.LastError == c.error &&
                        RowText(t.screen(), 1, kWhiteInk).substr(60) == c.notice &&
                        p.platform.Disk().List("BAKS\\*.*") ==
                            std::vector<std::string>{".gitignore"}
                    ? 0
                    : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << daily;
        continue;
      }
      if (daily) {
        // DailySave is on in the configuration sense with -1, and the save is called directly,
        // without waiting for midnight.
        p.stations.DailySave = -1;
        saved = stations::DailySave(p);
      } else {
        t.Type("\r");
        saved = stations::SaveBackupAs(p);
      }
      EXPECT_FALSE(saved) << c.what << daily;
      EXPECT_EQ(p.core.LastError, c.error) << c.what << daily;
      EXPECT_EQ(RowText(t.screen(), 1, kWhiteInk).substr(60), c.notice) << c.what << daily;
      // Gives the owner write permission again, without which entries in the folder could not be
      // deleted.
      if (what == "read-only") fs::permissions(t.dir() / "BAKS", fs::perms::owner_all);
    }
  }
  // This runs in the child of a death test, whose own failures the parent does not see. The exit
  // code carries them over.
  std::exit(::testing::Test::HasFailure() ? 1 : 0);
}

TEST(Backup, AFailedSaveShowsItsReason) {
  EXPECT_EXIT(FailedSavesShowTheirReason(), ::testing::ExitedWithCode(0), "");
}

TEST(NetExchange, TheSlaveLoadsWhatTheMasterSavedInTheSharedDirectory) {
  // The process number in the name keeps test runs at the same time from sharing a directory.
  auto shared = std::filesystem::temp_directory_path() / ("vorn-net-" + std::to_string(getpid()));
  std::filesystem::create_directories(shared);
  TestProgram master;
  Fill(master.program(), 5);
  // Both programs see the directory as drive D, so one real folder stands for the network share.
  master->platform.Disk().MapDrive('D', shared);
  master->config.NetRole = "M";
  master->config.NetPath = "D:\\";
  master->config.NetUpdatePeriod = 30;
  // The period of 30 s counts from this time. The first call comes at once and writes nothing, and
  // the one after 31 s is due.
  master->core.LanSyncTime = master->platform.Seconds();
  stations::NetExchange(master.program());
  EXPECT_FALSE(std::filesystem::exists(shared / "BACKUP.BK")) << "not yet due";
  master->platform.Pause(31);
  stations::NetExchange(master.program());
  EXPECT_TRUE(std::filesystem::exists(shared / "BACKUP.BK"));

  TestProgram slave;
  OwnStation(slave.program());
  maps::LoadMapList(slave.program());
  slave->core.Heard[0] = PadTo("W9ZZZ     221200 >221700zSlave", 80);
  slave->platform.Disk().MapDrive('D', shared);
  slave->config.NetRole = "S";
  slave->config.NetPath = "D:\\";
  // The slave loads on its first call, with no period to wait for. Stations come over, but the
  // messages stay with the master.
  stations::NetExchange(slave.program());
  EXPECT_EQ(slave->core.StationCount, 5);
  EXPECT_EQ(slave->core.Stations[5], master->core.Stations[5]);
  EXPECT_EQ(slave->config.InCount, 0) << "the master's messages are not the slave's";
  // The directory lies outside those of the two programs, so it is removed here.
  std::filesystem::remove_all(shared);
}

TEST(NetExchange, EthernetAsksRoleDirectoryAndPeriod) {
  TestProgram t;
  Program& p = t.program();
  t.Type("sd:\r45\r");
  stations::AskNetRole(p);
  EXPECT_EQ(p.config.NetRole, "S");
  EXPECT_EQ(p.config.NetPath, "D:\\");
  EXPECT_EQ(p.config.NetUpdatePeriod, 45);
  // N ends the questions at once and clears the role, which switches the exchange off.
  t.Type("n");
  stations::AskNetRole(p);
  EXPECT_EQ(p.config.NetRole, "");
}

TEST(Backup, ReloadChoosesFromTheBackupDirectory) {
  TestProgram t;
  Program& p = t.program();
  t.WriteFile("BAKS\\TRIP.BK", "c, 1 , 2 , 3 \r\n");
  // B stands for the standard name. The choice gives back the name without its directory and does
  // not ask whether the file exists, as there is no BACKUP.BK among those written here.
  t.Type("b\r");
  EXPECT_TRUE(stations::ChooseReloadFile(p));
  EXPECT_EQ(p.core.FileName, "BACKUP.BK");
  EXPECT_EQ(core::RTrim(t.RowText(1)), "TRIP.BK") << "hidden files are not listed";
  // ENTER alone chooses nothing, and the false result tells the caller not to load.
  t.Type("\r");
  EXPECT_FALSE(stations::ChooseReloadFile(p));
}

}  // namespace
