// Queries from other stations move the own beacons' due times forward; remote commands.

#include "decode_fixture.h"
#include "support/cases.h"

namespace vorntest {
namespace {

// Feeds queries and remote commands and checks what they do to the station's own transmissions.
// Most queries send nothing themselves: they set due times, which the tests compare with the
// clock, and a time of 0 means nothing is scheduled. The exact comparisons rely on the clock
// standing still while a line is fed. A second fixture opens a fake serial port for the replies
// and relays that do go out at once. Settings and table rows that influence an answer must be in
// place before the query is fed.
class QueryTest : public DecodeTest {
 protected:
  double Now() { return p.platform.Seconds(); }
  double Position() { return p.radio.NextPositionTime; }
  double Status() { return p.radio.NextStatusTime; }
  // The counter is kept as a character, the count plus 32, so one query reads as "!" (33). The
  // cast to unsigned keeps codes above 127 from turning negative where char is signed.
  int QueriesThisHour() {
    return static_cast<unsigned char>(p.core.StationHourly[core::kQuerySlot][0]) - 32;
  }
};

// Without an area the wait is random, 5 to 64 seconds, so position is checked against a range
// while status must follow exactly 4 seconds later. The query is counted but does not enter the
// heard list.
TEST_F(QueryTest, GeneralQueryWithoutAreaSchedulesPositionAndStatus) {
  Feed("W1ABC>APVORN:?VORN?");
  double now = Now();
  EXPECT_GE(Position(), now + 5);
  EXPECT_LE(Position(), now + 64);
  EXPECT_DOUBLE_EQ(Status(), Position() + 4);
  EXPECT_EQ(QueriesThisHour(), 1);
  EXPECT_EQ(p.core.HeardCount, 0);
}

TEST_F(QueryTest, GeneralQueryInLowerCaseIsAnswered) {
  Feed("W1ABC>APVORN:?vorn?");
  EXPECT_GT(Position(), 0);
}

struct AreaCase {
  const char* name;
  std::string query;
  bool hf;
  double exact_delay;  // 0: anything from 5 to 64 s; -1: nothing scheduled
};

// An area is latitude, longitude and radius, with west negative, and the longitude is filled to
// seven characters: "-76.49 " beside "-104.99". A centre at 45.00 lies about 6 degrees, or some
// 360 nautical miles, north of 38.98, far beyond its radius of 64.
const AreaCase kAreaCases[] = {
    {"small area around the own station, no spread", "?VORN? 38.98,-76.49 , 5", false, 5},
    {"larger area on VHF spreads the answer", "?VORN? 38.98,-76.49 , 50", false, 0},
    {"on HF below 64 miles no spread and twice the delay", "?VORN? 38.98,-76.49 , 50", true, 10},
    {"centre too far north", "?VORN? 45.00,-76.49 , 64", false, -1},
    {"centre too far west", "?VORN? 38.98,-104.99, 64", false, -1},
};

class AreaQueries : public QueryTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(AreaQueries, Schedule) {
  const auto& c = GetParam();
  // Has to be set before the query is fed, because the due times are computed while the line is
  // decoded.
  p.core.BandFactor = c.hf ? 2 : 1;
  Feed("W1ABC>APVORN:" + c.query);
  double now = Now();
  if (c.exact_delay < 0) {
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(Status(), 0);
  } else if (c.exact_delay == 0) {
    EXPECT_GE(Position(), now + 5);
    EXPECT_LE(Position(), now + 64);
  } else {
    EXPECT_DOUBLE_EQ(Position(), now + c.exact_delay);
    // The 4 seconds between position and status are not doubled on HF: with a position delay of 10
    // the status is due at 14.
    EXPECT_DOUBLE_EQ(Status(), now + c.exact_delay + 4);
  }
}

INSTANTIATE_TEST_SUITE_P(Queries, AreaQueries, ::testing::ValuesIn(kAreaCases),
                         vorntest::CaseName{});

// The kind character decides: the two "+" rows are rescheduled, the "!" row between them keeps 0.
// The first object is due after 5 + 4 = 9 seconds and the next at 11, so the skipped row uses up
// no time step.
TEST_F(QueryTest, OwnObjectsGoOutTwoSecondsApart) {
  p.core.Stations[1] = R("OBJ1      +221200z3859.00N/07630.00W/");
  p.core.Stations[2] = R("W1XYZ     !221200z3859.00N/07630.00W/");
  p.core.Stations[3] = R("OBJ2      +221200z3859.00N/07630.00W/");
  p.core.StationCount = 3;
  double now = Now();
  // Due times far in the future, so that the query has something to bring forward.
  p.core.StationNextTx[1] = static_cast<float>(now + 1000);
  p.core.StationNextTx[3] = static_cast<float>(now + 2000);
  Feed("W1XYZ>APVORN:?VORN? 38.98,-76.49 , 5");
  EXPECT_FLOAT_EQ(p.core.StationNextTx[1], static_cast<float>(now + 9));
  EXPECT_FLOAT_EQ(p.core.StationNextTx[2], 0);
  EXPECT_FLOAT_EQ(p.core.StationNextTx[3], static_cast<float>(now + 11));
}

// A message due in 1000 seconds is pulled to 10 seconds from now, one due in 2 seconds stays put:
// a query may hasten a message but must not delay it.
TEST_F(QueryTest, OwnMessagesAreBroughtForward) {
  Feed("W1XYZ>APVORN:>known first");
  double now = Now();
  p.config.OutCount = 2;
  p.config.NextMsgTime[1] = now + 1000;
  p.config.NextMsgTime[2] = now + 2;
  Feed("W1XYZ>APVORN:?VORN? 38.98,-76.49 , 5");
  EXPECT_DOUBLE_EQ(p.config.NextMsgTime[1], now + 9 + 1);
  EXPECT_DOUBLE_EQ(p.config.NextMsgTime[2], now + 2);
}

struct DirectedCase {
  const char* name;
  std::string message;
  double position_delay;  // 0: not scheduled
  double status_delay;
};

// The addressee fills nine characters before the second colon. Status alone is due after 9
// seconds, not 5, the same as when position goes with it. A trailing message number does not
// disturb the match, and a differing SSID still counts as the own call.
const DirectedCase kDirectedCases[] = {
    {"position", ":N0CALL   :?VORNP", 5, 0},
    {"status", ":N0CALL   :?VORNS", 0, 9},
    {"everything", ":N0CALL   :?VORN?", 5, 9},
    {"with a message number", ":N0CALL   :?VORNP{12", 5, 0},
    {"to another station", ":W1XYZ    :?VORNP", 0, 0},
    {"to another SSID of the own call", ":N0CALL-9 :?VORNP", 5, 0},
};

class DirectedQueries : public QueryTest, public ::testing::WithParamInterface<DirectedCase> {};

TEST_P(DirectedQueries, Schedule) {
  const auto& c = GetParam();
  Feed("W1ABC>APVORN:" + c.message);
  double now = Now();
  // An unscheduled time stays at plain 0, so the expected value must not be now + 0.
  EXPECT_DOUBLE_EQ(Position(), c.position_delay == 0 ? 0 : now + c.position_delay);
  EXPECT_DOUBLE_EQ(Status(), c.status_delay == 0 ? 0 : now + c.status_delay);
}

INSTANTIATE_TEST_SUITE_P(Queries, DirectedQueries, ::testing::ValuesIn(kDirectedCases),
                         vorntest::CaseName{});

TEST_F(QueryTest, WeatherQueryIsAnsweredOnlyByAWeatherStation) {
  Feed("W1ABC>APVORN:?WX?");
  EXPECT_EQ(Position(), 0);
  EXPECT_FALSE(Heard("W1ABC").empty());  // decoded on as a beacon
  // Slot 0 is the own station, and the symbol "_" makes it a weather station. From here the
  // upper-case query is answered within 30 seconds, whereas "?wx?" is not, unlike "?vorn?".
  core::SetMid(p.core.Stations[0], core::rec::kSymCode, "_");
  Feed("W1ABC>APVORN:?wx?");
  EXPECT_EQ(Position(), 0);
  Feed("W1ABC>APVORN:?WX?");
  EXPECT_GE(Position(), Now());
  EXPECT_LE(Position(), Now() + 30);
}

// The command: "VORNM>" after any first character, the hour at 19-20, two check numbers at
// 12-14 and 25-27 whose product is the net's constant, and the day at 32-33.
std::string NetMinimize(const std::string& hour, const std::string& a, const std::string& b,
                        const std::string& day) {
  // Positions count from 1. The dots are filler for the places the command does not use, and the
  // leading "N" is the free first character.
  std::string info(36, '.');
  core::SetMid(info, 1, "NVORNM>");
  core::SetMid(info, 12, a);
  core::SetMid(info, 19, hour);
  core::SetMid(info, 25, b);
  core::SetMid(info, 32, day);
  return "W1ABC>APVORN:" + info;
}

TEST_F(QueryTest, NetMinimizeSwitchesTransmissionOff) {
  Feed(NetMinimize("12", "123", "456", "22"));
  EXPECT_EQ(p.core.XmtEnabled, core::kOff);
  EXPECT_DOUBLE_EQ(p.core.NetMinimizedTime, Now());
  EXPECT_EQ(p.core.HeardCount, 0);
}

// Each line breaks one condition and keeps the others: the product (123 x 457 instead of 123 x
// 456), the hour, then the day. None may switch transmission off, and the text ends up in the
// heard list.
TEST_F(QueryTest, NetMinimizeFailingItsChecksIsDecodedOn) {
  Feed(NetMinimize("12", "123", "457", "22"));
  Feed(NetMinimize("13", "123", "456", "22"));
  Feed(NetMinimize("12", "123", "456", "23"));
  EXPECT_EQ(p.core.XmtEnabled, core::kOn);
  EXPECT_EQ(p.core.NetMinimizedTime, 0);
  EXPECT_FALSE(Heard("W1ABC").empty());
}

TEST_F(QueryTest, NetCheckConstantIsASetting) {
  // Set before the command is fed; 111 x 222 = 24642 then passes as the product.
  p.decode.NetCheckConstant = 111.0 * 222.0;
  Feed(NetMinimize("12", "111", "222", "22"));
  EXPECT_EQ(p.core.XmtEnabled, core::kOff);
}

}  // namespace
}  // namespace vorntest

