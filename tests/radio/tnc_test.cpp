// The TNC link on a fake port: set-up sequences, the command pause, line reading, the
// receive loop, re-programming, restoring at quit, and devices that fail.

#include "radio/tnc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/main_loop.h"
#include "core/files.h"
#include "core/text.h"
#include "support/test_program.h"

namespace {

using vorntest::FakePort;
using vorntest::TestProgram;

// The own station's record in fixed columns: call in 1 to 9, time from 12, position from 19,
// symbol in 37, comment from 38. RefreshTnc builds its beacon text from the position here, so
// moving a column changes the bytes expected there.
constexpr char kOwnRecord[] = "N0CALL   *@221200z3858.80N/07629.40W-Annapolis";

// Gives each test a fresh program set up for a TNC on COM1 at 4800 baud, with the port still
// closed. A test either calls Attach, which opens the port silently, or radio::OpenPorts, which
// also sends the set-up sequence; bytes sent end up in com1->written. On/off settings use -1 for
// on.
class TncTest : public ::testing::Test {
 protected:
  TncTest() {
    p().core.Stations[0] = core::PadTo(kOwnRecord, 80);
    p().core.ZuluStamp = "221200z";
    p().config.TncEnabled = -1;
    p().config.TncPort = "COM1:";
    p().config.TncBaud = "4800";
    // No beacon falls due while these tests run the main loop.
    r().NextStatusTime = r().NextPositionTime = 1e9;
  }
  Program& p() { return t.program(); }
  radio::State& r() { return t->radio; }
  core::State& s() { return t->core; }
  // Opens COM1 on the fake device without sending anything, as after start-up.
  void Attach() {
    std::string error;
    r().TncDevice = p().platform.OpenSerial("COM1", 4800, error);
    // Fatal assertions compile only in functions returning void, so this check can't move into the
    // constructor.
    ASSERT_TRUE(r().TncDevice);
  }
  std::string Written() { return com1->written; }
  double Elapsed() { return p().platform.Elapsed(); }

  // Must stay declared before com1, whose initialiser calls t.FakeCom. Both exist before the
  // constructor body runs, so the fake is in place before a test can open COM1.
  TestProgram t;
  std::shared_ptr<FakePort::Shared> com1 = t.FakeCom("COM1");
};

// --- the command pause -----------------------------------------------------------------------

TEST_F(TncTest, PauseScalesShortPausesBySpeedAndDoublesForPacComm) {
  // An asked 0.05 s is multiplied by 8 at 1200 baud, 4 at 2400 and 2 at 9600, and also sends a
  // carriage return. 0.01 s is stretched too (0.02 at 9600) but sends nothing, while 0.1 s at 1200
  // stays 0.1. Types 8 and 9 double the result: 0.05 * 8 * 2 = 0.8 for type 9 at 1200. An empty
  // baud counts as 1200.
  struct Case {
    const char* baud;
    int type;
    double asked, expected;
    bool carriage_return;
  };
  const Case cases[] = {
      {"1200", 0, 0.05, 0.4, true},   {"2400", 0, 0.05, 0.2, true}, {"9600", 0, 0.05, 0.1, true},
      {"300", 0, 0.05, 0.1, true},  // "300" sorts above "1200"
      {"", 0, 0.05, 0.4, true},       {"1200", 9, 0.05, 0.8, true}, {"9600", 8, 0.05, 0.2, true},
      {"9600", 0, 0.01, 0.02, false}, {"1200", 0, 0.1, 0.1, false}, {"1200", 8, 1.1, 2.2, false},
  };
  Attach();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.baud) + " type " + std::to_string(c.type) + " " +
                 std::to_string(c.asked));
    p().config.TncBaud = c.baud;
    p().config.TncType = c.type;
    com1->written.clear();
    double start = Elapsed();
    radio::TncPause(p(), c.asked);
    EXPECT_NEAR(Elapsed() - start, c.expected, 0.005);
    EXPECT_EQ(Written(), c.carriage_return ? "\r" : "");
  }
}

// Seconds() falls back to 0 at midnight. An end computed beforehand, 86399.95 + 0.1 = 86400.05, is
// a time of day that never comes, so the wait has to start afresh; Elapsed() runs on across the
// change and measures the real length.
TEST(TncPauseAtMidnight, APauseBegunJustBeforeMidnightStillLastsItsTime) {
  TestProgram t(true, {2026, 12, 22, 23, 59, 59.95});
  t->config.TncBaud = "9600";
  double start = t->platform.Elapsed();
  radio::TncPause(t.program(), radio::kCommandPause);  // 0.1 s at 9600
  EXPECT_GE(t->platform.Elapsed() - start, 0.1);
  // The wait began again at midnight, so it ended a full pause into the new day.
  EXPECT_GT(t->platform.Seconds(), 0.1);
  EXPECT_LT(t->platform.Seconds(), 1);
}

