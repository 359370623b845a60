// Digipeater paths and queries: choosing and programming the path, the saved-path menu, the
// TNC's read-back, and the query texts.

#include "radio/paths.h"

#include <gtest/gtest.h>

#include "config/config_file.h"
#include "core/text.h"
#include "platform/serial/devices.h"
#include "platform/serial/sim_tnc.h"
#include "radio/queries.h"
#include "radio/scheduler.h"
#include "radio/tnc.h"
#include "support/test_program.h"

namespace {

using vorntest::FakePort;
using vorntest::TestProgram;

// Gives each test a program whose TNC is a fake COM1. What the program sends collects in
// com1->written, so a test clears it before a step whose output it checks.
class PathsTest : public ::testing::Test {
 protected:
  PathsTest() {
    config::SetDefaults(p());  // the shipped saved paths
    p().core.Stations[0] = core::PadTo("N0CALL   *@221200z3858.80N/07629.40W-", 80);
    p().config.TncEnabled = core::kOn;
    p().config.TncBaud = "9600";
    p().config.DigiPath = " VIA RELAY";
    std::string error;
    r().TncDevice = p().platform.OpenSerial("COM1", 9600, error);
    // The same value as DigiPath, so the TNC counts as already set to the main path and choosing
    // that path needs no programming.
    r().TncPath = " VIA RELAY";
  }
  Program& p() { return t.program(); }
  radio::State& r() { return t->radio; }
  config::State& config() { return t->config; }
  double Now() { return p().platform.Seconds(); }
  // Answers every prompt of a menu in turn.
  void Answer(const std::vector<std::string>& lines) {
    // The lines are typed before the menu is entered, so they must follow the order of its
    // prompts; an empty string is a bare Enter.
    for (const auto& line : lines) t.Type(line + "\r");
  }

  TestProgram t;
  // Declared after t because its initialiser calls t.FakeCom; both are ready before the
  // constructor body opens COM1.
  std::shared_ptr<FakePort::Shared> com1 = t.FakeCom("COM1");
};

TEST(PathDecisions, TheTncsAnswer) {
  struct Case {
    const char* line;
    const char* path;
  } cases[] = {
      {"UNPROTO VORR30 VIA WIDE", " VIA WIDE"},
      {"unproto vorr30 via wide,relay", " via wide,relay"},
      {"UNPROTO VORR30", ""},
      {"UN VIA WIDE", ""},                       // "VIA" before the place it belongs
      {"UNPROTO VORR30-LONGNAME VIA WIDE", ""},  // and after it
      {"", ""},
  };
  // The path keeps its leading blank and its case, the same form DigiPath has.
  for (const auto& c : cases) EXPECT_EQ(radio::PathFromTncReply(c.line), c.path) << c.line;
}

TEST(PathDecisions, WhereASavedPathGoes) {
  std::array<std::string, 13> table{};
  // Entry 0 stays empty. The remainder keeps each name at two characters, so entry 10 is X0 and
  // entry 11 is X1 again.
  for (int i = 1; i <= 12; ++i) table[static_cast<size_t>(i)] = "X" + std::to_string(i % 10);
  table[3] = "W3 VIA WIDE3-3";
  table[5] = "*";
  table[8] = "*";
  // A matching name wins over the free entries 5 and 8, although the path behind it differs.
  EXPECT_EQ(radio::SaveSlot(table, "W3 VIA WIDE3-2"), 3);  // the same name
  EXPECT_EQ(radio::SaveSlot(table, "NW VIA WIDE"), 8);     // the last free entry
  table[5] = table[8] = "F1";
  // With no match and no free entry the last one, 12, is given up for the new path.
  EXPECT_EQ(radio::SaveSlot(table, "NW VIA WIDE"), 12);  // none free
  EXPECT_EQ(radio::PathsPrompt(table).substr(0, 32), "Enter/List/Save/Del/Alt, X1, X2,");
}

TEST_F(PathsTest, AlternatesAreDrawnIndependentlyAndTheTncChangedOnlyWhenItMust) {
  config().AltPathNames[1] = "W1", config().AltPathPercent[1] = 20;
  config().AltPathNames[2] = "WW", config().AltPathPercent[2] = 30;
  // A fixed seed gives the same draws on each run, so the shares checked below cannot fail by
  // chance on one run and pass on another.
  p().platform.Reseed(12345);
  int main_path = 0, w1 = 0, ww = 0;
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) {
    // A copy, because SelectPath may overwrite TncPath; now_in below is a reference to the live
    // value.
    std::string before = r().TncPath;
    com1->written.clear();
    radio::SelectPath(p(), 1);
    const std::string& now_in = r().TncPath;
    main_path += now_in == " VIA RELAY";
    w1 += now_in == " VIA WIDE";
    ww += now_in == " VIA WIDE,WIDE";
    // An unchanged path alone does not end the check: if bytes were written all the same, they
    // must still program the path now in force.
    if (now_in == before && com1->written.empty()) continue;
    // Programmed only for a path that differs, and it ends with the one that stays.
    EXPECT_NE(com1->written.find("\x03"), std::string::npos);
    EXPECT_NE(com1->written.rfind("UN VORR30" + now_in + "\r"), std::string::npos);
  }
  const double n = draws;
  // Each draw must land on one of the three paths; any other path would leave the sum short of
  // 4000.
  EXPECT_EQ(main_path + w1 + ww, draws);
  // WW last wins whenever it is drawn (0.3); W1 alone 0.2 x 0.7; the main path 0.8 x 0.7.
  EXPECT_NEAR(ww / n, 0.30, 0.03);
  // The tolerance of 0.03 is about four standard errors for 4000 draws.
  EXPECT_NEAR(w1 / n, 0.14, 0.03);
  EXPECT_NEAR(main_path / n, 0.56, 0.03);
}

