// The real vorn binary, headless, driven by a key script: it starts, answers a prompt, quits
// and leaves a screenshot; missing or unreadable files never crash it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/font.h"
#include "support/test_program.h"

// Runs the built binary through the timeout tool in a throwaway directory, then judges it by exit
// status, captured log and screenshots. The fixture makes the directory, a test writes a key
// script into it, and Run starts the program and waits for its end, so log and pictures are
// complete when read. Screen text is checked by turning pixels back into characters with the
// program's own font table. The environment declared here is handed on to the child unchanged.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Pixels lie row by row, three bytes each, without padding. White does not check its coordinates,
// so they must lie inside the picture.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool White(int x, int y) const {
    // With a width of 640, pixel (8, 14) starts at byte 3 * (14 * 640 + 8) = 26904.
    const uint8_t* px = &rgb[static_cast<size_t>(3 * (y * width + x))];
    return px[0] == 255 && px[1] == 255 && px[2] == 255;
  }
};

bool ReadPng(const fs::path& path, Picture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format must be set before PNG_IMAGE_SIZE, which takes the bytes per pixel from it.
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// A text row of a 350-line screen read by its white ink.
std::string WhiteRow(const Picture& pic, int row) {
  std::string text;
  for (int col = 0; col < 80; ++col) {
    // A '?' in the result is either a real question mark or a cell that matched no glyph.
    char found = '?';
    for (int ch = 32; ch < 127 && found == '?'; ++ch) {
      bool match = true;
      for (int y = 0; y < 14 && match; ++y)
        for (int x = 0; x < 8 && match; ++x)
          match = static_cast<bool>(core::kFont8x14[ch * 14 + y] & (0x80 >> x)) ==
                  pic.White(col * 8 + x, (row - 1) * 14 + y);
      if (match) found = static_cast<char>(ch);
    }
    text += found;
  }
  return text;
}

// Script, log and data directory all sit under work_, so removing that one tree cleans up
// everything.
class Vorn : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vorn-e2e-XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so the path may be used only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    work_ = pattern;
    data_ = work_ / "data";
    fs::create_directories(data_);
    if (fs::exists(vorntest::SourceDir() / "data")) vorntest::CopyShippedData(data_);
  }
  void TearDown() override {
    // With an error code, remove_all reports a failed removal there instead of throwing out of the
    // clean-up.
    std::error_code ec;
    fs::remove_all(work_, ec);
  }

  fs::path Script(const std::string& text) {
    fs::path path = work_ / "script.keys";
    std::ofstream(path) << text;
    return path;
  }

  // Runs vorn with the arguments, at most 60 seconds; the wait status.
  int Run(const std::vector<std::string>& args) {
    // On expiry timeout exits with 124, which no test here accepts, so a hang shows as a failure.
    std::vector<std::string> argv = {"timeout", "60", VORN_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers refer to the strings in argv, which must stay unchanged until the spawn is
    // done.
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string log = (work_ / "vorn.log").string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open action: stderr then shares the log that stdout already points to.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "timeout", &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // On Linux -1 does not count as a normal exit, so the WIFEXITED checks also catch a failed
    // spawn.
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  std::string Log() {
    std::ifstream in(work_ / "vorn.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path work_, data_;
};

TEST_F(Vorn, HeadlessRunAnswersTheQuitPromptAndLeavesAScreenshot) {
  fs::path prompt = work_ / "prompt.png", out = work_ / "out.png";
  fs::path script = Script(
      "# the quit prompt, answered with X\n"
      "wait 0.2\n"
      "key Q\n"
      "shot " +
      prompt.string() +
      "\n"
      "key X\n"
      "quit\n");
  int status = Run({"--headless", "--data", data_.string(), "--script", script.string(),
                    "--screenshot", out.string()});
  ASSERT_TRUE(WIFEXITED(status)) << Log();
  EXPECT_EQ(WEXITSTATUS(status), 0) << Log();

  Picture asked;
  ASSERT_TRUE(ReadPng(prompt, asked)) << Log();
  // The size is asserted before WhiteRow, which indexes pixels on the assumption of 80 columns by
  // 8.
  ASSERT_EQ(asked.width, 640);
  ASSERT_EQ(asked.height, 350);
  std::string asked_text =
      " Quit with changes, eXit and save, ESC with no saves, any key to resume ? _";
  // The prompt has 75 characters; the five added spaces require the rest of the row to be blank.
  EXPECT_EQ(WhiteRow(asked, 25), asked_text + std::string(80 - asked_text.size(), ' '));

  Picture last;
  ASSERT_TRUE(ReadPng(out, last));
  EXPECT_EQ(last.width, 640);
  EXPECT_EQ(last.height, 350);
  // "X" saved the standard backup, with the quit notice on the screen.
  EXPECT_TRUE(fs::is_regular_file(data_ / "BAKS" / "BACKUP.BK")) << Log();
  EXPECT_EQ(WhiteRow(last, 1),
            " All current data will be saved in BACKUP.BK for re-Load using the FILE-LOAD    ");
}

TEST_F(Vorn, MissingOrUnreadableFilesNeverCrashIt) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    // True where the program must refuse the directory with status 2 rather than run the script.
    bool not_a_program_dir = false;
  } cases[] = {
      {"no program directory", [](const fs::path& dir) { fs::remove_all(dir); }, true},
      {"empty program directory",
       [](const fs::path& dir) {
         fs::remove_all(dir);
         fs::create_directories(dir);
       },
       true},
      {"configuration unreadable",
       [](const fs::path& dir) {
         for (const auto& entry : fs::directory_iterator(dir))
           if (entry.path().filename().string().rfind("CFIGQEL", 0) == 0) fs::remove_all(entry);
         // A directory under the file's name exists but cannot be read as a file, whatever the
         // user's permissions.
         fs::create_directories(dir / "CFIGQEL.VOR");
       }},
      {"map lists missing", [](const fs::path& dir) { fs::remove_all(dir / "MAPLISTS"); }, true},
      {"map list unreadable",
       [](const fs::path& dir) {
         fs::remove_all(dir / "MAPLISTS");
         fs::create_directories(dir / "MAPLISTS" / "MAPLIST.USA");
       }},
  };
  for (const auto& c : cases) {
    // The cases share one test, so the fixture is rebuilt by hand to keep one case's damage from
    // the next.
    TearDown();
    SetUp();
    c.damage(data_);
    fs::path out = work_ / "out.png";
    fs::path script = Script("wait 0.2\nkey A\nquit\n");
    int status = Run({"--headless", "--data", data_.string(), "--script", script.string(),
                      "--screenshot", out.string()});
    ASSERT_TRUE(WIFEXITED(status)) << c.name << "\n" << Log();
    // Sanitizer reports go to stderr, which Run sends into the log.
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << c.name << "\n" << Log();
    if (c.not_a_program_dir) {
      // Told on the terminal before any window opens, with the way out.
      EXPECT_EQ(WEXITSTATUS(status), 2) << c.name << "\n" << Log();
      EXPECT_NE(Log().find("is not a vorn program directory"), std::string::npos) << Log();
      EXPECT_NE(Log().find("--data"), std::string::npos) << Log();
      // A refused start is not expected to leave a picture, so the screenshot checks are skipped.
      continue;
    }
    // It goes on to the end of the script, or stops with its own message.
    EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1) << c.name << "\n" << Log();
    Picture pic;
    EXPECT_TRUE(ReadPng(out, pic)) << c.name;
    EXPECT_EQ(pic.width, 640) << c.name;
  }
}

}  // namespace