// --- initialisation --------------------------------------------------------------------------

TEST_F(TncTest, TaprInitSendsTheFileThenTheFixedCommandsByteForByte) {
  t.WriteFile("SYSTEM\\INITTAPR.TNC",
              "* a comment, not sent\r\nECHO OFF\r\n *kept: only a leading * is a comment\r\n"
              "MON ON\r\n");
  // The literal is split after the Ctrl-Cs because E is a hex digit: written in one piece, \x03
  // would swallow the first letters of ECHO.
  const std::string expected =
      "\x03\x03\x03"
      "ECHO OFF\r *kept: only a leading * is a comment\rMON ON\r"
      "UN VORR30\rMYCALL N0CALL\rMYA RELAY\rconv\r";
  // The bytes must not depend on the speed, only the pacing does: 1.1 + 7 * 0.4 = 3.9 s at 1200
  // against 1.1 + 7 * 0.1 = 1.8 s at 9600. The seven are three lines from the file and four fixed
  // commands.
  for (const char* baud : {"1200", "9600"}) {
    SCOPED_TRACE(baud);
    com1->written.clear();
    p().config.TncBaud = baud;
    double start = Elapsed();
    radio::OpenPorts(p());
    EXPECT_EQ(Written(), expected);
    // The break after the Ctrl-Cs, then seven standard pauses: 0.4 s each at 1200, 0.1 at 9600.
    double pause = std::string(baud) == "1200" ? 0.4 : 0.1;
    EXPECT_NEAR(Elapsed() - start, 1.1 + 7 * pause, 0.05);
  }
  // Set-up leaves LastTxTime 3.5 s in the past, not at the present moment.
  EXPECT_NEAR(r().LastTxTime, p().platform.Seconds() - 3.5, 0.01);
}

// Band and port commands go between MYCALL and MYA, and conv comes last. MAX 1 and AX25 off are
// sent on HF only. The alias is ECHO on HF and RELAY on VHF, but ECHO/RELAY as soon as DualPort is
// not 0, whatever the band.
TEST_F(TncTest, FixedInitFollowsKindBandAndPorts) {
  struct Case {
    const char* name;
    int type, dual, hf, special;
    const char* path;
    const char* expected;  // after the three Ctrl-Cs
  };
  const Case cases[] = {
      {"AEA on HF", -1, 0, -1, 0, "",
       "UN VORR30\rMYCALL N0CALL\rHBAUD 300\rVHF off\rMAX 1\rAX25 off\rMYA ECHO\rconv\r"},
      {"AEA on VHF", -1, 0, 0, 0, "",
       "UN VORR30\rMYCALL N0CALL\rHBAUD 1200\rVHF on\rMYA RELAY\rconv\r"},
      {"TAPR on HF", 0, 0, -1, 0, "",
       "UN VORR30\rMYCALL N0CALL\rMAX 1\rAX25 off\rMYA ECHO\rconv\r"},
      {"dual-port Kantronics on VHF", 3, 1, 0, 0, "",
       "UN VORR30\rMYCALL N0CALL\r|A\rMYA ECHO/RELAY\rconv\r"},
      {"dual-port Kantronics on HF", 3, 1, -1, 0, "",
       "UN VORR30\rMYCALL N0CALL\r~a\rMAX 1\rAX25 off\rMYA ECHO/RELAY\rconv\r"},
      {"AEA PK-900 on HF", -1, 2, -1, 0, "",
       "UN VORR30\rMYCALL N0CALL\r|0\rMAX 1\rAX25 off\rMYA ECHO/RELAY\rconv\r"},
      {"AEA PK-900 on VHF", -1, 2, 0, 0, "",
       "UN VORR30\rMYCALL N0CALL\r|A\rMYA ECHO/RELAY\rconv\r"},
      {"special mode with a path", 0, 0, 0, -1, " VIA WIDE",
       "UN SPCL VIA WIDE\rMYCALL N0CALL\rMYA RELAY\rconv\r"},
  };
  Attach();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row sets every setting the sequence depends on, so nothing is carried over from the row
    // before.
    p().config.TncType = c.type;
    p().config.DualPort = c.dual;
    p().config.HfMode = c.hf;
    p().config.SpecialMode = c.special;
    // Set directly, because InitTnc takes the path for its UN line from here; RefreshTnc is what
    // brings it up to date from DigiPath.
    r().TncPath = c.path;
    com1->written.clear();
    // With 0 no init file is sent, so the fixed commands follow the Ctrl-Cs at once. The tests
    // below pass 1 for the kind's own file and 999 to ask for a name.
    radio::InitTnc(p(), 0);
    EXPECT_EQ(Written(), std::string("\x03\x03\x03") + c.expected);
  }
}

