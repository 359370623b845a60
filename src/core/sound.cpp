/*
 * Maps an alert level to tones, sounding nothing while the screen dozes; QuietBeeps leaves only a
 * shorter beep for level 1, silencing even the alarm.
 */
#include "core/sound.h"

#include "core/program.h"

namespace core {

void AlertSound(Program& p, int level) {
  if (p.core.ScreenDozing) return;
  auto& platform = p.platform;
  if (IsOn(p.config.QuietBeeps)) {
    if (level == 1) platform.Tone(700, 0.3);
    return;
  }
  switch (level) {
    case 1:
    case 2: platform.Tone(700, 1); break;
    case 13: platform.Tone(3000, 1); break;
    case 14:
      for (int i = 0; i < 8; ++i) {
        platform.Tone(2000, 1);
        // The 0.1 second gap, 1.82 ticks, keeps equal tones apart.
        platform.Tone(kSilenceHz, 0.1 * kTicksPerSecond);
      }
      break;
    default: break;
  }
}

}  // namespace core