TEST_F(PathsTest, APathChangeWaitsFiveSecondsAfterTheLastTransmission) {
  // Two of the five seconds have already passed, so about 5 - 2 = 3 remain to be waited.
  r().LastTxTime = Now() - 2;
  double start = p().platform.Elapsed();
  int index = 0;
  radio::LookupPath(p(), "WW", index);
  // A name that is found leaves 100 in index; an unknown one, as ZZ below, leaves 13, one past the
  // twelve entries, and the path stays as it was.
  EXPECT_EQ(index, 100);
  double waited = p().platform.Elapsed() - start;
  EXPECT_GE(waited, 3);
  EXPECT_LT(waited, 4);
  EXPECT_EQ(r().TncPath, " VIA WIDE,WIDE");
  // The order matters: \x03 brings the TNC to command mode before UN, and conv must follow so that
  // later text is sent as packets and not taken as commands.
  EXPECT_EQ(com1->written.substr(0, 25), "\x03UN VORR30 VIA WIDE,WIDE\r");
  EXPECT_NE(com1->written.find("conv\r"), std::string::npos);

  // The same path again: nothing is written.
  com1->written.clear();
  radio::LookupPath(p(), "WW", index);
  EXPECT_EQ(com1->written, "");
  radio::LookupPath(p(), "ZZ", index);
  EXPECT_EQ(index, 13);
  EXPECT_EQ(r().TncPath, " VIA WIDE,WIDE");
}

