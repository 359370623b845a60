#include "objects/objects.h"

#include <gtest/gtest.h>

#include "core/station_table.h"
#include "core/text.h"
#include "maps/maplist.h"
#include "maps/projection.h"
#include "support/test_program.h"

namespace objects {
namespace {

using core::Mid;
using core::PadTo;
using core::RTrim;

std::string Rec(const std::string& call, const std::string& flag_kind, const std::string& stamp,
                const std::string& position, const std::string& comment = "") {
  return PadTo(PadTo(call, 9) + flag_kind + stamp + position + comment, 80);
}

class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = tp->core;
    s.ZuluStamp = "221200z";
    s.Stations[0] = Rec("N0CALL", " @", "221200z", "3858.80N/07629.40W-");
    s.CurPage = " MP";
    maps::LoadMapList(tp.program());
    auto& m = tp->maps;
    m.ViewLat = 39, m.ViewLon = 77, m.ViewRange = 16;
    m.CursorLat = 39.5f, m.CursorLon = 77.25f;
    maps::UpdateProjection(tp.program());
  }
  // Answers in order: typed lines, and "#" + a key for a one-key question ("#" alone: ENTER).
  void Answers(const std::vector<std::string>& answers) {
    for (const auto& a : answers)
      tp.Type(a.starts_with("#") ? (a.size() == 1 ? "\r" : a.substr(1)) : a + "\r");
  }
  int Add(const std::string& record) {
    auto& s = tp->core;
    s.StationCount += 1;
    s.Stations[static_cast<size_t>(s.StationCount)] = record;
    return s.StationCount;
  }
  bool Toned(double hz) {
    for (const auto& tone : tp.platform().ToneLog())
      if (tone.hz == hz) return true;
    return false;
  }
  vorntest::TestProgram tp;
};

TEST_F(ObjectsTest, AddObjectAtTheCursorIsSentAndHooked) {
  auto& s = tp->core;
  // Latitude, longitude (both kept), name, symbol (kept), course, speed, comment, time, Y.
  Answers({"", "", "Event1", "#", "90", "5", "picnic at the park", "", "#Y"});
  AddObject(tp.program());
  ASSERT_EQ(s.StationCount, 1);
  const std::string& record = s.Stations[1];
  // The name keeps its case; a 16-mile map cannot tell hundredths of minutes.
  EXPECT_EQ(Mid(record, 1, 45), "Event1    +221200z3930.0 N/07715.0 W/090/005/");
  EXPECT_EQ(RTrim(Mid(record, 46)), "picnic at the park");
  EXPECT_EQ(s.StationTxCount[1], 5);
  EXPECT_EQ(s.StationNextTx[1], static_cast<float>(tp.platform().Seconds()));
  EXPECT_EQ(s.HookedStation, 1);

  // Coarser maps blank more of the minutes.
  struct Case {
    float range;
    const char* position;
  } cases[] = {{2, "3930.00N/07715.00W"},
               {32, "3930.  N/07715.  W"},
               {300, "393 .  N/0771 .  W"},
               {4000, "39  .  N/077  .  W"}};
  for (const auto& c : cases) {
    tp->maps.ViewRange = c.range;
    std::string text = CursorPositionText(tp.program());
    Answers({"", ""});
    EnterLatLon(tp.program(), text);
    EXPECT_EQ(text, c.position) << c.range;
  }

  // Off the map nothing is asked.
  s.CurPage = "POS";
  Answers({"x"});
  AddObject(tp.program());
  EXPECT_EQ(s.StationCount, 1);
}

TEST_F(ObjectsTest, BadPositionIsAskedAgain) {
  std::string text = "3930.00N/07715.00W";
  tp->maps.ViewRange = 1;
  // Without a leading zero, then without a hemisphere, then right.
  Answers({"3930.0N", "", "3930.00N", "7715.00W", "", "07715.00W"});
  EnterLatLon(tp.program(), text);
  EXPECT_EQ(text, "3930.00N/07715.00W");
  EXPECT_TRUE(Toned(700));
}