TEST_F(TncTest, PacCommKindsPauseTwiceAsLong) {
  Attach();
  p().config.TncBaud = "9600";
  double start = Elapsed();
  radio::InitTnc(p(), 0);
  double tapr = Elapsed() - start;
  p().config.TncType = radio::kTncPico;
  start = Elapsed();
  radio::InitTnc(p(), 0);
  EXPECT_NEAR(Elapsed() - start, 2 * tapr, 0.02);
  // One break and four commands (UN, MYCALL, MYA, conv) make 1.5 s. The doubled total of 3 s shows
  // that the 1.1 s break is doubled as well, not just the command pauses.
  EXPECT_NEAR(tapr, 1.1 + 4 * 0.1, 0.02);
}

TEST_F(TncTest, NetworkStationSendsNothing) {
  Attach();
  p().config.NetMode = -1;
  // Even the Ctrl-Cs are held back in net mode, although an init file is asked for.
  radio::InitTnc(p(), 1);
  EXPECT_EQ(Written(), "");
}

TEST_F(TncTest, AskedInitFileReplacesTheKindsFile) {
  Attach();
  t.WriteFile("SYSTEM\\MYINIT.TNC", "MON OFF\r\n");
  // Keys have to be queued before the call, since InitTnc reads the answer while it runs. The name
  // is typed in lower case and without its directory, yet reaches the file in SYSTEM.
  t.Type("myinit.tnc\r");
  radio::InitTnc(p(), 999);
  // rfind with position 0 compares only at the start, so this is a test for a prefix; the fixed
  // commands after UN are left unchecked.
  EXPECT_EQ(Written().rfind("\x03\x03\x03MON OFF\rUN VORR30\r", 0), 0u) << Written();
}

TEST_F(TncTest, MissingInitFileIsReportedAndTheRestStillSent) {
  Attach();
  p().config.TncType = radio::kTncThd7;
  t.platform().Disk().Remove("SYSTEM\\INITTHD7.TNC");
  radio::InitTnc(p(), 1);
  EXPECT_EQ(p().core.LastError, 53);
  // The handler's "-NotFound" notice is mostly covered by the notice field cleared at the end.
  EXPECT_EQ(t.RowText(1, vorntest::kFramed).substr(55, 5), "SYSTE");
  // The missing file costs only its own lines: the Ctrl-Cs before it and all four fixed commands
  // after it still go out.
  EXPECT_EQ(Written(), "\x03\x03\x03UN VORR30\rMYCALL N0CALL\rMYA RELAY\rconv\r");
}

TEST_F(TncTest, EveryKindHasItsShippedInitFile) {
  // The kinds are listed by hand, so a new one is covered only once its number is added here. Type
  // 0, for example, needs SYSTEM\INITTAPR.TNC.
  for (int type : {-1, 0, 3, 4, 8, 9}) {
    std::string name = "SYSTEM\\INIT" + radio::KindName(type) + ".TNC";
    EXPECT_TRUE(t.platform().Disk().Exists(name)) << name;
  }
  EXPECT_TRUE(t.platform().Disk().Exists("SYSTEM\\RESTORE.TNC"));
}

// --- reading lines ---------------------------------------------------------------------------

TEST_F(TncTest, ReadTncLineSplitsAtCarriageReturnsAndTimesOutWithThePartialLine) {
  Attach();
  // Two whole lines and a piece of a third. The first read moves all of it from the port into
  // TncBuffer and hands out one line, so the second read needs no port traffic and no waiting.
  com1->input = "Q3A>APVORN:one\rQ3B>APVORN:two\rpart";
  radio::ReadTncLine(p(), 1);
  EXPECT_EQ(r().TncLine, "Q3A>APVORN:one");
  EXPECT_EQ(r().TncBuffer, "Q3B>APVORN:two\rpart");
  double start = Elapsed();
  radio::ReadTncLine(p(), 1);
  EXPECT_EQ(r().TncLine, "Q3B>APVORN:two");
  EXPECT_LT(Elapsed() - start, 0.001);  // it was already there
  // The first round finds "part" left in TncBuffer by the reads above and joins the new bytes to
  // it, giving "partpart". A time-out hands over the piece and empties the buffer, so the second
  // round gets "part" alone.
  for (double timeout : {1.0, 4.0}) {
    com1->input = "part";
    start = Elapsed();
    radio::ReadTncLine(p(), timeout);
    EXPECT_EQ(r().TncLine, timeout == 1.0 ? "partpart" : "part");
    EXPECT_GE(Elapsed() - start, timeout - 1e-6);
    EXPECT_LT(Elapsed() - start, timeout + 0.05);
    EXPECT_EQ(r().TncBuffer, "");
  }
}