namespace vorntest {
namespace {

// Replies that go at once leave through the TNC port.
class ReplyTest : public DecodeTest {
 protected:
  // The member initialiser of com1 runs before this body, so the fake port is requested before it
  // is opened by name.
  ReplyTest() {
    std::string error;
    p.radio.TncDevice = p.platform.OpenSerial("COM1", 4800, error);
  }
  // Hands over what was written since the last call and empties the buffer. Tests also call it for
  // that effect alone, to drop output from their preparatory lines.
  std::string Sent() {
    std::string sent = com1->written;
    com1->written.clear();
    return sent;
  }
  std::shared_ptr<FakePort::Shared> com1 = t.FakeCom("COM1");
};

// W2XYZ is left out because DIGI1 carries the asterisk of a used digipeater. W3DEF names a
// digipeater without one, so it was heard direct.
TEST_F(ReplyTest, DirectQueryListsTheStationsHeardDirect) {
  Feed({"W1ABC>APVORN:>direct", "W2XYZ>APVORN,DIGI1*:>repeated", "W3DEF>APVORN,WIDE1-1:>direct too"});
  Sent();
  Feed("W9QRY>APVORN::N0CALL   :?VORND");
  EXPECT_EQ(Sent(), "W9QRY    :Dir= W1ABC W3DEF\r");
}

// The argument matches as a beginning, so W1ABC also finds W1ABC-9 but not K2XYZ. Each match gives
// two packets, the position without its time and then the hourly counts, whose heading reads W1ABC
// for both.
TEST_F(ReplyTest, HeardQueryReportsEveryMatchingStation) {
  Feed({"W1ABC>APVORN:!3859.12N/07629.45W>x", "W1ABC-9>APVORN:!3859.00N/07629.00W>y", "K2XYZ>APVORN:>z"});
  Sent();
  Feed("W9QRY>APVORN::N0CALL   :?VORNH W1ABC");
  const std::string hours = " 1  .  .  .  .  .  .  .  .  .  .  .";
  EXPECT_EQ(Sent(),
            "W1ABC    *3859.12N/07629.45W>x\r"
            "W9QRY    :Hrd W1ABC " +
                hours +
                "\r"
                "W1ABC-9  *3859.00N/07629.00W>y\r"
                "W9QRY    :Hrd W1ABC " +
                hours + "\r");
}

TEST_F(ReplyTest, HeardQueryWithoutArgumentMatchesEveryStation) {
  Feed("W1ABC>APVORN:>one");
  Feed("K2XYZ>APVORN:>two");
  Sent();
  Feed("W9QRY>APVORN::N0CALL   :?VORNH");
  std::string sent = Sent();
  int packets = static_cast<int>(std::count(sent.begin(), sent.end(), '\r'));
  EXPECT_EQ(packets, 2 * p.core.StationCount);
  EXPECT_EQ(p.core.StationCount, 3);  // the asking station is in the table too
}

// The same query is sent twice: the first finds no stored path and gets an empty answer, the
// second gets the header of the first.
TEST_F(ReplyTest, TraceQueryAnswersWithTheStoredPath) {
  Feed("W9QRY>APVORN,DIGI1*::N0CALL   :?VORNT");
  EXPECT_EQ(Sent(), ":W9QRY    :PATH=\r");
  Feed("W9QRY>APVORN,DIGI1*::N0CALL   :?VORNT");
  EXPECT_EQ(Sent(), ":W9QRY    :PATH=  W9QRY>APVORN,DIGI1*::\r");
}

// A packet addressed to AIR goes out again behind "}" with ZIP as destination, and is decoded
// locally as well.
TEST_F(ReplyTest, NetworkMasterRelaysAirTraffic) {
  p.config.NetMode = 1;
  Feed("W1ABC>AIR:!3859.12N/07629.45W>x");
  EXPECT_EQ(Sent(), "}W1ABC>ZIP:!3859.12N/07629.45W>x\r");
  EXPECT_EQ(Record("W1ABC"), R("W1ABC     !221200z3859.12N/07629.45W>x"));
}

TEST_F(ReplyTest, QueriesSendNothingAtOnceOtherwise) {
  Feed("W1ABC>APVORN:?VORN?");
  Feed("W1ABC>APVORN::N0CALL   :?VORNP");
  EXPECT_EQ(Sent(), "");
}

}  // namespace
}  // namespace vorntest
