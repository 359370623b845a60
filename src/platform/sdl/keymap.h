#pragma once
// Keyboard translation for the window: SDL key events become the PC's key strings, one
// character or character 0 and the PC scan code, as the BIOS would have given them.
//
// A key that gives a character by itself (letters, digits, punctuation) is left to the text
// input event that follows it, so that the keyboard layout and Shift are honoured; keys that
// give a key string from their press (Enter, the F-keys, arrows, Alt or Ctrl with a letter)
// swallow the text input that may follow them.

#include <string>
#include <string_view>

namespace platform::sdl {

struct KeyMods {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool num_lock = false;
};

// The PC set-1 scan code of the key at an SDL scancode (a USB usage); 0 when the PC keyboard
// has no such key.
int PcScanCode(int sdl_scancode);

struct KeyPress {
  std::string key;            // the key string; empty when the key gives none by itself
  bool swallow_text = false;  // drop the text input that belongs to this press
};

// sdl_keycode is the layout's meaning of the key ('a' for the key labelled A).
KeyPress TranslatePress(int sdl_scancode, int sdl_keycode, KeyMods mods);

// The code page 437 characters of a UTF-8 text; characters that it has no place for are
// dropped.
std::string TextToCp437(std::string_view utf8);

}  // namespace platform::sdl