TEST_F(TncTest, ReadTncLineDropsOneLeadingControlCharacterButKeepsCharacter2) {
  struct Case {
    std::string input, line;
  };
  // After a CR LF pair the line feed arrives at the head of the next line, which is the first case
  // here. Only one character is removed, so of two \x01 the second stays. Every input ends in a
  // carriage return, which leaves TncBuffer empty for the next case.
  const Case cases[] = {
      {"\nQ3A>B:x\r", "Q3A>B:x"},
      {std::string("\x02Q3A>B:x\r"), "\x02Q3A>B:x"},
      {"\x01\x01Q3A>B:x\r", "\x01Q3A>B:x"},
      {" Q3A>B:x\r", " Q3A>B:x"},
      {"\xb0Q3A>B:x\r", "\xb0Q3A>B:x"},  // a high byte is no control character
      {"\r", ""},
  };
  Attach();
  for (const auto& c : cases) {
    com1->input = c.input;
    radio::ReadTncLine(p(), 1);
    EXPECT_EQ(r().TncLine, c.line);
  }
}

// --- the receive loop ------------------------------------------------------------------------

TEST_F(TncTest, PollTncKeepsCountsAndShowsTheLines) {
  Attach();
  com1->input = "Q3A>APVORN:>first status\r\nQ3B>APVORN:>second one\r\nxy\r\n";
  // Moves the clock well away from the start, so that a LastRxTime not set by this poll would miss
  // the 1.1 s tolerance below.
  p().platform.Pause(100);
  radio::PollTnc(p());
  auto& s = p().core;
  // "xy" is counted as a packet although it is too short to enter RawLines; the two figures are
  // not meant to agree.
  EXPECT_EQ(s.PacketCount, 3);
  EXPECT_EQ(s.RawLines[0], "Q3A>APVORN:>first status");
  EXPECT_EQ(s.RawLines[1], "Q3B>APVORN:>second one");  // the line feed is gone
  EXPECT_EQ(s.RawLineIndex, 2);                        // "xy" is too short to keep
  EXPECT_NEAR(s.LastRxTime, p().platform.Seconds(), 1.1);
  // The last line long enough to show, with its classification in front.
  EXPECT_EQ(t.RowText(25), " New:Q3B>APVORN:>second one" + std::string(53, ' '));
  EXPECT_EQ(com1->input, "");
}

// RawLineIndex is the next place to write. Lines n0 to n12 fill places 0 to 12, then n13 and n14
// overwrite 0 and 1, leaving the index at 2, where the oldest line, n2, stands. The array has a
// further entry, 13, which the ring must not touch.
TEST_F(TncTest, RawLinesIsARingOfThirteen) {
  Attach();
  for (int i = 0; i < 15; ++i) com1->input += "Q3A>APVORN:>n" + std::to_string(i) + "\r";
  radio::PollTnc(p());
  auto& s = p().core;
  EXPECT_EQ(s.PacketCount, 15);
  EXPECT_EQ(s.RawLineIndex, 2);
  EXPECT_EQ(s.RawLines[0], "Q3A>APVORN:>n13");
  EXPECT_EQ(s.RawLines[1], "Q3A>APVORN:>n14");
  EXPECT_EQ(s.RawLines[12], "Q3A>APVORN:>n12");
  EXPECT_EQ(s.RawLines[13], "");
}

TEST_F(TncTest, MainLoopWaitsForMoreThanFiveBytes) {
  Attach();
  // Exactly five bytes, so the pass leaves them in the port. The next three make eight, and the
  // line is then read whole.
  com1->input = "Q3A>B";
  app::MainLoopPass(p());
  EXPECT_EQ(p().core.PacketCount, 0);
  EXPECT_EQ(com1->input, "Q3A>B");
  com1->input += ":x\r";
  app::MainLoopPass(p());
  EXPECT_EQ(p().core.PacketCount, 1);
  EXPECT_EQ(p().core.RawLines[0], "Q3A>B:x");
}

TEST_F(TncTest, GarbageAndEndlessLinesStayBounded) {
  Attach();
  std::string garbage(10000, 'A');
  // A fixed seed makes the random bytes the same on every run.
  p().platform.Reseed(7);
  for (int i = 0; i < 3000; ++i)
    garbage += static_cast<char>(static_cast<int>(p().platform.Random() * 256));
  garbage += std::string(50, '\0') + "Q3A>APVORN:>after\r";
  com1->input = garbage;
  radio::PollTnc(p());
  auto& s = p().core;
  EXPECT_EQ(com1->input, "");
  EXPECT_LE(r().TncBuffer.size(), radio::kMaxTncLine);
  for (const auto& line : s.RawLines) EXPECT_LE(line.size(), radio::kMaxTncLine);
  EXPECT_GE(s.PacketCount, 6);  // 10,000 bytes without a line end come as pieces
  EXPECT_EQ(s.LastError, 69);   // each a full receive buffer
  // No carriage return separates the good line from the NULs and whatever random bytes come before
  // it, so it is looked for inside the stored lines, not compared with a whole one.
  bool seen = false;
  for (const auto& line : s.RawLines)
    seen = seen || line.find("Q3A>APVORN:>after") != std::string::npos;
  EXPECT_TRUE(seen);
}