TEST_F(PathsTest, TheMenuSavesDeletesAndSetsAlternates) {
  auto& c = config();
  Answer({"S", "W3 VIA WIDE3-2"});
  radio::PathsMenu(p());
  EXPECT_EQ(core::RTrim(c.PathTable[11]), "W3 VIA WIDE3-2");  // replaced the shipped W3
  EXPECT_EQ(p().core.CurPage, "DigiP");

  Answer({"D", "W3"});
  radio::PathsMenu(p());
  // Deleting leaves the star that SaveSlot treats as a free entry, so the place can be filled
  // again.
  EXPECT_EQ(core::RTrim(c.PathTable[11]), "*");

  // A share above half is cut to half; an empty name ends the list.
  Answer({"A", "W1", "80", "WW", "25", ""});
  radio::PathsMenu(p());
  EXPECT_EQ(c.AltPathNames[1], "W1");
  EXPECT_EQ(c.AltPathPercent[1], 50);
  EXPECT_EQ(c.AltPathNames[2], "WW");
  EXPECT_EQ(c.AltPathPercent[2], 25);
  EXPECT_EQ(c.AltPathNames[3], "");
  EXPECT_EQ(t.RowText(9).substr(0, 18), "NO VIA NONE       ");
  // The name and path take 11 characters and the blanks 53, so the share stands right-aligned in a
  // field of three from column 65.
  EXPECT_EQ(core::RTrim(t.RowText(13)), "W1 VIA WIDE" + std::string(53, ' ') + " 50");

  // A saved name becomes the main path.
  r().LastTxTime = Now() - 10;
  Answer({"WW"});
  radio::PathsMenu(p());
  EXPECT_EQ(c.DigiPath, " VIA WIDE,WIDE");
  // Entry 0 holds the name of the main path; the alternates start at entry 1.
  EXPECT_EQ(c.AltPathNames[0], "WW");
  Answer({"QQ"});
  radio::PathsMenu(p());
  EXPECT_EQ(c.DigiPath, " VIA WIDE,WIDE");
  EXPECT_NE(t.RowText(23, {.frame_colour = 14}).find("NO Digipath saved under that name."),
            std::string::npos);
}

TEST(ChangePath, NoneProgramsNoDigipeatersAndTheReadBackEmptiesThePath) {
  TestProgram t;
  Program& p = t.program();
  // Only a view of the port: the opener hands ownership to the program, so the pointer is good as
  // long as the program keeps the port open.
  platform::SimTnc* sim = nullptr;
  p.platform.SetPortOpener([&](const std::string&, int baud) -> std::unique_ptr<core::SerialPort> {
    std::string error;
    auto port = platform::OpenDevice(t.platform(), "sim", baud, error);
    // The cast gives null if the opened device is not a SimTnc, and the assertion after OpenPorts
    // then ends the test before sim is used.
    sim = dynamic_cast<platform::SimTnc*>(port.get());
    return port;
  });
  p.core.Stations[0] = core::PadTo("N0CALL   *@221200z3858.80N/07629.40W-", 80);
  p.config.TncEnabled = core::kOn;
  p.config.TncPort = "COM1:";
  p.config.TncBaud = "9600";
  radio::OpenPorts(p);
  ASSERT_TRUE(sim);
  // Typed without VIA; ChangePath puts it in front, both in the TNC and in DigiPath.
  t.Type("WIDE2-2,RELAY\r");
  radio::ChangePath(p);
  EXPECT_EQ(sim->Setting("UNPROTO"), "VORR30 VIA WIDE2-2,RELAY");
  EXPECT_EQ(p.config.DigiPath, " VIA WIDE2-2,RELAY");
  EXPECT_TRUE(sim->Converse());
  t.Type("NONE\r");
  radio::ChangePath(p);
  // NONE is not stored as a digipeater name. The setting has no VIA, which PathFromTncReply turns
  // into an empty path.
  EXPECT_EQ(sim->Setting("UNPROTO"), "VORR30");
  EXPECT_EQ(p.config.DigiPath, "");
  EXPECT_TRUE(sim->Converse());
}

TEST_F(PathsTest, BandChangesFollowThePathRules) {
  auto& c = config();
  c.DigiPath = " VIA RELAY,WIDE";
  radio::ChangeBand(p(), true);
  EXPECT_EQ(c.HfMode, core::kOn);
  EXPECT_EQ(c.DigiPath, "");
  EXPECT_NE(com1->written.find("MAX 1\r"), std::string::npos);  // set up again for HF
  // Leaving HF does not bring back the earlier RELAY,WIDE; the path becomes RELAY alone.
  radio::ChangeBand(p(), false);
  EXPECT_EQ(c.DigiPath, " VIA RELAY");
  c.DigiPath = " VIA WIDE";
  // Drops the bytes of the two changes above, which would make the check for silence fail.
  com1->written.clear();
  radio::ChangeBand(p(), true);
  EXPECT_EQ(c.DigiPath, " VIA WIDE");
  EXPECT_EQ(com1->written, "");  // nothing for the TNC to know
}

