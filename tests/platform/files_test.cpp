// DOS paths inside the program directory, text lines, and writes that never leave half a file.

#include "core/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <thread>

#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "support/test_program.h"

namespace {

namespace fs = std::filesystem;
using core::FileStatus;

// Reads in binary so that carriage returns and other odd bytes reach the comparisons untouched. A
// file that cannot be opened gives an empty text, not an error.
std::string HostText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Puts exact bytes on the host without going through core::Files. The parent directories come
// first because an ofstream does not make them; the unnamed stream closes at the end of its
// statement, so the text can be read back on the next line.
void HostWrite(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Members are initialised in the order written: disk and dir are both taken from t, so t has to
// stay first. Each test gets its own fixture, and tests that count directory entries rely on the
// directory starting empty.
class FilesTest : public ::testing::Test {
 protected:
  vorntest::TestProgram t{false};
  core::Files& disk = t.platform().Disk();
  fs::path dir = t.dir();
};

TEST_F(FilesTest, ComponentsMatchWithoutRegardToCase) {
  HostWrite(dir / "Maps" / "usa.Map", "1\r\n");
  // The answer carries the spelling found on the host, component by component, not the spelling
  // that was asked for.
  EXPECT_EQ(disk.Resolve("MAPS\\USA.MAP"), dir / "Maps" / "usa.Map");
  EXPECT_EQ(disk.Resolve("maps/usa.map"), dir / "Maps" / "usa.Map");  // either separator
  EXPECT_TRUE(disk.Exists("mApS\\UsA.mAp"));
  // A new file keeps the name as written, in the directory that is there.
  EXPECT_EQ(disk.WriteLines("MAPS\\NEW.MAP", {"x"}), FileStatus::Ok);
  EXPECT_TRUE(fs::exists(dir / "Maps" / "NEW.MAP"));
}

TEST_F(FilesTest, LeadingBackSlashAndSlashMeanTheProgramDirectory) {
  EXPECT_EQ(disk.Resolve("\\CFIGQEL.VOR"), dir / "CFIGQEL.VOR");
  // A leading slash does not reach the host's root: the rest is looked up below dir. No "etc"
  // directory exists there, so the read that follows reports the missing path.
  EXPECT_EQ(disk.Resolve("/etc/passwd"), dir / "etc" / "passwd");
  // The make_unique temporary only supplies something for the output parameter to refer to; it
  // lives until the end of the full expression.
  EXPECT_EQ(disk.ReadBytes("/etc/passwd", *std::make_unique<std::string>()),
            FileStatus::PathNotFound);
}

TEST_F(FilesTest, NamesThatWouldLeaveTheDirectoryOrCannotBeDosNamesAreRefused) {
  // The folder above is shared (the system's temporary folder): only a new "x" there counts.
  const bool x_was_there = fs::exists(dir.parent_path() / "x");
  // Steps upward, names with nothing in them and characters DOS keeps for itself. There is no MAPS
  // directory here, yet the answer is BadName and not PathNotFound, so a bad name outranks a
  // missing directory.
  for (const char* bad : {"..\\x", "MAPS\\..\\..\\x", ".", "", "\\", "A*B", "x?y", "MAPS\\A:B",
                          "a|b", "a<b", "a\"b"}) {
    fs::path host;
    EXPECT_EQ(disk.Locate(bad, host), FileStatus::BadName) << bad;
    EXPECT_FALSE(disk.Resolve(bad).has_value()) << bad;
    EXPECT_NE(disk.WriteLines(bad, {"x"}), FileStatus::Ok) << bad;
  }
  // The length of 3 keeps the zero byte inside the string. Built from the literal alone it would
  // end at "a", which is an ordinary name.
  EXPECT_EQ(disk.Locate(std::string("a\0b", 3), *std::make_unique<fs::path>()),
            FileStatus::BadName);
  if (!x_was_there) {
    EXPECT_FALSE(fs::exists(dir.parent_path() / "x"));
  }
}

TEST_F(FilesTest, MissingFilesAndDirectoriesHaveTheirNumbers) {
  std::vector<std::string> lines;
  EXPECT_EQ(disk.ReadLines("NOFILE.TXT", lines), FileStatus::NotFound);
  // Only a missing last component is NotFound; a missing directory before it is PathNotFound, for
  // reading and for writing alike.
  EXPECT_EQ(disk.ReadLines("NODIR\\FILE.TXT", lines), FileStatus::PathNotFound);
  EXPECT_EQ(disk.WriteLines("NODIR\\FILE.TXT", {"x"}), FileStatus::PathNotFound);
  EXPECT_EQ(disk.Remove("NOFILE.TXT"), FileStatus::NotFound);
  EXPECT_EQ(disk.MakeDirectory("LOGS"), FileStatus::Ok);
  EXPECT_EQ(disk.WriteLines("logs\\a.log", {"x"}), FileStatus::Ok);
  fs::create_directory(dir / "AFILE.TXT");  // a directory is not a file
  EXPECT_EQ(disk.ReadLines("AFILE.TXT", lines), FileStatus::NotFound);
}

TEST_F(FilesTest, DriveLettersReachOnlyMappedDirectories) {
  fs::path share = dir / "share";
  fs::create_directory(share);
  HostWrite(dir / "SYSTEM" / "DEVICES.SYS", "D: " + share.string() + "\r\nCOM1: sim\r\n");
  // The fixture's platform was made before DEVICES.SYS was written, so a second one is built on
  // the same directory to take up the mapping.
  platform::HeadlessPlatform mapped(dir, std::make_unique<platform::ManualClock>());
  auto& files = mapped.Disk();
  // BAKS does not exist in the share. Resolve still gives a path, keeping the missing components
  // as written.
  EXPECT_EQ(files.Resolve("D:\\BAKS\\X.BK"), share / "BAKS" / "X.BK");
  // Without a separator after the colon the name still starts at the mapped directory, and the
  // drive letter matches in either case.
  EXPECT_EQ(files.Resolve("d:x.bk"), share / "x.bk");
  EXPECT_EQ(files.WriteLines("D:\\NET.BK", {"a"}), FileStatus::Ok);
  EXPECT_EQ(HostText(share / "NET.BK"), "a\r\n");
  fs::path host;
  // A letter without a mapping counts as a missing path, while climbing out of a mapped drive is a
  // bad name, just as in the program directory.
  EXPECT_EQ(files.Locate("E:\\X.BK", host), FileStatus::PathNotFound);
  EXPECT_EQ(files.Locate("D:\\..\\x", host), FileStatus::BadName);
  EXPECT_EQ(mapped.DeviceFor("com1"), "sim");
}

TEST_F(FilesTest, LinesAreWrittenWithCrLfAndReadWithOrWithoutIt) {
  EXPECT_EQ(disk.WriteLines("A.TXT", {"one", "", "three"}), FileStatus::Ok);
  EXPECT_EQ(HostText(dir / "A.TXT"), "one\r\n\r\nthree\r\n");
  EXPECT_EQ(disk.AppendLines("A.TXT", {"four"}), FileStatus::Ok);
  EXPECT_EQ(HostText(dir / "A.TXT"), "one\r\n\r\nthree\r\nfour\r\n");
  // Three kinds of ending in one file: a bare LF, CR LF, and none at all. The unfinished last line
  // still counts as a line.
  HostWrite(dir / "B.TXT", "unix\nlines\r\nlast without end");
  std::vector<std::string> lines;
  ASSERT_EQ(disk.ReadLines("b.txt", lines), FileStatus::Ok);
  EXPECT_EQ(lines, (std::vector<std::string>{"unix", "lines", "last without end"}));
  // The literal is split after \x1a because a hex escape takes in as many hex digits as follow,
  // and the "a" and "f" of "after" are such digits.
  HostWrite(dir / "C.TXT",
            "before\r\n\x1a"
            "after\r\n");  // the DOS end-of-file mark
  // The vector still holds the three lines of B.TXT, so this also shows that reading replaces the
  // contents and does not add to them.
  ASSERT_EQ(disk.ReadLines("C.TXT", lines), FileStatus::Ok);
  EXPECT_EQ(lines, (std::vector<std::string>{"before"}));
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldFileWhole) {
  ASSERT_EQ(disk.WriteLines("BACKUP.BK", {"old contents"}), FileStatus::Ok);
  // A file-size limit makes the write fail part way, as a full disk would.
  struct sigaction ignore {
  }, saved{};
  // By default SIGXFSZ ends the process. Ignored, it lets the write beyond the limit come back as
  // an ordinary error.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &saved);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be set
  // again without privileges.
  rlimit small = old_limit;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // 5000 bytes against a limit of 1000 cannot fit. The status is only stored here and checked once
  // limit and signal handling are restored, so that test output is not held to the limit.
  FileStatus status = disk.WriteBytes("BACKUP.BK", std::string(5000, 'x'));
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &saved, nullptr);
  EXPECT_EQ(status, FileStatus::DiskFull);
  EXPECT_EQ(HostText(dir / "BACKUP.BK"), "old contents\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
      << "the temporary file is gone";
  // A good write replaces it.
  EXPECT_EQ(disk.WriteLines("backup.bk", {"new"}), FileStatus::Ok);
  // The lower-case name replaced the file under its existing upper-case spelling and made no
  // second file.
  EXPECT_EQ(HostText(dir / "BACKUP.BK"), "new\r\n");
}

// Writers in several threads of one process on one file: each call has its own temporary
// file, so the file is always one writer's whole text and no temporary file stays.
TEST_F(FilesTest, ConcurrentWritesOfOneFileNeverMix) {
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w)
    writers.emplace_back([this, w] {
      // Each writer fills its 200 lines with one letter of its own, 'a' to 'd', so a single
      // foreign character gives a mixture away.
      std::vector<std::string> lines(200, std::string(100, static_cast<char>('a' + w)));
      for (int i = 0; i < 50; ++i) EXPECT_EQ(disk.WriteLines("SHARED.TXT", lines), FileStatus::Ok);
    });
  for (int i = 0; i < 200; ++i) {
    std::vector<std::string> lines;
    // Until the first writer has finished there may be no file yet; such a round is skipped.
    if (disk.ReadLines("SHARED.TXT", lines) != FileStatus::Ok) continue;
    ASSERT_EQ(lines.size(), 200u);
    // Whichever writer came last, its letter at the very start must fill all the lines.
    for (const auto& line : lines) ASSERT_EQ(line, std::string(100, lines[0][0]));
  }
  for (auto& writer : writers) writer.join();
  // Counted after the joins, when no writer can still have a temporary file open.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, ReadingIsBoundedWhateverTheFile) {
  std::vector<std::string> lines;
  // One huge line is cut at the line length; the next line is whole.
  HostWrite(dir / "LONG.TXT", std::string(3 << 20, 'x') + "\r\nnext\r\n");
  ASSERT_EQ(disk.ReadLines("LONG.TXT", lines), FileStatus::Ok);
  // Two lines and no more: the part of the 3 MiB line beyond the limit is dropped, not passed on
  // as further lines.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(core::kMaxLineLength, 'x'));
  EXPECT_EQ(lines[1], "next");
  // Endless empty lines stop at the line count.
  HostWrite(dir / "MANY.TXT", std::string(core::kMaxFileLines + 5000, '\n'));
  ASSERT_EQ(disk.ReadLines("MANY.TXT", lines), FileStatus::Ok);
  EXPECT_EQ(lines.size(), core::kMaxFileLines);
  // Long lines stop at the byte count.
  std::string block;
  for (int i = 0; i < 3000; ++i) block += std::string(core::kMaxLineLength, 'y') + "\n";
  HostWrite(dir / "BIG.TXT", block);
  ASSERT_EQ(disk.ReadLines("BIG.TXT", lines), FileStatus::Ok);
  // This holds only while 3000 lines of full length exceed kMaxFileBytes; if that limit is raised
  // far enough, the loop above needs more lines.
  EXPECT_EQ(lines.size(), core::kMaxFileBytes / core::kMaxLineLength);
}

TEST_F(FilesTest, ListingMatchesDosWildcardsSorted) {
  for (const char* name : {"b.txt", "A.TXT", "c.map", "NOEXT", "d.TxT"})
    HostWrite(dir / "README" / name, "");
  fs::create_directory(dir / "README" / "SUB.TXT");  // directories are not listed
  EXPECT_EQ(disk.List("readme\\*.txt"), (std::vector<std::string>{"A.TXT", "b.txt", "d.TxT"}));
  // As in DOS, *.* also takes NOEXT, which has no dot. That makes five files, with SUB.TXT left
  // out as a directory.
  EXPECT_EQ(disk.List("README\\*.*").size(), 5u);
  EXPECT_TRUE(disk.List("NODIR\\*.*").empty());
  // A '?' stands for exactly one character: in MAP12.X it takes the 1, and the dot then meets the
  // 2 and fails. A '*' may take nothing, so it matches even the empty name, and letters match in
  // either case.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"*.TXT", "a.txt", true},
      {"MAP?.*", "MAP1.X", true},
      {"MAP?.*", "MAP12.X", false},
      {"*.*", "NOEXT", true},
      {"A*B*C", "AxxBxxC", true},
      {"A*B*C", "AxxBxx", false},
      {"?", "", false},
      {"*", "", true},
      {"*x", "abx", true},
  };
  for (const auto& [pattern, name, match] : cases)
    EXPECT_EQ(core::WildcardMatch(pattern, name), match) << pattern << " " << name;
}

}  // namespace