// A device that floods the port, with lines or with NUL bytes: each pass takes a bounded share
// of it, so the key of every pass is still handled, and the lines come in their order.
TEST_F(TncTest, FloodsAreTakenInBoundedSharesAndKeysActEveryPass) {
  Attach();
  struct Case {
    const char* name;
    std::string stream;
  };
  std::string lines;
  // The lines are numbered from 0 so that loss and reordering can be seen from the numbers alone.
  for (int i = 0; lines.size() < 400000; ++i)
    lines += "Q3A" + std::to_string(i % 7) + ">APVORN:>status " + std::to_string(i) + "\r";
  const Case cases[] = {{"lines", lines}, {"NULs", std::string(400000, '\0')}};
  for (const auto& c : cases) {
    com1->input = c.stream;
    long packets = p().core.PacketCount;
    int passes = 0;
    // Both places must be empty: bytes taken from the port may still be waiting as unhandled lines
    // in the radio state.
    for (; !com1->input.empty() || radio::TncInputPending(p()); ++passes) {
      size_t before = com1->input.size();
      // The key alternates, so each pass has to change the page. With one key, a pass that ignored
      // it would still find the page set by an earlier one.
      t.Keys({passes % 2 ? "h" : "p"});
      app::MainLoopPass(p());
      EXPECT_EQ(p().core.CurPage, passes % 2 ? "POH" : "POS") << c.name << " pass " << passes;
      EXPECT_LE(before - com1->input.size(), 80u * 1024) << c.name;
      // Ends the test if the input stops draining, which would otherwise loop for ever.
      ASSERT_LT(passes, 100) << c.name;
    }
    // Follows from the limit of 81,920 bytes a pass: 400,000 bytes need at least five.
    EXPECT_GE(passes, 5) << c.name;
    EXPECT_LE(r().TncBuffer.size(), radio::kMaxTncLine) << c.name;
    if (c.stream == lines) {
      int last = -1;
      bool ordered = true;
      // Starting at RawLineIndex walks the ring from its oldest line to its newest, and each
      // number must be one higher than the last. The first line has nothing to be compared with.
      for (int i = 0; i < core::kRawLines; ++i) {
        const std::string& raw = s().RawLines[(s().RawLineIndex + i) % core::kRawLines];
        int n = static_cast<int>(core::Val(raw.substr(raw.rfind(' ') + 1)));
        if (last >= 0) ordered = ordered && n == last + 1;
        last = n;
      }
      EXPECT_TRUE(ordered);
      // As numbering began at 0, the newest number plus one is the count of lines sent; equality
      // means that none was dropped, including those long gone from the ring.
      EXPECT_EQ(p().core.PacketCount - packets, last + 1);
    } else {
      // Whole-number division gives 195 packets, or 399,360 bytes. The remaining 640 do not fill a
      // buffer and are not counted as a packet.
      EXPECT_EQ(p().core.PacketCount - packets, 400000 / 2048);  // full receive buffers
      EXPECT_EQ(p().core.LastError, 69);
    }
  }
}

// 20 bytes a second: the lines come whole, however long they take, and no pass waits for them.
TEST_F(TncTest, ASlowDeviceGivesWholeLinesWithoutHoldingThePass) {
  Attach();
  // The last bytes wait for more traffic, as five bytes or fewer always do.
  const std::string text =
      "Q3A>APVORN:>a line that takes seconds to come\rQ3B>APVORN:>next\rQ3C>APVORN";
  // The first line and its carriage return are 46 bytes, 2.3 s at this rate, longer than the 1 s
  // of silence that ends an unfinished line. It must still come whole, so the silence has to be
  // measured from the latest bytes and not from the start of the line.
  for (char c : text) {
    com1->input += c;
    double start = Elapsed();
    app::MainLoopPass(p());
    EXPECT_LE(Elapsed() - start, app::kIdle_s + 1e-9);
    p().platform.Pause(0.05 - (Elapsed() - start));
  }
  app::MainLoopPass(p());
  EXPECT_EQ(p().core.PacketCount, 2);
  EXPECT_EQ(p().core.RawLines[0], "Q3A>APVORN:>a line that takes seconds to come");
  EXPECT_EQ(p().core.RawLines[1], "Q3B>APVORN:>next");
}

// A line whose carriage return never comes is taken as it is once the device fell silent.
TEST_F(TncTest, ALineWithoutItsEndIsTakenAfterTheDeviceFellSilent) {
  Attach();
  com1->input = "Q3A>APVORN:>no end";
  app::MainLoopPass(p());
  EXPECT_EQ(p().core.PacketCount, 0);
  // The bytes have left the port but wait here; a pass that finds no carriage return neither
  // blocks nor gives out the piece.
  EXPECT_EQ(r().TncBuffer, "Q3A>APVORN:>no end");
  while (p().core.PacketCount == 0 && Elapsed() < 5) app::MainLoopPass(p());
  EXPECT_EQ(p().core.RawLines[0], "Q3A>APVORN:>no end");
  // Elapsed() is still counted from the start of the program, and Attach takes no time, so this is
  // the second of silence plus at most about one idle wait.
  EXPECT_NEAR(Elapsed(), 1, app::kIdle_s + 0.01);
  EXPECT_EQ(r().TncBuffer, "");
}

