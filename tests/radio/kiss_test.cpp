#include "platform/serial/kiss.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/serial/kiss_tnc.h"
#include "support/test_program.h"

namespace platform {
namespace {

using namespace std::string_literals;

// The AX.25 address field of a call: six shifted characters and the SSID byte.
std::string Addr(const std::string& call6, uint8_t ssid_byte) {
  std::string out;
  for (char c : call6) out += static_cast<char>(static_cast<uint8_t>(c) << 1);
  return out + static_cast<char>(ssid_byte);
}

TEST(Kiss, FramesEscapeFendAndFesc) {
  EXPECT_EQ(kiss::Frame(0, "a\xC0z\xDB"),
            "\xC0\x00"
            "a\xDB\xDCz\xDB\xDD\xC0"s);
  EXPECT_EQ(kiss::Frame(1, "x"), "\xC0\x10x\xC0"s);  // the port in the high nibble
}

TEST(Kiss, UiFrameIsByteExact) {
  auto frame = kiss::UiFrame("N0CALL-15", "APVORN", {"Q1DIG", "WIDE2-1"}, "hi");
  ASSERT_TRUE(frame);
  std::string expected = Addr("APVORN", 0xE0)    // command: C set in the destination
                         + Addr("N0CALL", 0x7E)  // SSID 15, C clear
                         + Addr("Q1DIG ", 0x60)  // SSID 0, not repeated
                         + Addr("WIDE2 ", 0x63)  // SSID 1, the last address
                         + "\x03\xF0hi";
  EXPECT_EQ(*frame, expected);
  // With no digipeaters the source ends the address field.
  EXPECT_EQ(kiss::UiFrame("N0CALL", "APVORN", {}, "")->substr(7, 7), Addr("N0CALL", 0x61));
  for (const char* bad : {"TOOLONGCALL", "N0CALL-16", "N0-CALL", "", "N0CALL-"})
    EXPECT_FALSE(kiss::UiFrame(bad, "APVORN", {}, "x")) << bad;
  EXPECT_FALSE(kiss::UiFrame("N0CALL", "APVORN", std::vector<std::string>(9, "WIDE"), "x"));
}

TEST(Kiss, UiFramesBecomeMonitorLines) {
  std::string frame = Addr("APVORN", 0xE0) + Addr("Q1SRC ", 0x6E) + Addr("Q1DIG ", 0xE0) +
                      Addr("WIDE2 ", 0x63) + "\x03\xF0" + "hello\rthere";
  auto packet = kiss::ParseUi(frame);
  ASSERT_TRUE(packet);
  EXPECT_EQ(kiss::MonitorLine(*packet), "Q1SRC-7>APVORN,Q1DIG*,WIDE2-1:hello there");
  // A round trip keeps everything.
  auto back = kiss::UiFrame("Q1SRC-7", "APVORN", {"WIDE2-1"}, "\xC0\xDBinfo");
  ASSERT_TRUE(back);
  EXPECT_EQ(kiss::MonitorLine(*kiss::ParseUi(*back)), "Q1SRC-7>APVORN,WIDE2-1:\xC0\xDBinfo");
}

TEST(Kiss, OtherFramesAndBadAddressesAreNotPackets) {
  std::string head = Addr("APVORN", 0xE0) + Addr("Q1SRC ", 0x61);
  EXPECT_FALSE(kiss::ParseUi(head + "\x2F"));  // SABM: no UI frame
  EXPECT_FALSE(kiss::ParseUi(head + "\x03\xCF"
                                    "x"));  // UI, but another layer 3
  EXPECT_FALSE(kiss::ParseUi(Addr("AP VRN", 0xE0) + Addr("Q1SRC ", 0x61) + "\x03\xF0"));
  EXPECT_FALSE(kiss::ParseUi(Addr("apvorn", 0xE0) + Addr("Q1SRC ", 0x61) + "\x03\xF0"));
  EXPECT_FALSE(kiss::ParseUi(Addr("APVORN", 0xE0) + "\x03\xF0"));  // no end of address
  EXPECT_FALSE(kiss::ParseUi(""));
}

TEST(Kiss, DecoderTakesFramesSplitAnywhereAndCountsTheRest) {
  kiss::Decoder decoder;
  std::string frame = kiss::Frame(0,
                                  "ab\xC0"
                                  "c");
  auto first = decoder.Feed(frame.substr(0, 4));
  EXPECT_TRUE(first.empty());
  auto second = decoder.Feed(frame.substr(4));
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].payload,
            "ab\xC0"
            "c");
  // A TXDELAY command frame, a bad escape and back-to-back FENDs: nothing passed on.
  auto none = decoder.Feed(
      "\xC0\x01\x20\xC0\xC0\x00"
      "a\xDBx\xC0\xC0\xC0"s);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(decoder.Skipped(), 2);
  auto port = decoder.Feed(kiss::Frame(2, "zz"));
  ASSERT_EQ(port.size(), 1u);
  EXPECT_EQ(port[0].port, 2);
}

class KissTncTest : public ::testing::Test {
 protected:
  std::shared_ptr<vorntest::FakePort::Shared> link = std::make_shared<vorntest::FakePort::Shared>();
  KissTnc tnc{std::make_unique<vorntest::FakePort>(link)};
  std::string Drain() { return tnc.Read(tnc.BytesWaiting()); }
};

TEST_F(KissTncTest, CommandsAreKeptAndConverseLinesLeaveAsUiFrames) {
  tnc.Write("\x03");
  EXPECT_NE(Drain().find("cmd:"), std::string::npos);
  tnc.Write("MYCALL N0CALL-9\rUN APVORN VIA WIDE1-1,WIDE2-1\rMYA RELAY\rconv\r");
  Drain();
  EXPECT_EQ(tnc.Tnc().Setting("UNPROTO"), "APVORN VIA WIDE1-1,WIDE2-1");
  EXPECT_TRUE(link->written.empty()) << "commands never reach the modem";
  tnc.Write(">status text\r");
  EXPECT_EQ(link->written, kiss::Frame(0, *kiss::UiFrame("N0CALL-9", "APVORN",
                                                         {"WIDE1-1", "WIDE2-1"}, ">status text")));
  // The other port's selector before the text chooses port 1.
  link->written.clear();
  tnc.Write("~a>on the other port\r");
  EXPECT_EQ(link->written[1], '\x10');
}

TEST_F(KissTncTest, HeardFramesWaitForConverseAndJunkIsSkipped) {
  tnc.Write("\x03");
  Drain();
  link->input = kiss::Frame(0, *kiss::UiFrame("Q1SRC", "APVORN", {}, "!pos")) +
                kiss::Frame(0, "not ax25") + "\xC0\x00torn"s;
  EXPECT_EQ(Drain().find("Q1SRC"), std::string::npos) << "held in command mode";
  tnc.Write("conv\r");
  EXPECT_EQ(Drain(), "conv\r\nQ1SRC>APVORN:!pos\r");
  EXPECT_EQ(tnc.Skipped(), 1);
  link->input = "\xC0"s;  // the torn frame ends: damaged by nothing, but no AX.25 either
  Drain();
  EXPECT_EQ(tnc.Skipped(), 2);
}

}  // namespace
}  // namespace platform
