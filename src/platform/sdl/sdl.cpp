#include "platform/sdl/sdl.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <vector>

#include "core/files.h"
#include "platform/clock.h"
#include "platform/instance.h"
#include "platform/sdl/display_fd.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/picture.h"
#include "platform/wait.h"

namespace platform {

namespace {

constexpr int kAudioRate = 44100;
constexpr int16_t kAmplitude = 6000;
constexpr double kTicksPerSecond = 18.2;
constexpr double kSilenceHz = 20000;
// Longest sleep of one idle wait: text from an input method arrives on a channel of its own.
constexpr double kLongestIdle_s = 0.1;
// The wait where SDL cannot tell when its events come.
constexpr double kShortIdle_s = 0.01;
// A sound device with nothing to play for this long is closed until the next tone.
constexpr double kQuietClose_s = 0.5;

class SdlPlatform : public core::Platform {
 public:
  SdlPlatform(std::filesystem::path program_dir, SDL_Window* window)
      : core::Platform(std::make_unique<core::Files>(std::move(program_dir))), window_(window) {
    display_fd_ = sdl::DisplayHandle(window);
    SDL_StartTextInput();
  }

  ~SdlPlatform() override {
    if (audio_) SDL_CloseAudioDevice(audio_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  // --- clock ------------------------------------------------------------------------------
  double Seconds() override { return SecondsOfDay(clock_.Now()); }
  double Elapsed() override { return clock_.Elapsed(); }
  std::string DateText() override { return platform::DateText(clock_.Now()); }
  void MonthAndYear(int& month, int& year) override {
    const DateTime now = clock_.Now();
    month = now.month, year = now.year;
  }
  std::string TimeText() override { return platform::TimeText(clock_.Now()); }
  std::string UtcDateText() override { return platform::DateText(clock_.UtcNow()); }
  std::string UtcTimeText() override { return platform::TimeText(clock_.UtcNow()); }
  void SetTimeOfDay(int hour, int minute, int second) override {
    clock_.SetTimeOfDay(hour, minute, second);
  }

  // A pause keeps the window alive: it is redrawn and its keys are kept for later.
  void Pause(double seconds) override {
    double until = Elapsed() + seconds;
    QueueTones();
    for (double left = seconds; left > 0; left = until - Elapsed()) {
      Present();
      Wait(left);
    }
  }

  // --- screen -----------------------------------------------------------------------------
  // Draws on the window's own surface and sends the window system only the rows that
  // changed; a new surface (after a resize) is drawn whole, an uncovered window sent whole.
  void Present() override {
    Pump();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    std::array<core::Rgb, 16> colours{};
    for (int i = 0; i < 16; ++i) colours[static_cast<size_t>(i)] = raster_.ColourOf(i);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    SDL_Rect changed = picture_.Draw(surface, raster_.PageData(raster_.VisualPage()),
                                     raster_.Height(), colours, redraw_);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    redraw_ = false;
    if (resend_) changed = {0, 0, surface->w, surface->h};
    resend_ = false;
    if (changed.w > 0 && changed.h > 0 && SDL_UpdateWindowSurfaceRects(window_, &changed, 1) != 0)
      resend_ = true;
  }

  // --- mouse and window -------------------------------------------------------------------
  bool ResetMouse() override { return true; }

  core::MouseState ReadMouse() override {
    Pump();
    int wx = 0, wy = 0;
    Uint32 buttons = SDL_GetMouseState(&wx, &wy);
    SDL_Rect rect = picture_.Placed().w > 0 ? picture_.Placed() : CurrentRect();
    core::MouseState state;
    state.x = std::clamp((wx - rect.x) * 640 / std::max(rect.w, 1), 0, 639);
    state.y =
        std::clamp((wy - rect.y) * raster_.Height() / std::max(rect.h, 1), 0, raster_.Height() - 1);
    // A click between two looks still counts once.
    state.left = (buttons & SDL_BUTTON_LMASK) != 0 || left_clicked_;
    state.right = (buttons & SDL_BUTTON_RMASK) != 0 || right_clicked_;
    left_clicked_ = right_clicked_ = false;
    return state;
  }

  void SetMousePosition(int x, int y) override {
    SDL_Rect rect = CurrentRect();
    // The middle of the raster pixel, so that reading it back gives the same pixel.
    int wx = rect.x + static_cast<int>((2L * x + 1) * rect.w / 1280);
    int wy = rect.y + static_cast<int>((2L * y + 1) * rect.h / (2L * raster_.Height()));
    SDL_WarpMouseInWindow(window_, wx, wy);
  }

  bool CloseRequested() override {
    Pump();
    return close_ || StopSignalled();
  }

 protected:
  std::string ReadDeviceKey() override {
    Pump();
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
  }

  // Tones wait here until the next idle wait or pause: opening the sound device takes a
  // while, and the first frame should not wait for it.
  void PlayTone(double hz, double ticks) override {
    if (ticks > 0) pending_tones_.push_back({hz, ticks});
  }

  void QueueTones() {
    if (pending_tones_.empty()) return;
    if (!audio_tried_) OpenAudio();
    if (!audio_ && audio_usable_) OpenAudioDevice();
    for (const auto& [hz, ticks] : pending_tones_)
      if (audio_) QueueTone(hz, ticks);
    pending_tones_.clear();
  }

  void QueueTone(double hz, double ticks) {
    quiet_since_ = -1;
    size_t count = static_cast<size_t>(std::lround(ticks / kTicksPerSecond * audio_rate_));
    samples_.resize(count);
    if (hz >= kSilenceHz || hz <= 0 || hz >= audio_rate_ / 2.0) {
      std::fill(samples_.begin(), samples_.end(), int16_t{0});
    } else {
      // A square wave, its phase carried on so that queued tones join without a click.
      double step = hz / audio_rate_;
      for (auto& sample : samples_) {
        sample = phase_ < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
        phase_ += step;
        if (phase_ >= 1) phase_ -= 1;
      }
    }
    SDL_QueueAudio(audio_, samples_.data(), static_cast<Uint32>(count * sizeof(int16_t)));
  }

  void ModeChanged() override { redraw_ = true; }

  // Waits on the window system's connection and the devices together, so that a key and a
  // received byte both end the wait at once; where SDL has no descriptor to give, a short wait.
  void WaitForInput(double max_seconds, std::span<const int> wake_handles) override {
    QueueTones();
    CloseQuietAudio();
    Pump();
    if (!keys_.empty() || close_) return;
    if (display_fd_ < 0) {
      WaitForHandles(wake_handles, std::min(max_seconds, kShortIdle_s));
    } else {
      handles_.assign(wake_handles.begin(), wake_handles.end());
      handles_.push_back(display_fd_);
      WaitForHandles(handles_, std::min(max_seconds, kLongestIdle_s));
    }
    Pump();
  }

 private:
  void ToggleFullScreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redraw_ = true;
  }

  SDL_Rect CurrentRect() const {
    int window_w = 0, window_h = 0;
    SDL_GetWindowSize(window_, &window_w, &window_h);
    return sdl::PictureRect(window_w, window_h);
  }

  void OpenAudio() {
    audio_tried_ = true;
    // No sound device is no failure: the tone log still records every tone.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    OpenAudioDevice();
    audio_usable_ = audio_ != 0;
  }

  // An open device keeps a thread waking for every buffer even in silence, so a quiet
  // device is closed and opened again for the next tone.
  void CloseQuietAudio() {
    if (!audio_) return;
    if (SDL_GetQueuedAudioSize(audio_) > 0) {
      quiet_since_ = -1;
      return;
    }
    if (quiet_since_ < 0) quiet_since_ = Elapsed();
    if (Elapsed() - quiet_since_ < kQuietClose_s) return;
    SDL_CloseAudioDevice(audio_);
    audio_ = 0;
    quiet_since_ = -1;
  }

  void OpenAudioDevice() {
    SDL_AudioSpec want{}, have{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!audio_) return;
    audio_rate_ = have.freq;
    SDL_PauseAudioDevice(audio_, 0);
  }

  // Sleeps until an event arrives or the time is up, then takes all waiting events.
  void Wait(double seconds) {
    SDL_Event event;
    int ms = static_cast<int>(std::ceil(seconds * 1000));
    if (ms > 0 && SDL_WaitEventTimeout(&event, ms)) Handle(event);
    Pump();
  }

  void Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT: close_ = true; break;
      case SDL_WINDOWEVENT:
        // A resize leaves SDL's surface invalid: the next one is drawn whole.
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) redraw_ = true;
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) resend_ = true;
        break;
      case SDL_KEYDOWN: {
        const SDL_Keysym& sym = event.key.keysym;
        if (sym.scancode == SDL_SCANCODE_F11) {
          ToggleFullScreen();
          swallow_text_ = true;
          break;
        }
        sdl::KeyMods mods;
        mods.shift = (sym.mod & KMOD_SHIFT) != 0;
        mods.ctrl = (sym.mod & KMOD_CTRL) != 0;
        mods.alt = (sym.mod & KMOD_ALT) != 0;
        mods.num_lock = (sym.mod & KMOD_NUM) != 0;
        sdl::KeyPress press = sdl::TranslatePress(sym.scancode, sym.sym, mods);
        // A text event belongs to the key pressed just before it, so each press decides.
        swallow_text_ = press.swallow_text;
        if (!press.key.empty()) keys_.push_back(press.key);
        break;
      }
      case SDL_TEXTINPUT: {
        if (swallow_text_) {
          swallow_text_ = false;
          break;
        }
        for (char c : sdl::TextToCp437(event.text.text)) keys_.emplace_back(1, c);
        break;
      }
      case SDL_MOUSEWHEEL: {
        // The wheel zooms as "]" (in) and "[" (out) do, one key a notch.
        int notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        for (; notches > 0; --notches) keys_.emplace_back("]");
        for (; notches < 0; ++notches) keys_.emplace_back("[");
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) left_clicked_ = true;
        if (event.button.button == SDL_BUTTON_RIGHT) right_clicked_ = true;
        break;
      default: break;
    }
    // Keys are not lost, but a stuck program must not gather them without end.
    if (keys_.size() > 256) keys_.pop_front();
  }

  SDL_Window* window_;
  RealClock clock_;
  int display_fd_ = -1;  // the X connection, readable when window events come
  std::vector<int> handles_;
  SDL_AudioDeviceID audio_ = 0;
  bool audio_usable_ = false;
  bool audio_tried_ = false;  // the sound system is started at the first tone
  std::vector<std::pair<double, double>> pending_tones_;  // hz, ticks
  double quiet_since_ = -1;
  int audio_rate_ = kAudioRate;
  double phase_ = 0;
  std::vector<int16_t> samples_;
  std::deque<std::string> keys_;
  bool swallow_text_ = false;
  bool close_ = false;
  bool left_clicked_ = false, right_clicked_ = false;
  bool redraw_ = true;   // draw the surface whole
  bool resend_ = false;  // send the window system the whole surface
  sdl::Picture picture_;
};

}  // namespace

std::unique_ptr<core::Platform> MakeSdlPlatform(std::filesystem::path program_dir,
                                                std::string& error) {
  SDL_SetMainReady();
  // Our own stop signals end the program with a save; SDL's would only close the window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  // With no display SDL falls back to drivers that show nothing; only take them when asked.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    error = "no display";
    SDL_Quit();
    return nullptr;
  }
  // On X11 the window's surface goes to the server through shared memory; left to itself SDL
  // would put a GL renderer behind it, which without a GPU is software GL: its threads cost
  // CPU while idle, and starting it delays the first frame.
  if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int width = 1280, height = 960;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
      (usable.w < width || usable.h < height))
    width = 640, height = 480;
  SDL_Window* window = SDL_CreateWindow("vorn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_RESIZABLE);
  if (!window) {
    error = SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, 320, 240);
  if (!SDL_GetWindowSurface(window)) {
    error = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  auto platform = std::make_unique<SdlPlatform>(std::move(program_dir), window);
  platform->Present();
  return platform;
}

}  // namespace platform