// --- queries --------------------------------------------------------------------------------

TEST(QueryDecisions, CallOrRadius) {
  struct Case {
    const char* answer;
    bool call;
  } cases[] = {
      {"N0CALL", true}, {"W1AW", true}, {"9A1AA", true}, {"05", true},
      {"100", false},   {"64", false},  {"5", false},    {"", false},
  };
  // Digits alone do not make a radius: 05 is taken as a call, but 5, 64 and 100 are not. An empty
  // answer is no call either.
  for (const auto& c : cases) EXPECT_EQ(radio::QueryIsCall(c.answer), c.call) << c.answer;
}

TEST(QueryDecisions, Texts) {
  // Longitude is positive to the west inside the program and negative in the packet. Decimals are
  // cut, not rounded: 39.7392 gives 39.73.
  EXPECT_EQ(radio::GeneralQuery(39.7392, 104.9903, 64), "?VORN? 39.73,-104.99, 64");
  EXPECT_EQ(radio::GeneralQuery(-33.5, -151.25, 4096), "?VORN?-33.5, 151.25, 4096");
  // The call is filled with blanks to nine characters between the colons: N0CALL gets three, w1aw
  // five. Its case is kept.
  EXPECT_EQ(radio::DirectedQuery("N0CALL", "P"), ":N0CALL   :?VORNP");
  EXPECT_EQ(radio::DirectedQuery("w1aw", "?"), ":w1aw     :?VORN?");
  EXPECT_EQ(radio::DirectedLetters("H", "k1abc-9"), "H K1ABC-9");
  for (const char* key : {"P", "M", "O", "S", "D", "T"})
    EXPECT_EQ(radio::DirectedLetters(key, ""), key);
  // A letter that is not accepted falls back to the plain question mark instead of giving an empty
  // query.
  EXPECT_EQ(radio::DirectedLetters("A", ""), "?");
  EXPECT_EQ(radio::DirectedLetters("Z", ""), "?");
}

TEST_F(PathsTest, QueriesWaitForTheNextScheduleDisplay) {
  p().maps.CursorLat = 39.7392f, p().maps.CursorLon = 104.9903f;
  t.Type("\r");
  radio::SendQuery(p());
  EXPECT_TRUE(r().DeferredPending);
  EXPECT_EQ(r().DeferredPacket, "?VORN? 39.73,-104.99, 64");
  EXPECT_EQ(core::Left(p().core.StationHourly[core::kQuerySlot], 1), "!");  // counted

  // There is room for one waiting packet: this query replaces the general one, which was never
  // sent.
  t.Type("w1aw\r");
  t.Keys({"P"});
  radio::SendQuery(p());
  EXPECT_EQ(r().DeferredPacket, ":w1aw     :?VORNP");
  t.Type("N0CALL\r");
  // H asks for one more call, so a second line is typed after the key; that call is sent in
  // capitals.
  t.Keys({"H"});
  t.Type("q3kent\r");
  radio::SendQuery(p());
  EXPECT_EQ(r().DeferredPacket, ":N0CALL   :?VORNH Q3KENT");

  // Through a gateway only directed queries go.
  r().DeferredPending = false;
  // GATE in the middle of the path is enough to hold back a general query. The flag was cleared
  // first, or the earlier query would still show as pending.
  r().TncPath = " VIA WIDE,GATE,WIDE";
  t.Type("100\r");
  radio::SendQuery(p());
  EXPECT_FALSE(r().DeferredPending);
  t.Type("W1AW\r");
  t.Keys({"S"});
  radio::SendQuery(p());
  EXPECT_TRUE(r().DeferredPending);
  // Showing the schedule is what transmits the waiting packet, and it clears the flag afterwards.
  radio::ShowSchedule(p());
  EXPECT_NE(com1->written.find(":W1AW     :?VORNS\r"), std::string::npos);
  EXPECT_FALSE(r().DeferredPending);
}

}  // namespace
