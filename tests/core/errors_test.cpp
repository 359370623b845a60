/*
 * Follows an error number through its possible ends: skipped with a notice in row 1, retried up to
 * a bound, or thrown as FatalError. ReportError chooses between skipping and throwing, and
 * FileStep adds the retries around a file operation. Guarded runs a step, catches what it throws
 * and shows the error box, where ENTER resumes and Q leaves through ProgramExit. LastError records
 * the number on the way and is cleared once the box is answered, so the next pass starts without
 * it.
 */
#include "core/errors.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "app/main_loop.h"
#include "core/text.h"
#include "support/test_program.h"

namespace core {
namespace {

using vorntest::kWhiteInk;
using vorntest::RowText;
using vorntest::TestProgram;

// Counts only tones of 800 Hz, the pitch of the Morse signal, so other sounds do not disturb the
// result. The comparison adds 1 for a match and 0 otherwise.
int MorseTones(TestProgram& t) {
  int n = 0;
  for (const auto& tone : t.platform().ToneLog()) n += tone.hz == 800;
  return n;
}

TEST(ErrorHandler, SkippedErrorsLeaveTheirNoticeAtRowOneColumnFiftySix) {
  struct Case {
    int number;
    const char* notice;
  } cases[] = {
      {53, "\\CFIGQEL.VOR-NotFound"},
      {52, "\\CFIGQEL.VOR-Bad#"},
      {64, "\\CFIGQEL.VOR-BadName"},
      // A full disk and a folder that may not be written are file failures like the others.
      {61, "\\CFIGQEL.VOR-DiskFull"},
      {70, "\\CFIGQEL.VOR-ReadOnly"},
      {24, "*DEVICE FAULT* "},
      {26, "*DEVICE FAULT* "},
      {27, "*DEVICE FAULT* "},
      {62, ""},
  };
  for (const auto& c : cases) {
    TestProgram t;
    EXPECT_EQ(ReportError(t.program(), c.number, "\\CFIGQEL.VOR"), Recovery::Skip) << c.number;
    EXPECT_EQ(t->core.LastError, c.number);
    std::string notice = c.notice;
    // Takes one character more than the notice and expects a blank there, so a longer text would
    // be noticed. For 62, which has no notice, only that blank is compared.
    EXPECT_EQ(RowText(t.screen(), 1, kWhiteInk).substr(55, notice.size() + 1), notice + " ")
        << c.number;
    EXPECT_EQ(RowText(t.screen(), 1, kWhiteInk).substr(0, 55), std::string(55, ' '));
    // "EH": one dot, then four.
    EXPECT_EQ(MorseTones(t), 5) << c.number;
  }
}

TEST(ErrorHandler, AMissingDirectoryIsNotedAcrossTheRowEnd) {
  TestProgram t;
  EXPECT_EQ(ReportError(t.program(), error::kPathNotFound), Recovery::Skip);
  // From column 56 an 80-column row has room for 25 characters, so the text breaks after "SU" and
  // goes on at the start of row 2.
  EXPECT_EQ(RowText(t.screen(), 1, kWhiteInk).substr(55), "ERROR! Check your VORN SU");
  EXPECT_EQ(RowText(t.screen(), 2, kWhiteInk).substr(0, 13), "BDIRECTORIES ");
}

TEST(ErrorHandler, OverflowIsNotedUnlessAGpsSitsOnTheSecondPort) {
  TestProgram t;
  t->core.WhereAmI = "TNCcomms";
  EXPECT_EQ(ReportError(t.program(), error::kCommOverflow), Recovery::Skip);
  EXPECT_EQ(RowText(t.screen(), 1, kWhiteInk).substr(55, 21), "Comm-buffer-overflow ");
  // Reporting the overflow also clears the step name; in the GPS case below it must stay as it
  // was.
  EXPECT_EQ(t->core.WhereAmI, "");
  EXPECT_EQ(MorseTones(t), 0);

  TestProgram gps;
  gps->radio.GpsOnPort2 = kOn;
  gps->core.WhereAmI = "In DoRcvPkt";
  EXPECT_EQ(ReportError(gps.program(), error::kCommOverflow), Recovery::Skip);
  EXPECT_EQ(RTrim(RowText(gps.screen(), 1, kWhiteInk)), "");
  EXPECT_EQ(gps->core.WhereAmI, "In DoRcvPkt");
  // The overflow is silent on the screen here, but its number is still recorded.
  EXPECT_EQ(gps->core.LastError, error::kCommOverflow);
}

TEST(ErrorHandler, FatalNumbersThrow) {
  for (int number : {2, 5, 7, 11, 13, 71}) {
    TestProgram t;
    // Caught by hand instead of with EXPECT_THROW, because the number carried by the exception has
    // to be compared too.
    try {
      ReportError(t.program(), number);
      ADD_FAILURE() << number << " did not throw";
    } catch (const FatalError& fatal) {
      EXPECT_EQ(fatal.number, number);
    }
    // The number is stored and the Morse signal sounded before the exception leaves ReportError.
    EXPECT_EQ(t->core.LastError, number);
    EXPECT_EQ(MorseTones(t), 5);
    if (number == 2) {
      EXPECT_EQ(RowText(t.screen(), 1, kWhiteInk).substr(55, 13), "SYNTAX-error ");
    }
  }
}

TEST(ErrorHandler, DeviceErrorsAreRetriedUpToABoundThenFatal) {
  TestProgram t;
  int calls = 0;
  // The step fails twice and succeeds at the third call, so FileStep has to call it again by
  // itself and return true.
  bool ok = FileStep(t.program(), "LPT1",
                     [&] { return ++calls < 3 ? FileStatus::DeviceIo : FileStatus::Ok; });
  EXPECT_TRUE(ok);
  EXPECT_EQ(calls, 3);
  // Success sets the counter back; otherwise failures of one device would use up the retries of
  // the next.
  EXPECT_EQ(t->core.IoRetries, 0);
  EXPECT_EQ(RowText(t.screen(), 1, kWhiteInk).substr(55, 12), "I/O-glitch- ");
  EXPECT_EQ(MorseTones(t), 0);

  calls = 0;
  try {
    FileStep(t.program(), "LPT1", [&] {
      ++calls;
      return FileStatus::DeviceIo;
    });
    ADD_FAILURE() << "a device that never recovers must end in the error box";
  } catch (const FatalError& fatal) {
    EXPECT_EQ(fatal.number, error::kDeviceIo);
  }
  // The first attempt plus kMaxIoRetries repeats, after which the error becomes fatal.
  EXPECT_EQ(calls, kMaxIoRetries + 1);

  calls = 0;
  EXPECT_FALSE(FileStep(t.program(), "MAPS\\NONE.TXT", [&] {
    ++calls;
    return FileStatus::NotFound;
  }));
  // A missing file is not retried, since only device errors can pass by themselves.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(t->core.LastError, error::kFileNotFound);
  EXPECT_EQ(RowText(t.screen(), 1, kWhiteInk).substr(55, 22), "MAPS\\NONE.TXT-NotFound");
}

TEST(ErrorHandler, FileOkReportsWithTheFileName) {
  TestProgram t;
  EXPECT_TRUE(FileOk(t.program(), FileStatus::Ok, "X"));
  EXPECT_EQ(t->core.LastError, 0);
  std::string bytes;
  FileStatus status = t->platform.Disk().ReadBytes("NOWHERE\\MAPLIST.USA", bytes);
  EXPECT_FALSE(FileOk(t.program(), status, "NOWHERE\\MAPLIST.USA"));
  // The folder itself is missing, which gives another number than a missing file in a folder that
  // exists.
  EXPECT_EQ(t->core.LastError, error::kPathNotFound);
  EXPECT_FALSE(
      FileOk(t.program(), t->platform.Disk().ReadBytes("\\CFIGQEL.XYZ", bytes), "\\CFIGQEL.VOR"));
  EXPECT_EQ(t->core.LastError, error::kFileNotFound);
  // The notice shows the name given to FileOk, not the one that was read: the read asked for XYZ,
  // but VOR appears.
  EXPECT_EQ(RowText(t.screen(), 1, kWhiteInk).substr(55, 21), "\\CFIGQEL.VOR-NotFound");
}

TEST(ErrorBox, ShowsTheKeysAndTheStepAndResumesOnEnter) {
  TestProgram t;
  auto& s = t->core;
  s.Key = "K";
  s.MenuAnswer = "M";
  // Set as if the error had struck in the middle of GPS work; the box has to clear it, or the flag
  // would outlast the abandoned step.
  t->devices.GpsInProgress = true;
  t.Keys({"ENTER"});
  bool done = Guarded(t.program(), [&] {
    s.WhereAmI = "In DoRcvPkt";
    ReportError(t.program(), 11);
    ADD_FAILURE() << "the step goes on after a fatal error";
  });
  // False tells the caller that the step was broken off, although the program goes on.
  EXPECT_FALSE(done);
  EXPECT_EQ(RTrim(RowText(t.screen(), 2, kWhiteInk)), "***");
  EXPECT_EQ(RTrim(RowText(t.screen(), 13, kWhiteInk)), "A$:K");
  EXPECT_EQ(RTrim(RowText(t.screen(), 14, kWhiteInk)), "C$:M");
  EXPECT_EQ(RTrim(RowText(t.screen(), 15, kWhiteInk)), "ES$In DoRcvPkt");
  EXPECT_EQ(RowText(t.screen(), 16, kWhiteInk).substr(0, 60),
            "ERROR 11  See TROUBLE.TXT.  Hit ENTER to resume or Q to Quit");
  // Two points on the upper and lower edge of the box. A text row is 14 pixels high, so they lie
  // at heights 154 and 238.
  EXPECT_EQ(t.screen().PixelAt(320, 11 * 14), 12);
  EXPECT_EQ(t.screen().PixelAt(320, 17 * 14), 12);
  EXPECT_EQ(s.LastError, 0);
  EXPECT_EQ(s.Key, "");
  EXPECT_FALSE(t->devices.GpsInProgress);
}

TEST(ErrorBox, QEndsTheProgram) {
  TestProgram t;
  // A lower-case q is accepted, and it takes effect only with the ENTER after it.
  t.Type("q");
  t.Keys({"ENTER"});
  EXPECT_THROW(Guarded(t.program(), [&] { ReportError(t.program(), 13); }), ProgramExit);
}

TEST(ErrorBox, ExceptionsThatEscapeAStepGetTheBoxToo) {
  TestProgram t;
  // Two boxes appear in this test, and each one waits for its own ENTER.
  t.Keys({"ENTER", "ENTER"});
  EXPECT_FALSE(Guarded(t.program(), [] { throw std::bad_alloc(); }));
  EXPECT_EQ(RTrim(RowText(t.screen(), 13, kWhiteInk)),
            "OUT OF MEMORY!  TRY ELIMINATING SOME TSR's...");
  EXPECT_EQ(RowText(t.screen(), 14, kWhiteInk).substr(0, 8), "ERROR 7 ");
  EXPECT_FALSE(Guarded(t.program(), [] { throw std::out_of_range("slot"); }));
  EXPECT_EQ(RowText(t.screen(), 16, kWhiteInk).substr(0, 9), "ERROR 51 ");
  // Five tones for each of the two boxes.
  EXPECT_EQ(MorseTones(t), 10);
  // A step that ends normally returns true and shows no box, so no further key is needed.
  EXPECT_TRUE(Guarded(t.program(), [] {}));
}

TEST(ErrorBox, TheLoopStartsAgainAtTheTopOfAPassAfterEnter) {
  TestProgram t;
  t.Keys({"ENTER"});
  t.Type("q");
  t.Keys({"ENTER"});
  int passes = 0;
  std::vector<std::string> where;
  EXPECT_THROW(
      app::RunLoop(t.program(),
                   [&](Program& p) {
                     ++passes;
                     where.push_back(p.core.WhereAmI + "/" + std::to_string(p.core.LastError));
                     p.core.WhereAmI = "pass " + std::to_string(passes);
                     // Gives 21 in the first pass and 22 in the second; both are fatal, so each
                     // pass ends in the box. The first is answered with ENTER, the second with Q.
                     ReportError(p, 20 + passes);
                   }),
      ProgramExit);
  EXPECT_EQ(passes, 2);
  // The second pass still sees the step name of the first, but LastError is back at 0.
  EXPECT_EQ(where, (std::vector<std::string>{"/0", "pass 1/0"}));
  EXPECT_EQ(RTrim(RowText(t.screen(), 15, kWhiteInk)), "ES$pass 2");
}

}  // namespace
}  // namespace core