TEST_F(ObjectsTest, EditorCourseSpeedCommentAndTime) {
  auto& s = tp->core;
  struct Case {
    const char* comment;               // columns 38 on before the edit
    std::vector<std::string> answers;  // symbol .. confirmation
    const char* columns_12_on;
    const char* key;
  } cases[] = {
      // Nothing changed: the comment stays where it was, "S" keeps the stamp.
      {"object", {"#", "", "", "", "S", "#Y"}, "201000z3900.00N/07700.00W/object", "Y"},
      // A course moves the kept comment behind the speed field.
      {"object", {"#", "90", "5", "", "", "#F"}, "221200z3900.00N/07700.00W/090/005/object", "F"},
      {"090/025/moving",
       {"#", "", "7", "", "251230z", "#Y"},
       "251230z3900.00N/07700.00W/090/007/moving",
       "Y"},
      // A comment starting with a PHG extension takes the course and speed columns.
      {"090/025/moving",
       {"#", "", "", "PHG5130 base", "251230", "#N"},
       "251230 3900.00N/07700.00W/PHG5130 base",
       "N"},
      // Any other key at the confirmation asks again, with a sound.
      {"x", {"#", "", "", "", "", "#Q", "#Y"}, "221200z3900.00N/07700.00W/x", "Y"},
  };
  for (const auto& c : cases) {
    tp.platform().ClearToneLog();
    std::string record = Rec("OBJ1", " +", "201000z", "3900.00N/07700.00W/", c.comment);
    s.CurStation = 1;
    Answers(c.answers);
    EXPECT_EQ(EditObject(tp.program(), record), c.key) << c.comment;
    EXPECT_EQ(RTrim(Mid(record, 12)), c.columns_12_on) << c.comment;
    EXPECT_EQ(Mid(record, 10, 1), "%");
    EXPECT_EQ(Toned(700), c.answers.size() == 7) << c.comment;
  }
  // The own station's course is its heading.
  std::string own = s.Stations[0];
  s.CurStation = 0;
  Answers({"#", "270", "", "", "", "#Y"});
  EditObject(tp.program(), own);
  EXPECT_EQ(tp->devices.OwnHeading, 270);
}

TEST_F(ObjectsTest, AreaObjectsTakeTheirSizeFromTheCursor) {
  auto& m = tp->maps;
  struct Case {
    float cursor_lat, cursor_lon;
    std::vector<std::string> answers;  // symbol .. confirmation
    const char* columns_38_on;
  } cases[] = {
      // A filled box 1 degree south and 2 degrees east of the centre, colour 12.
      {38, 75, {"#", "#B", "#Y", "12", "", "", "#Y"}, "9381254 old area text"},
      {38, 75, {"#", "#C", "#N", "", "", "", "#Y"}, "038/554 old area text"},
      // A line to the west, with a half-width.
      {38.5, 78, {"#", "#L", "3", "9", "road", "", "#Y"}, "627/938 {003}road"},
  };
  for (const auto& c : cases) {
    m.CursorLat = c.cursor_lat, m.CursorLon = c.cursor_lon;
    std::string record = Rec("AREA1", " +", "221200z", "3900.00N\\07700.00Wl", "old area text");
    tp->core.CurStation = 1;
    Answers(c.answers);
    EXPECT_EQ(EditObject(tp.program(), record), "Y");
    EXPECT_EQ(RTrim(Mid(record, 38)), c.columns_38_on);
  }
}

TEST_F(ObjectsTest, DfObjectsCarryTheirBearing) {
  std::string record = Rec("FOX", " +", "221200z", "3900.00N\\07700.00W\\", "hidden");
  tp->core.CurStation = 1;
  // Symbol, course, speed, bearing, quality key, comment, time, confirmation.
  Answers({"#", "", "", "90", "#7", "fox hunt", "", "#Y"});
  EXPECT_EQ(EditObject(tp.program(), record), "Y");
  EXPECT_EQ(RTrim(Mid(record, 45)), "/090/947/fox hunt");
}

TEST_F(ObjectsTest, QuickObjectsUplinkAndKill) {
  auto& s = tp->core;
  QuickObject(tp.program(), '*');
  s.Stations[0] = Rec("W3XYZ-12", " @", "221200z", "3858.80N/07629.40W>", "090/025/mobile");
  QuickObject(tp.program(), '+');
  ASSERT_EQ(s.StationCount, 2);
  EXPECT_EQ(Mid(s.Stations[1], 1, 11), "ALL1      *");
  EXPECT_EQ(RTrim(Mid(s.Stations[2], 1)), "XYZ2      +221200z3858.80N/07629.40W>090/000/mobile");

  // UPlink makes a local marker an own object sent soon, and back.
  s.StationNextTx[1] = 0;
  tp->config.ObjectsUp = core::kOn;
  UplinkToggle(tp.program(), 1);
  EXPECT_EQ(Mid(s.Stations[1], 11, 1), "+");
  EXPECT_EQ(s.StationTxCount[1], 8);
  EXPECT_EQ(s.StationNextTx[1], static_cast<float>(tp.platform().Seconds()));
  UplinkToggle(tp.program(), 1);
  EXPECT_EQ(Mid(s.Stations[1], 11, 1), "*");
  UplinkToggle(tp.program(), 0);
  EXPECT_EQ(Mid(s.Stations[0], 11, 1), "@");

  // Killed for everyone: it stays, to send the kill.
  tp.Type("Y\r");
  core::KillStation(tp.program(), 2);
  EXPECT_EQ(Mid(s.Stations[2], 11, 1), "_");
}

class TrackTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    auto& m = tp->maps;
    auto& slot = m.Slots[0];
    slot.SlotLat = 39, slot.SlotLon = 77, slot.SlotScale = 1000;
    // One road: east along y 100, then south down x 200; then a pen-up and another road.
    const int16_t points[][2] = {{0, 4},     {100, 100}, {200, 100}, {200, 300},
                                 {200, 600}, {0, 4},     {900, 900}, {950, 900}};
    slot.SlotPointCount = 8;
    for (int i = 0; i < 8; ++i)
      slot.PointX[i + 1] = points[i][0], slot.PointY[i + 1] = points[i][1];
    m.TrackMapSlot = 0;
    tp->core.ZuluStamp = "221210z";
  }
};

TEST_F(TrackTest, MovingObjectsRunAlongTheirTrack) {
  auto& s = tp->core;
  struct Case {
    const char* position;
    const char* speed;
    int skip;
    const char* moved;  // columns 19-44
    int leg;
  } cases[] = {
      // 6 knots for 10 minutes: one mile, 16.7 units, east.
      {"3854.00N/07651.00W", "006", 0, "3854.00N/07650.00W>090/006", 2},
      // 60 knots passes the corner: the object waits there, on the next leg.
      {"3854.00N/07651.00W", "060", 0, "3854.00N/07648.00W>090/060", 3},
      {"3851.00N/07648.00W", "006", 0, "3850.00N/07648.00W>180/006", 3},
      // The corner is on two legs; skip the first.
      {"3854.00N/07648.00W", "006", 1, "3853.00N/07648.00W>180/006", 3},
      // The end of the road stops it.
      {"3827.00N/07648.00W", "060", 0, "3824.00N/07648.00W>180/000", 5},
  };
  for (const auto& c : cases) {
    std::string record = Rec("CAR", " >", "221200z", std::string(c.position) + ">",
                             std::string("000/") + c.speed + "/");
    s.StationLeg[1] = 0;
    AdvanceOnTrack(tp.program(), record, 1, c.skip);
    EXPECT_EQ(Mid(record, 19, 26), c.moved) << c.position << " " << c.speed;
    EXPECT_EQ(Mid(record, 12, 7), "221210z");
    EXPECT_EQ(s.StationLeg[1], c.leg) << c.position << " " << c.speed;
  }
  // Off every road it stays, with a tone.
  std::string lost = Rec("CAR", " >", "221200z", "3800.00N/07600.00W>", "000/006/");
  std::string before = lost;
  AdvanceOnTrack(tp.program(), lost, 1, 0);
  EXPECT_EQ(lost, before);
  EXPECT_TRUE(Toned(1000));
}

TEST_F(TrackTest, FollowAndCommitWithFollowPutTheObjectOnTheTrack) {
  auto& s = tp->core;
  int slot = Add(Rec("CAR", " *", "221200z", "3854.00N/07651.00W>", "000/006/"));
  FollowTrack(tp.program(), slot);
  EXPECT_EQ(Mid(s.Stations[1], 11, 1), ">");
  EXPECT_EQ(Mid(s.Stations[1], 19, 18), "3854.00N/07650.00W");

  // Confirmed with "F": the segment question, then the first leg found is skipped.
  s.CurStation = slot;
  s.CurRecord = Rec("CAR", "%+", "221200z", "3854.00N/07648.00W>", "000/006/");
  tp.Type("2");
  CommitObject(tp.program(), "F");
  EXPECT_EQ(Mid(s.Stations[1], 11, 30), ">221210z3853.00N/07648.00W>180");
  EXPECT_EQ(s.StationTxCount[1], 5);
  EXPECT_EQ(s.HookedStation, slot);
}

}  // namespace
}  // namespace objects