// --- re-programming the beacon ---------------------------------------------------------------

TEST_F(TncTest, RefreshTncWithAnsweringAndSilentTnc) {
  Attach();
  // The prompt is the answer RefreshTnc looks for. It is used up by the first call, so the second
  // call below meets a silent TNC.
  com1->input = "\r\ncmd:";
  radio::RefreshTnc(p());
  EXPECT_EQ(Written(),
            "\x03\rMYCALL N0CALL\rD\rBT !3858.80N/07629.40W-VORN QRT @221200z\r"
            "UN VORR30 VIA WIDE\rconv\r");
  // RefreshTnc copies DigiPath here as it sends the UN line, even when the TNC does not answer.
  EXPECT_EQ(r().TncPath, " VIA WIDE");
  EXPECT_EQ(core::RTrim(t.RowText(1, vorntest::kFramed).substr(60)), "");

  com1->written.clear();
  p().config.DigiPath = " VIA WIDE2-2";
  radio::RefreshTnc(p());
  EXPECT_EQ(t.RowText(1, vorntest::kFramed).substr(60), "TNC not responding  ");
  // The sequence goes on regardless.
  EXPECT_NE(Written().find("UN VORR30 VIA WIDE2-2\rconv\r"), std::string::npos);
  EXPECT_EQ(r().TncPath, " VIA WIDE2-2");
}

TEST_F(TncTest, FlushTncPausesThenDropsEverything) {
  Attach();
  com1->input = "cmd:cmd:";
  // Bytes wait in two places, the port and this buffer. If the half line stayed, the next bytes
  // read would be joined to it.
  r().TncBuffer = "half a li";
  radio::FlushTnc(p());
  EXPECT_EQ(Written(), "\r");
  EXPECT_EQ(com1->input, "");
  EXPECT_EQ(r().TncBuffer, "");
}

// --- quitting --------------------------------------------------------------------------------

TEST_F(TncTest, ExitTncSendsTheBeaconIntervalAndTheRestoreFile) {
  Attach();
  t.WriteFile("SYSTEM\\RESTORE.TNC", "* mine\r\nECHO ON\r\nFLOW ON\r\n");
  radio::ExitTnc(p(), "X");
  EXPECT_EQ(Written(),
            "\x03"
            "B E 30 \rECHO ON\rFLOW ON\rAUTOLF ON\r");
  EXPECT_NE(t.RowText(20).find("VORN will enable your TNC BText"), std::string::npos);
  EXPECT_NE(t.RowText(8).find("VORN  has modified these TNC parameters"), std::string::npos);
  EXPECT_NE(t.RowText(1).find("All current data will be saved"), std::string::npos);
}

TEST_F(TncTest, ExitTncVariants) {
  // Key Q asks for the beacon interval and X takes 30 without asking. A dual-port Kantronics gets
  // six times the figure, 30 * 6 = 180. A path through GATE is replaced by RELAY on VHF only.
  struct Case {
    const char* name;
    int type, dual, hf;
    const char* path;
    const char* key;
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {"Q asks for the interval", 0, 0, 0, " VIA WIDE", "Q", "0\r",
       "\x03"
       "B E 0 \r"},
      {"Q with ENTER keeps 30", 0, 0, 0, " VIA WIDE", "Q", "\r",
       "\x03"
       "B E 30 \r"},
      {"dual-port Kantronics times six", 3, 1, 0, " VIA WIDE", "X", "",
       "\x03"
       "B E 180 \r"},
      {"AEA restores ALFD", -1, 0, 0, " VIA WIDE", "X", "",
       "\x03"
       "B E 30 \r"},
      {"a gateway path on VHF", 0, 0, 0, " VIA GATE,WIDE", "X", "",
       "\x03"
       "B E 30 \rUN VORN VIA RELAY\r"},
      {"a gateway path on HF is left", 0, 0, -1, " VIA GATE,WIDE", "X", "",
       "\x03"
       "B E 30 \r"},
  };
  Attach();
  t.WriteFile("SYSTEM\\RESTORE.TNC", "* nothing to restore\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    p().config.TncType = c.type;
    p().config.DualPort = c.dual;
    p().config.HfMode = c.hf;
    p().config.DigiPath = c.path;
    t.Type(c.typed);
    com1->written.clear();
    radio::ExitTnc(p(), c.key);
    // The line-feed command comes last in every case and is the one part that differs for AEA, so
    // it is added here and not repeated in the table.
    std::string autolf = c.type == -1 ? "ALFD ON\r" : "AUTOLF ON\r";
    EXPECT_EQ(Written(), c.expected + autolf);
  }
}

