/*
 * Turns text into timed tones for the speaker: MorseCode supplies the dots and dashes, and
 * SendMorse queues a tone and a silence for each of them without waiting for the sound.
 */
#include "core/morse.h"

#include <cctype>

#include "core/program.h"
#include "core/prompts.h"
#include "core/sound.h"

namespace core {

namespace {
constexpr double kToneHz = 800;
}

std::string MorseCode(char c) {
  static const char* const kLetters[26] = {".-",   "-...", "-.-.", "-..",  ".",    "..-.", "--.",
                                           "....", "..",   ".---", "-.-",  ".-..", "--",   "-.",
                                           "---",  ".--.", "--.-", ".-.",  "...",  "-",    "..-",
                                           "...-", ".--",  "-..-", "-.--", "--.."};
  static const char* const kDigits[10] = {"-----", ".----", "..---", "...--", "....-",
                                          ".....", "-....", "--...", "---..", "----."};
  auto u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (u >= 'A' && u <= 'Z') return kLetters[u - 'A'];
  if (u >= '0' && u <= '9') return kDigits[u - '0'];
  switch (u) {
    case '.': return ".-.-.-";
    case ',': return "--..--";
    case '=': return "-...-";
    case '/': return "-..-.";
    case '?': return "..--..";
    default: return {};
  }
}

void SendMorse(Program& p, std::string_view text) {
  if (core::IsOn(p.config.QuietBeeps) || p.core.ScreenDozing) return;
  if (text.size() > 3) core::ShowNotice(p, "Paused - Sending CW", 14);
  // The floor is written back to the setting and rules out a division by zero. The dot length d is
  // in ticks of 1/18.2 second, so speed 15 gives one tick, about 55 ms.
  if (p.config.CwSpeed < 5) p.config.CwSpeed = 5;
  const double d = 15.0 / p.config.CwSpeed;
  // The tones queue on the platform and sound while the loop goes on.
  auto tone = [&](double hz, double ticks) { p.platform.Tone(hz, ticks); };
  for (char c : text) {
    if (c == ' ') {
      // Three rounds of 4 d and a last 3 d make 15 d of silence, on top of the 4 d that end a
      // sounded character.
      for (int i = 0; i < 3; ++i) tone(core::kSilenceHz, 3 * d), tone(core::kSilenceHz, d);
      tone(core::kSilenceHz, 3 * d);
      continue;
    }
    std::string code = MorseCode(c);
    if (code.empty()) continue;
    for (char element : code) {
      tone(kToneHz, element == '.' ? d : 3 * d);
      tone(core::kSilenceHz, d);
    }
    tone(core::kSilenceHz, 3 * d);
  }
}

}  // namespace core
