/*
 * Runs the text file viewer, the file chooser and the help menu in a simulated program and reads
 * the result back from the screen rows. Keys are queued before the call, because the called
 * function reads them itself and returns when it is done. The file name goes in through the shared
 * core state, and the screen carries over from one call to the next within a test.
 */
#include "stations/help.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "support/test_program.h"

namespace {

using vorntest::TestProgram;

// The number in the text tells which line of the file a screen row shows, so scrolling can be
// checked by row.
std::string Numbered(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

class HelpTest : public ::testing::Test {
 protected:
  std::string Row(int row) { return core::RTrim(tp.RowText(row)); }
  void View(const std::string& name, int mode, const std::vector<std::string>& keys) {
    // With an empty key list the viewer has to end by itself, which the idle test relies on.
    tp.Keys(keys);
    tp->core.FileName = name;
    stations::ShowTextFile(tp.program(), mode);
  }
  TestProgram tp;
};

TEST_F(HelpTest, NamesTakeTheirFolderAndExtension) {
  struct Case {
    const char* name;
    int mode;
    // A four-letter ending is kept (NOTES.TEXT), while the five letters of READ.FIRST get .TXT
    // added. A typed path gets no folder.
    const char* path;
  } cases[] = {
      {"NEWS", stations::kReadmeFile, "README\\NEWS.TXT"},
      {"\\TEMP\\LOG.TXT", stations::kTypedPath, "\\TEMP\\LOG.TXT"},
      {"UNPROTO.sys", stations::kSystemFile, "SYSTEM\\UNPROTO.sys"},
      {"NOTES.TEXT", stations::kReadmeFile, "README\\NOTES.TEXT"},
      {"READ.FIRST", stations::kReadmeFile, "README\\READ.FIRST.TXT"},
  };
  for (const auto& c : cases) EXPECT_EQ(stations::TextFilePath(c.name, c.mode), c.path);
}

// 25 rows: a README page is 22 lines, a SYSTEM page 23; each Down adds one line, and the text
// scrolls up once it reaches the row above the status line.
TEST_F(HelpTest, PageHeightsAndTheDownKey) {
  tp.WriteFile("README\\LONG.TXT", Numbered(60));
  tp.WriteFile("SYSTEM\\LONG.sys", Numbered(60));
  View("LONG", stations::kReadmeFile, {"Q"});
  EXPECT_EQ(Row(22), "line 22");
  EXPECT_EQ(Row(23), "");
  View("LONG", stations::kReadmeFile, {"DOWN", "DOWN", "DOWN", "q"});
  EXPECT_EQ(Row(1), "line 2");
  EXPECT_EQ(Row(24), "line 25");
  View("LONG.sys", stations::kSystemFile, {"DOWN", "Q"});
  EXPECT_EQ(Row(1), "line 1");
  EXPECT_EQ(Row(24), "line 24");
  // A new page prints another page height of lines.
  View("LONG", stations::kReadmeFile, {"PGDN", "Q"});
  EXPECT_EQ(Row(24), "line 44");
  View("LONG", stations::kReadmeFile, {"SPACE", "ENTER", "Q"});
  EXPECT_EQ(Row(24), "line 60");
  EXPECT_EQ(Row(25), "");  // the status line is cleared at the end
}

TEST_F(HelpTest, ShortFilesReturnAtOnceAndIdleViewersByThemselves) {
  tp.WriteFile("README\\SHORT.TXT", "just one line\r\n");
  View("SHORT", stations::kReadmeFile, {"X"});
  EXPECT_EQ(Row(1), "just one line");
  EXPECT_EQ(tp.platform().ReadKey(), "X");  // the key was left for the program

  tp.WriteFile("README\\LONG.TXT", Numbered(60));
  double start = tp.platform().Elapsed();
  // No key comes, so a viewer without a time limit would hang the test here.
  View("LONG", stations::kReadmeFile, {});
  EXPECT_GE(tp.platform().Elapsed() - start, 80);
  EXPECT_EQ(Row(22), "line 22");
}

TEST_F(HelpTest, TheFileChooser) {
  tp.WriteFile("README\\NEWS.TXT", "news of the day\r\n");
  tp->platform.Disk().MakeDirectory("TEMP");
  tp.WriteFile("TEMP\\LOG.TXT", "a log elsewhere\r\n");
  tp.Type("news\r");
  stations::ChooseTextFile(tp.program());
  EXPECT_EQ(Row(1), "news of the day");
  // The leading backslash keeps README out of the path.
  tp.Type("\\temp\\log.txt\r");
  stations::ChooseTextFile(tp.program());
  EXPECT_EQ(Row(1), "a log elsewhere");
  tp.Type("end\r");
  stations::ChooseTextFile(tp.program());
  EXPECT_EQ(Row(1),
            "The following TXT files are available in the VORN\\README directory.  You may");
  // The README names are listed for the choice.
  bool listed = false;
  for (int row = 5; row < 20; ++row)
    listed = listed || Row(row).find("NEWS.TXT") != std::string::npos;
  EXPECT_TRUE(listed);
}

// The help menu's entries open the shipped help files and pages.
TEST_F(HelpTest, HelpMenuEntries) {
  auto& s = tp->core;
  // Takes the expected text from the shipped file itself, so rewording a help file does not break
  // the test. The cut to 80 columns and the trim match what Row gives back.
  auto first_line = [&](const std::string& path) {
    std::vector<std::string> lines;
    EXPECT_EQ(tp->platform.Disk().ReadLines(path, lines), core::FileStatus::Ok) << path;
    return lines.empty() ? std::string() : core::RTrim(core::Left(lines[0], 80));
  };
  tp.Keys({"D", "Q"});
  stations::HelpMenu(tp.program());
  EXPECT_EQ(s.CurPage, "VIA");
  EXPECT_EQ(Row(1), first_line("SYSTEM\\UNPROTO.sys"));
  tp.Keys({"N", "Q"});
  stations::HelpMenu(tp.program());
  EXPECT_EQ(Row(1), first_line("SYSTEM\\SUMMARY.sys"));
  tp.Keys({"H", "Q"});
  stations::HelpMenu(tp.program());
  EXPECT_EQ(s.CurPage, "HELP");
  EXPECT_NE(Row(1).find(" Memory:"), std::string::npos);
  // Starts away from 512 so that the check below proves the M entry set it.
  tp->maps.ViewRange = 64;
  tp.Keys({"M"});
  stations::HelpMenu(tp.program());
  EXPECT_EQ(s.CurPage, "CD");
  EXPECT_FLOAT_EQ(tp->maps.ViewRange, 512);
}

// Every file the program sends the operator to is shipped.
TEST_F(HelpTest, TheFilesTheProgramPointsToAreShipped) {
  for (const char* path : {"SYSTEM\\VORNHLP.sys", "SYSTEM\\SUMMARY.sys", "SYSTEM\\UNPROTO.sys",
                           "README\\AEA.txt", "README\\TROUBLE.TXT"}) {
    std::vector<std::string> lines;
    EXPECT_EQ(tp->platform.Disk().ReadLines(path, lines), core::FileStatus::Ok) << path;
    EXPECT_GT(lines.size(), 5u) << path;
  }
}

}  // namespace