TEST_F(TncTest, ExitTncWithoutRestoreFileSaysSoAndSendsTheRest) {
  Attach();
  t.platform().Disk().Remove("SYSTEM\\RESTORE.TNC");
  radio::ExitTnc(p(), "X");
  EXPECT_NE(t.RowText(21).find("File SYSTEM\\RESTORE.TNC not found!..."), std::string::npos)
      << t.RowText(21);
  EXPECT_EQ(Written(),
            "\x03"
            "B E 30 \rAUTOLF ON\r");
  // Unlike InitTnc, which leaves 53 for a missing file, quitting only shows the message.
  EXPECT_EQ(p().core.LastError, 0);
}

// --- the terminals and HSP -------------------------------------------------------------------

TEST_F(TncTest, TerminalPassesKeysAndResetsTheTncAtEscape) {
  Attach();
  com1->input = "cmd:";
  // Typed text and the ESC after it are queued in order, so the TNC receives the command before
  // the closing sequence.
  t.Type("mheard\r");
  t.Keys({"ESC"});
  radio::TncTerminal(p(), "T", "Entering CMD: mode...");
  EXPECT_EQ(Written(),
            "\x03"
            "FLOW on\rBK off\rEcho ON\r"
            "mheard\r"
            "\x03"
            "Echo OFF\rFLOW off\rMCON off\rD\rCONV\r");
  EXPECT_NE(t.RowText(25, vorntest::kFramed).find("VORN is suspended"), std::string::npos);
}

TEST_F(TncTest, TerminalAltXLeavesTheTncAsItIs) {
  Attach();
  t.Keys({"K", "ALT-X"});
  radio::TncTerminal(p(), "T", "");
  EXPECT_EQ(Written().find("Echo OFF"), std::string::npos);
  // K is the last byte sent, so ALT-X ended the terminal without any closing command.
  EXPECT_EQ(Written().substr(Written().size() - 1), "K");
}

TEST_F(TncTest, TerminalEndsByItselfWhenNoKeyComes) {
  Attach();
  double start = Elapsed();
  radio::TncTerminal(p(), "T", "");
  // 240 s without a key end the terminal on the fake clock, through the same closing sequence as
  // ESC, hence the CONV below.
  EXPECT_NEAR(Elapsed() - start, 240, 1);
  EXPECT_NE(Written().find("CONV\r"), std::string::npos);
}

TEST_F(TncTest, HspSwitchesDtrAndTheGpsTerminalReturnsToTheTnc) {
  Attach();
  p().config.HspGps = -2;
  radio::SwitchHsp(p(), true);
  EXPECT_EQ(r().ModemControl & radio::kDtrBit, 0);
  EXPECT_FALSE(com1->dtr);
  EXPECT_EQ(Written(), "\x05");
  com1->input = "$GPGGA,junk";
  radio::SwitchHsp(p(), false);
  EXPECT_TRUE(com1->dtr);
  EXPECT_TRUE(com1->rts);
  EXPECT_EQ(r().ModemControl, radio::kDtrBit | radio::kRtsBit);
  EXPECT_EQ(com1->input, "");  // what the GPS said is dropped

  com1->line_changes.clear();
  t.Keys({"ESC"});
  radio::TncTerminal(p(), "G", "Entering HSP: mode...");
  // Fatal, because front() and back() on an empty vector are undefined.
  ASSERT_GE(com1->line_changes.size(), 3u);
  EXPECT_EQ(com1->line_changes.front(), "DTR off");
  EXPECT_EQ(com1->line_changes.back(), "RTS on");
}

TEST_F(TncTest, SecondPortTerminal) {
  // The port is not open yet, so this call shows the message and returns without needing a key.
  radio::Port2Terminal(p());
  EXPECT_NE(t.RowText(1).find("COMM port not activated for that device..."), std::string::npos);
  r().GpsOnPort2 = -1;
  p().config.Port2Name = "COM2:";
  // The fake must be registered before OpenPorts, which opens the second port when GpsOnPort2 is
  // set.
  auto com2 = t.FakeCom("COM2");
  radio::OpenPorts(p());
  com2->input = "$GPRMC,1\r\n";
  t.Type("hi\r");
  t.Keys({"ESC"});
  radio::Port2Terminal(p());
  // ENTER goes out as CR LF here, while the TNC terminal sends a bare CR.
  EXPECT_EQ(com2->written, "hi\r\n");
  EXPECT_EQ(com2->input, "");
}

// --- faults ----------------------------------------------------------------------------------

