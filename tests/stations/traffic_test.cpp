// The traffic log's page and its two map plots: lines between stations that exchanged
// messages, and discs over the areas of weather-service warnings not yet ended.

#include "stations/traffic.h"

#include <gtest/gtest.h>

#include "core/program.h"
#include "core/text.h"
#include "maps/projection.h"
#include "stations/station_fixture.h"

namespace stations {
namespace {

using core::RTrim;

// Adds to the shared station fixture a map with three area labels, whose positions are where the
// warning discs are looked for.
class TrafficTest : public StationFixture {
 protected:
  void SetUp() override {
    StationFixture::SetUp();
    auto& m = tp->maps;
    m.ViewLat = 39, m.ViewLon = 76.5, m.ViewRange = 64;
    m.CurSlot = 0;
    maps::MapSlot& slot = m.Slots[0];
    const struct {
      const char* text;
      float lat, lon;
    } labels[] = {
        {"MD_KENT", 39.2f, 76.1f}, {"MD_TALBOT", 38.75f, 76.1f}, {"VA_ACCOMACK", 38.8f, 76.9f}};
    // Labels are stored from index 1: the count is raised first and then used as the index.
    for (const auto& l : labels) {
      int i = ++slot.SlotLabelCount;
      slot.LabelText[static_cast<size_t>(i)] = core::PadTo(l.text, maps::kLabelWidth);
      slot.LabelLat[static_cast<size_t>(i)] = l.lat;
      slot.LabelLon[static_cast<size_t>(i)] = l.lon;
      slot.LabelRange[static_cast<size_t>(i)] = 4;
    }
    // Comes after the view is set, so that the positions ColourAt looks up are projected with this
    // view.
    maps::UpdateProjection(tp.program());
  }
  // The log is a ring over slots 1 to kTrafficCapacity, and TrafficIndex is the newest entry, 0
  // when empty. From 0 the next slot is 1; from the last slot it is 1 again, which overwrites the
  // oldest entry.
  void Log(const std::string& entry) {
    auto& t = tp->stations;
    t.TrafficIndex = t.TrafficIndex % kTrafficCapacity + 1;
    t.TrafficLines[static_cast<size_t>(t.TrafficIndex)] = core::PadTo(entry, 80);
  }
  int ColourAt(double lat, double lon) {
    return tp.screen().PixelAt(maps::ProjectX(tp.program(), lon),
                               maps::ProjectY(tp.program(), lat));
  }
  void Warnings() {
    // Cleared first, so that a disc from an earlier call cannot be taken for one drawn now.
    tp.screen().Clear(0);
    PlotWarnings(tp.program(), tp->maps.Slots[0].SlotLabelCount);
  }
};

TEST_F(TrafficTest, APageOfTheLogOldestFirst) {
  tp->core.ScreenRows = 43;
  Log("Q3ANN>Q3EAS:Yes, I will check in{12");
  Log("Q3EAS>Q3ANN:See you there");
  ShowTraffic(tp.program());
  EXPECT_EQ(tp->core.CurPage, "TRAF");
  // With the newest entry in slot 2, the oldest place is slot 3. Rows 1 to 38 show slots 3 to 40,
  // still unused and so just numbered, and then come slots 1 and 2.
  EXPECT_EQ(RTrim(tp.RowText(1)), " 3");
  EXPECT_EQ(RTrim(tp.RowText(38)), " 40");
  EXPECT_EQ(RTrim(tp.RowText(39)), "Q3ANN>Q3EAS:Yes, I will check in{12");
  EXPECT_EQ(RTrim(tp.RowText(40)), "Q3EAS>Q3ANN:See you there");
  // On 25 rows the newest entries stay in view.
  tp->core.ScreenRows = 25;
  ShowTraffic(tp.program());
  EXPECT_EQ(RTrim(tp.RowText(23)), "Q3EAS>Q3ANN:See you there");
}

TEST_F(TrafficTest, AWarningIsDrawnUntilItsEnd) {
  Log("Q3WX>S-WARN!211800z,TORNADO,MD_KENT{A1");
  // One minute before the stamped end the disc is drawn. At the end itself, 211800, it is gone.
  tp->core.LocalStamp = "211759";
  Warnings();
  EXPECT_EQ(ColourAt(39.2, 76.1), 4);
  EXPECT_EQ(ColourAt(38.75, 76.1), 0);
  tp->core.LocalStamp = "211800";
  Warnings();
  EXPECT_EQ(ColourAt(39.2, 76.1), 0);
}

// The character before the stamp sets the colour: "?" 6, "+" 2, "=" 1, and "!" 4 in the test
// above. An entry may list several areas, and MD_STATE marks both MD_ labels but not the VA_ one.
TEST_F(TrafficTest, TypesGiveTheColourAndAStateWarningMarksTheWholeState) {
  struct Case {
    const char* entry;
    int kent, talbot, accomack;
  } cases[] = {
      {"Q3WX>-WATCH?211800z,FLOOD,MD_STATE", 6, 6, 0},
      {"Q3WX>-ADVIS+211800z,WIND,VA_ACCOMACK,MD_TALBOT", 0, 2, 2},
      {"Q3WX>S-TEST=211800z,MD_KENT", 1, 0, 0},
      {"Q3ANN>Q3EAS:211800z,MD_KENT", 0, 0, 0},  // no type character
  };
  tp->core.LocalStamp = "211200";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    auto& t = tp->stations;
    // Emptying the slots and the index puts the entry of this case alone in slot 1.
    for (auto& line : t.TrafficLines) line.clear();
    t.TrafficIndex = 0;
    Log(c.entry);
    Warnings();
    EXPECT_EQ(ColourAt(39.2, 76.1), c.kent);
    EXPECT_EQ(ColourAt(38.75, 76.1), c.talbot);
    EXPECT_EQ(ColourAt(38.8, 76.9), c.accomack);
  }
}

// Both stations lie on 39.0 N, at 76.5 and 76 + 10/60 = 76.167 W, so the line is level and passes
// through 76.33, about halfway.
TEST_F(TrafficTest, TrafficLinesJoinKnownStationsAndALoneSenderGetsACircle) {
  Add(Rec("Q3ANN", " =", "221200z", "3900.00N/07630.00W-"));
  Add(Rec("Q3EAS", " =", "221200z", "3900.00N/07610.00W-"));
  Log("Q3ANN>Q3EAS:Yes, I will check in{12");
  tp.screen().Clear(0);
  EXPECT_EQ(TrafficPlot(tp.program()), 5);
  EXPECT_EQ(ColourAt(39.0, 76.33), 13);  // on the line between them
  tp.screen().Clear(0);
  // Replaces the entry in its slot. The addressee is not in the station table, so there is no
  // second end for a line.
  tp->stations.TrafficLines[1] = core::PadTo("Q3ANN>Q3NOBODY:Anyone?", 80);
  TrafficPlot(tp.program());
  EXPECT_EQ(ColourAt(39.0, 76.33), 0);
  const int x = maps::ProjectX(tp.program(), 76.5), y = maps::ProjectY(tp.program(), 39.0);
  // Looks 15 pixels to the right of the sender, on the circle around it.
  EXPECT_EQ(tp.screen().PixelAt(x + 15, y), 13);
}

}  // namespace
}  // namespace stations
