// The window backend on SDL's dummy video driver: key events as the X server sends them,
// the mouse in raster pixels, tones through the audio queue, closing.

#include "platform/sdl/sdl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "core/platform.h"
#include "platform/sdl/keymap.h"
#include "support/test_program.h"

namespace {

std::string Ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

class SdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  std::unique_ptr<core::Platform> Open() {
    std::string error;
    auto platform = platform::MakeSdlPlatform(dir.dir(), error);
    EXPECT_TRUE(platform) << error;
    return platform;
  }
  vorntest::TestProgram dir{false};
};

void PushKey(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod, const char* text = nullptr) {
  SDL_Event down{};
  down.type = SDL_KEYDOWN;
  down.key.state = SDL_PRESSED;
  down.key.keysym.scancode = scancode;
  down.key.keysym.sym = keycode;
  down.key.keysym.mod = mod;
  SDL_PushEvent(&down);
  if (text) {
    SDL_Event input{};
    input.type = SDL_TEXTINPUT;
    SDL_strlcpy(input.text.text, text, sizeof input.text.text);
    SDL_PushEvent(&input);
  }
}

std::vector<std::string> DrainKeys(core::Platform& platform) {
  std::vector<std::string> keys;
  for (std::string key; !(key = platform.ReadKey()).empty();) keys.push_back(key);
  return keys;
}

TEST_F(SdlTest, TheWheelZoomsAndF11IsNoKey) {
  auto platform = Open();
  ASSERT_TRUE(platform);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  SDL_PushEvent(&wheel);
  wheel.wheel.y = -1;
  SDL_PushEvent(&wheel);
  PushKey(SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE);
  EXPECT_EQ(DrainKeys(*platform), (std::vector<std::string>{"]", "]", "["}));
}

TEST_F(SdlTest, KeyEventsBecomePcKeyStrings) {
  auto platform = Open();
  ASSERT_TRUE(platform);
  PushKey(SDL_SCANCODE_A, SDLK_a, KMOD_NONE, "a");
  PushKey(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, "A");
  PushKey(SDL_SCANCODE_X, SDLK_x, KMOD_LALT, "x");  // the text of Alt-X is dropped
  PushKey(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL);      // no text comes with Ctrl-C
  PushKey(SDL_SCANCODE_B, SDLK_b, KMOD_NONE, "b");  // and the next letter is not lost
  PushKey(SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE);
  PushKey(SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE);
  PushKey(SDL_SCANCODE_F2, SDLK_F2, KMOD_LSHIFT);
  PushKey(SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE);
  PushKey(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_RCTRL);
  PushKey(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_LCTRL);
  PushKey(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE);      // keypad without NumLock: Up
  PushKey(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, "8");  // with NumLock: the digit
  PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, "\r");
  PushKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE);
  PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE);
  PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT);  // a modifier alone gives nothing
  PushKey(SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, KMOD_NONE, "\xC2\xB0");  // a degree sign
  EXPECT_EQ(
      DrainKeys(*platform),
      (std::vector<std::string>{"a", "A", Ext(45), "\x03", "b", Ext(59), Ext(68), Ext(85), Ext(72),
                                Ext(132), Ext(118), Ext(72), "8", "\r", "\x1b", "\b", "\xF8"}));
}

TEST(SdlKeymap, TheTableCoversTheKeysThePcCodesNeed) {
  using platform::sdl::PcScanCode;
  using platform::sdl::TranslatePress;
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_F1), 0x3B);
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_UP), 0x48);
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_PAGEDOWN), 0x51);
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_A), 0x1E);
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_X), 0x2D);
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_M), 0x32);
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_APPLICATION), 0);
  // Every Alt-letter agrees with the key-script names.
  for (char c = 'a'; c <= 'z'; ++c) {
    platform::sdl::KeyMods alt;
    alt.alt = true;
    auto press = TranslatePress(SDL_SCANCODE_A + (c - 'a'), c, alt);
    EXPECT_EQ(press.key, Ext(core::LetterScanCode(c))) << c;
    EXPECT_TRUE(press.swallow_text);
  }
  const struct {
    SDL_Scancode scancode;
    int scan;
  } plain[] = {{SDL_SCANCODE_HOME, 71},     {SDL_SCANCODE_END, 79},    {SDL_SCANCODE_PAGEUP, 73},
               {SDL_SCANCODE_PAGEDOWN, 81}, {SDL_SCANCODE_LEFT, 75},   {SDL_SCANCODE_RIGHT, 77},
               {SDL_SCANCODE_DOWN, 80},     {SDL_SCANCODE_INSERT, 82}, {SDL_SCANCODE_DELETE, 83},
               {SDL_SCANCODE_F5, 63}};
  for (const auto& c : plain)
    EXPECT_EQ(TranslatePress(c.scancode, 0, {}).key, Ext(c.scan)) << c.scan;
  // A key the layout turns into a letter (AZERTY's A on the Q key) gives that letter's code.
  platform::sdl::KeyMods alt;
  alt.alt = true;
  EXPECT_EQ(TranslatePress(SDL_SCANCODE_Q, 'a', alt).key, Ext(30));
  EXPECT_EQ(platform::sdl::TextToCp437("\xC3\xA9t\xC3\xA9 \xE2\x96\x88\xE2\x82\xAC!"),
            "\x82t\x82 \xDB!");                           // the euro sign has no place
  EXPECT_EQ(platform::sdl::TextToCp437("\xFF\xC3"), "");  // broken UTF-8
}