class TncFaultTest : public TncTest {
 protected:
  // Replaces the opener, so com1 plays no part in these tests. Each successful open makes a new
  // device, and `device` points at the latest; refused attempts are counted in `opens` too.
  TncFaultTest() {
    p().platform.SetPortOpener(
        [this](const std::string&, int) -> std::unique_ptr<core::SerialPort> {
          ++opens;
          if (!available) return nullptr;
          device = std::make_shared<FakePort::Shared>();
          device->connecting = connecting;
          return std::make_unique<FakePort>(device);
        });
  }
  // Main-loop passes for a while of manual time.
  void Run(double seconds) {
    // Relies on the passes moving the clock on by their idle wait; without that the loop would not
    // end.
    double end = Elapsed() + seconds;
    while (Elapsed() < end) app::MainLoopPass(p());
  }
  bool available = true;
  bool connecting = false;  // new devices are network connects under way
  int opens = 0;
  std::shared_ptr<FakePort::Shared> device;
};

TEST_F(TncFaultTest, MissingDeviceIsReportedAndTakenWhenItAppears) {
  available = false;
  radio::OpenPorts(p());
  EXPECT_EQ(p().core.LastError, 25);
  EXPECT_NE(t.RowText(1).find("*DEVICE FAULT*"), std::string::npos) << t.RowText(1);
  Run(20);  // tried again now and then, quietly
  EXPECT_GE(opens, 3);
  available = true;
  // Long enough for the next attempt to fall due and for the whole set-up sequence with its
  // pauses.
  Run(8);
  ASSERT_TRUE(device);
  EXPECT_EQ(device->written.rfind("\x03\x03\x03", 0), 0u);
  EXPECT_NE(device->written.find("conv\r"), std::string::npos);
  device->input = "Q3A>APVORN:>back\r";
  Run(1);
  EXPECT_EQ(p().core.RawLines[0], "Q3A>APVORN:>back");
}

TEST_F(TncFaultTest, VanishingDeviceIsReportedOnceAndTakenAgain) {
  radio::OpenPorts(p());
  // Holding the old device keeps its address in use, so the comparison with the new one below
  // can't match by chance.
  auto first = device;
  first->failed = true;
  // Withdrawn before the loop runs, otherwise an attempt during this second could take a new
  // device and hide the closed state.
  available = false;
  Run(1);
  EXPECT_NE(t.RowText(1).find("I/O-glitch-"), std::string::npos) << t.RowText(1);
  EXPECT_FALSE(r().TncDevice);
  // TncDevice is empty at this point, so this shows that sending without a device does no harm.
  radio::SendCommandFile(p(), "SYSTEM\\RESTORE.TNC");  // writes go nowhere, quietly
  available = true;
  Run(8);
  ASSERT_NE(device, first);
  EXPECT_NE(device->written.find("MYCALL N0CALL\r"), std::string::npos);
}

// A network TNC that has not answered yet holds nothing up: the loop runs and keys act, the
// TNC is set up once it answers, and one that never answers is said once and tried again.
TEST_F(TncFaultTest, ANetworkConnectIsWaitedForFromTheLoop) {
  connecting = true;
  radio::OpenPorts(p());
  auto first = device;
  EXPECT_EQ(first->written, "");
  t.Keys({"p"});
  Run(1);
  EXPECT_EQ(p().core.CurPage, "POS");
  EXPECT_EQ(first->written, "");
  first->connecting = false;
  // The set-up goes on over the passes that follow, with its pauses.
  Run(3);
  EXPECT_EQ(first->written.rfind("\x03\x03\x03", 0), 0u);
  EXPECT_NE(first->written.find("conv\r"), std::string::npos);
  EXPECT_EQ(p().core.LastError, 0);

  // A second program, since the first has its TNC set up by now and its fault reporting would not
  // start from fresh.
  TestProgram other;
  other->config.TncEnabled = -1;
  other->config.TncPort = "COM1:";
  int attempts = 0;
  std::shared_ptr<FakePort::Shared> last;
  other.platform().SetPortOpener([&](const std::string&, int) {
    ++attempts;
    last = std::make_shared<FakePort::Shared>();
    last->connecting = true;
    return std::make_unique<FakePort>(last);
  });
  radio::OpenPorts(other.program());
  last->failed = true;  // the time-out passed
  app::MainLoopPass(other.program());
  EXPECT_EQ(other->core.LastError, 25);
  EXPECT_NE(other.RowText(1).find("*DEVICE FAULT*"), std::string::npos) << other.RowText(1);
  for (int i = 0; i < 20; ++i) {
    other->core.LastError = 0;
    // Fails the newest attempt each second, so every connect made in these 20 s ends unanswered.
    // LastError is cleared first, so a repeated report would show at once.
    last->failed = true;
    other.platform().Pause(1);
    app::MainLoopPass(other.program());
    EXPECT_EQ(other->core.LastError, 0) << "said once only";
  }
  EXPECT_GE(attempts, 4);
}

}  // namespace
