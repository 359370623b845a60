/*
 * Runs the network feeds over a fake link: the tests put server bytes into link->input, read the
 * feed like a serial port and compare link->written with what the server would get. Options are
 * parsed first and given to the FeedTnc, which holds its login until the program has set its call.
 * After that, server lines come out as monitor lines and typed text leaves as packets, unless the
 * pass code makes the feed receive-only. The gpsd port asks for NMEA and passes just the
 * sentences.
 */
#include "platform/serial/net_feeds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/test_program.h"

namespace platform {
namespace {

using vorntest::FakePort;

std::string Drain(core::SerialPort& port) { return port.Read(port.BytesWaiting()); }

TEST(FeedOptions, HostPassAndTheRestOfTheLineAsFilter) {
  FeedOptions o;
  std::string error;
  // The filter must come last: it takes the rest of the line, blanks included, so t/p is not read
  // as an option.
  ASSERT_TRUE(
      ParseFeedOptions("feeds.example:14580 pass=12345 filter=r/38.9/-76.5/50 t/p", o, error));
  EXPECT_EQ(o.host_port, "feeds.example:14580");
  EXPECT_EQ(o.pass, "12345");
  EXPECT_EQ(o.filter, "r/38.9/-76.5/50 t/p");
  FeedOptions plain;
  ASSERT_TRUE(ParseFeedOptions("localhost:14580", plain, error));
  EXPECT_EQ(plain.pass, "-1");
  EXPECT_FALSE(ParseFeedOptions("localhost:14580 secret=1", plain, error));
  EXPECT_FALSE(ParseFeedOptions("", plain, error));
}

class Feed : public ::testing::Test {
 protected:
  // Shared with the FakePort, so a test still reaches the bytes after the port has moved into the
  // feed.
  std::shared_ptr<FakePort::Shared> link = std::make_shared<FakePort::Shared>();
  std::unique_ptr<FeedTnc> Open(const std::string& options) {
    FeedOptions o;
    std::string error;
    EXPECT_TRUE(ParseFeedOptions(options, o, error)) << error;
    return std::make_unique<FeedTnc>(std::make_unique<FakePort>(link), o, "0.3.0");
  }
  // The program's start: its call, the path, converse mode.
  void Start(FeedTnc& feed) {
    feed.Write("\x03MYCALL N0CALL-9\rUN APVORN VIA WIDE2-1\rconv\r");
    Drain(feed);
  }
};

TEST_F(Feed, LogsInOnceWithTheOwnCallAndDropsComments) {
  auto feed = Open("localhost:14580 pass=12345 filter=r/38.9/-76.5/50");
  Drain(*feed);
  EXPECT_EQ(link->written, "") << "no login before the program set its call";
  Start(*feed);
  EXPECT_EQ(link->written, "user N0CALL-9 pass 12345 vers vorn 0.3.0 filter r/38.9/-76.5/50\r\n");
  link->input = "# test server 1.0\r\nQ1ABC>APVORN,TCPIP*,qAC,T2TEST:>status\r\n# logresp\r\n";
  EXPECT_EQ(Drain(*feed), "Q1ABC>APVORN,TCPIP*,qAC,T2TEST:>status\r");
  feed->Write(">own status\r");
  // Comparing everything after the first line end also shows that no second login followed.
  EXPECT_EQ(link->written.substr(link->written.find("\r\n") + 2),
            "N0CALL-9>APVORN,WIDE2-1:>own status\r\n");
}

TEST_F(Feed, ReceiveOnlyNeverTransmits) {
  for (const char* options : {"localhost:14580", "localhost:14580 pass=-1",
                              "localhost:14580 pass=99999", "localhost:14580 pass=12a"}) {
    link->written.clear();
    auto feed = Open(options);
    Start(*feed);
    EXPECT_TRUE(feed->ReceiveOnly()) << options;
    // The login goes out even here; the status line must add nothing to it.
    std::string login = link->written;
    feed->Write(">own status\r");
    EXPECT_EQ(link->written, login) << options;
    EXPECT_NE(Drain(*feed).find("receive only"), std::string::npos) << options;
  }
  EXPECT_EQ(Open("localhost:14580 pass=12345")->Describe().find("12345"), std::string::npos)
      << "the code is never shown";
}

TEST(Gpsd, AsksForNmeaAndPassesOnlySentences) {
  auto link = std::make_shared<FakePort::Shared>();
  GpsdPort gps(std::make_unique<FakePort>(link));
  Drain(gps);
  EXPECT_EQ(link->written, "?WATCH={\"enable\":true,\"nmea\":true};\n");
  // The last sentence has no line end yet, so it is held back until the next input completes it.
  link->input =
      "{\"class\":\"VERSION\",\"release\":\"3.22\"}\r\n"
      "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n"
      "{\"class\":\"TPV\"}\n$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
  EXPECT_EQ(Drain(gps), "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n");
  link->input = "\r\n";
  EXPECT_EQ(Drain(gps), "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
}

}  // namespace
}  // namespace platform