TEST_F(SdlTest, MousePositionIsInRasterPixels) {
  auto platform = Open();
  ASSERT_TRUE(platform);
  EXPECT_TRUE(platform->ResetMouse());
  for (auto [x, y] : {std::pair{320, 175}, {0, 0}, {639, 349}, {17, 201}}) {
    platform->SetMousePosition(x, y);
    auto mouse = platform->ReadMouse();
    EXPECT_EQ(mouse.x, x);
    EXPECT_EQ(mouse.y, y);
  }
  platform->SetMode(8);  // 200 lines: the same window, rows of another height
  platform->SetMousePosition(100, 199);
  EXPECT_EQ(platform->ReadMouse().y, 199);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&click);
  EXPECT_TRUE(platform->ReadMouse().left);  // a click between two reads still counts
  EXPECT_FALSE(platform->ReadMouse().left);
}

TEST_F(SdlTest, KeysPressedDuringAPauseAreKeptAndQuitAsksToClose) {
  auto platform = Open();
  ASSERT_TRUE(platform);
  EXPECT_FALSE(platform->CloseRequested());
  // A key pressed during a pause is kept for later.
  PushKey(SDL_SCANCODE_F3, SDLK_F3, KMOD_NONE);
  platform->Pause(0.01);
  platform->Idle(0.05);
  EXPECT_EQ(platform->ReadKey(), Ext(61));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_TRUE(platform->CloseRequested());
}

TEST_F(SdlTest, NoSoundDeviceIsNoFailure) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto platform = Open();
  ASSERT_TRUE(platform);
  platform->Tone(700, 1);
  ASSERT_EQ(platform->ToneLog().size(), 1u);
  EXPECT_EQ(platform->ToneLog()[0].hz, 700);
}

TEST_F(SdlTest, TonesAreSquareWavesOfTheirLengthAndSilenceIsSilent) {
  auto raw = dir.dir() / "tone.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  {
    auto platform = Open();
    ASSERT_TRUE(platform);
    platform->Tone(700, 3.64);    // 0.2 s
    platform->Tone(20000, 1.82);  // 0.1 s of silence
    platform->Tone(1000, 3.64);
    platform->Pause(0.6);  // the disk driver plays faster than real time
  }
  std::ifstream in(raw, std::ios::binary);
  std::vector<int16_t> samples;
  for (int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
  // Runs of sound and of silence, with the sign changes in each sound run.
  struct Run {
    bool sound;
    size_t length;
    int changes;
  };
  std::vector<Run> runs;
  for (size_t i = 0; i < samples.size(); ++i) {
    bool sound = samples[i] != 0;
    if (runs.empty() || runs.back().sound != sound) runs.push_back({sound, 0, 0});
    if (sound && runs.back().length > 0 && (samples[i] > 0) != (samples[i - 1] > 0))
      ++runs.back().changes;
    ++runs.back().length;
  }
  if (!runs.empty() && !runs.front().sound) runs.erase(runs.begin());
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(runs[0].length, 8820u);  // 3.64 ticks at 44100 Hz
  EXPECT_NEAR(runs[0].changes / 2.0 / 0.2, 700, 10);
  EXPECT_GE(runs[1].length, 4410u);
  EXPECT_EQ(runs[2].length, 8820u);
  EXPECT_NEAR(runs[2].changes / 2.0 / 0.2, 1000, 10);
}

}  // namespace
