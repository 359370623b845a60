/*
 * Turns key presses and typed text into key strings by a fixed order of tests. TranslatePress
 * looks for function keys, then cursor keys, then Alt and Ctrl combinations, then a few plain keys
 * such as Enter, and the first match decides. What is left over comes back empty with swallow_text
 * false; its character arrives later as text, which TextToCp437 converts. The tables are constant
 * and no state is kept here, so the caller must hold swallow_text from a press until the text that
 * follows it.
 */
#include "platform/sdl/keymap.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace platform::sdl {

namespace {

// The leading zero marks an extended key, and the result always has two characters. It is built
// from a character list because a C string would end at the zero.
std::string Ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

// SDL scancode -> PC set-1 make code.
constexpr std::pair<SDL_Scancode, int> kSet1[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    // The grey keys of the enhanced keyboard share the keypad's codes (after an E0 prefix).
    {SDL_SCANCODE_KP_ENTER, 0x1C},
    {SDL_SCANCODE_RCTRL, 0x1D},
    {SDL_SCANCODE_KP_DIVIDE, 0x35},
    {SDL_SCANCODE_RALT, 0x38},
    {SDL_SCANCODE_HOME, 0x47},
    {SDL_SCANCODE_UP, 0x48},
    {SDL_SCANCODE_PAGEUP, 0x49},
    {SDL_SCANCODE_LEFT, 0x4B},
    {SDL_SCANCODE_RIGHT, 0x4D},
    {SDL_SCANCODE_END, 0x4F},
    {SDL_SCANCODE_DOWN, 0x50},
    {SDL_SCANCODE_PAGEDOWN, 0x51},
    {SDL_SCANCODE_INSERT, 0x52},
    {SDL_SCANCODE_DELETE, 0x53},
};

// The BIOS codes of the cursor block with Ctrl and with Alt, by set-1 code 0x47..0x53.
struct NavCodes {
  int plain, ctrl, alt;
};
// One row for each code from 0x47 to 0x53 without gaps, since a row is found by subtracting 0x47;
// the zero rows keep the later keys in place.
constexpr NavCodes kNav[] = {
    {71, 119, 151},  // Home
    {72, 141, 152},  // Up
    {73, 132, 153},  // PgUp
    {0, 0, 0},       // keypad minus
    {75, 115, 155},  // Left
    {0, 0, 0},       // keypad 5
    {77, 116, 157},  // Right
    {0, 0, 0},       // keypad plus
    {79, 117, 159},  // End
    {80, 145, 160},  // Down
    {81, 118, 161},  // PgDn
    {82, 146, 162},  // Ins
    {83, 147, 163},  // Del
};

// These keys count as cursor keys whatever Num Lock says. Each has a kSet1 code within 0x47..0x53,
// which the index into kNav relies on; a key added here needs one too.
bool IsCursorKey(int scancode) {
  switch (scancode) {
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_END:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_PAGEDOWN:
    case SDL_SCANCODE_INSERT:
    case SDL_SCANCODE_DELETE: return true;
    default: return false;
  }
}

bool IsKeypadDigit(int scancode) {
  // SDL numbers the keypad digits 1 to 9 and then 0, so one range covers all ten.
  return (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) ||
         scancode == SDL_SCANCODE_KP_PERIOD;
}

// F1..F10 give 59..68; with Shift, Ctrl, Alt 84.., 94.., 104..; F11 and F12 133/134 and on.
int FunctionKeyCode(int scancode, KeyMods mods) {
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    int i = scancode - SDL_SCANCODE_F1;
    // Alt wins over Ctrl, and Ctrl over Shift, when several are held. Ctrl with F3 has i = 2 and
    // gives 96.
    if (mods.alt) return 104 + i;
    if (mods.ctrl) return 94 + i;
    if (mods.shift) return 84 + i;
    return 59 + i;
  }
  if (scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_F12) {
    int i = scancode - SDL_SCANCODE_F11;
    if (mods.alt) return 139 + i;
    if (mods.ctrl) return 137 + i;
    if (mods.shift) return 135 + i;
    return 133 + i;
  }
  return 0;
}

// Code page 437 characters 128..255 as Unicode.
constexpr std::array<uint16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248
};

}  // namespace

int PcScanCode(int sdl_scancode) {
  for (const auto& [sdl, pc] : kSet1)
    if (sdl == sdl_scancode) return pc;
  return 0;
}

KeyPress TranslatePress(int scancode, int keycode, KeyMods mods) {
  const bool letter = keycode >= 'a' && keycode <= 'z';
  // Tested before Alt and Ctrl, because the blocks for those would swallow a function key without
  // giving its code.
  if (int f = FunctionKeyCode(scancode, mods)) return {Ext(f), true};
  // With Num Lock on, the keypad digits skip the cursor block; without Alt or Ctrl they fall
  // through to the end, and the digit comes as text.
  const bool keypad_cursor = IsKeypadDigit(scancode) && !mods.num_lock;
  if (IsCursorKey(scancode) || keypad_cursor) {
    // Both kinds of key have codes that keep the index within 0..12. Left is 0x4B, so row 4, and
    // with Ctrl it gives 115.
    const NavCodes& nav = kNav[PcScanCode(scancode) - 0x47];
    int code = mods.alt ? nav.alt : mods.ctrl ? nav.ctrl : nav.plain;
    return {code ? Ext(code) : std::string(), true};  // keypad 5 gives nothing
  }
  // Tested before Ctrl, so both held together count as Alt. Every path in this block swallows the
  // text, so Alt with a key that has no code gives nothing rather than the plain character.
  if (mods.alt) {
    // Alt with a letter gives the scan code of the key that letter has on a US keyboard.
    if (letter) return {Ext(PcScanCode(SDL_SCANCODE_A + (keycode - 'a'))), true};
    // The codes run along the top row: Alt-1 is 120 and Alt-9 is 128, then 0, minus and equals
    // take 129 to 131.
    if (keycode >= '1' && keycode <= '9') return {Ext(120 + keycode - '1'), true};
    if (keycode == '0') return {Ext(129), true};
    if (keycode == '-') return {Ext(130), true};
    if (keycode == '=') return {Ext(131), true};
    return {{}, true};
  }
  if (mods.ctrl) {
    // Ctrl-A is 1 and Ctrl-Z is 26; the brackets and backslash below carry on with 27 to 29.
    if (letter) return {std::string(1, static_cast<char>(keycode - 'a' + 1)), true};
    switch (keycode) {
      case '[': return {"\x1b", true};
      case '\\': return {"\x1c", true};
      case ']': return {"\x1d", true};
      case SDLK_RETURN:
      case SDLK_KP_ENTER: return {"\n", true};
      case SDLK_BACKSPACE: return {"\x7f", true};
      default: return {{}, true};
    }
  }
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return {"\r", true};
    case SDL_SCANCODE_ESCAPE: return {"\x1b", true};
    case SDL_SCANCODE_BACKSPACE: return {"\b", true};
    // Shift-Tab is an extended key with Tab's own scan code, 15; plain Tab is the character 9.
    case SDL_SCANCODE_TAB: return {mods.shift ? Ext(15) : "\t", true};
    default: return {};
  }
}

std::string TextToCp437(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    auto byte = static_cast<unsigned char>(utf8[i]);
    // The top bits of the first byte give the length; 0 means a byte that cannot start a
    // character, such as a stray continuation byte.
    int length = byte < 0x80         ? 1
                 : (byte >> 5) == 6  ? 2
                 : (byte >> 4) == 14 ? 3
                 : (byte >> 3) == 30 ? 4
                                     : 0;
    // A sequence cut short by the end of the text is dropped too, which keeps the loop below from
    // reading past the end.
    if (length == 0 || i + length > utf8.size()) {
      ++i;  // not UTF-8: skip the byte
      continue;
    }
    // The mask keeps the data bits of the first byte, 0x1F for length 2. The bytes C3 A9 give 3,
    // then 3 << 6 | 0x29 = 0xE9.
    uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = valid && (next >> 6) == 2;
      code = (code << 6) | (next & 0x3F);
    }
    // After a bad sequence only its first byte is skipped, so in C3 41 the letter A is still read.
    i += valid ? length : 1;
    if (!valid) continue;
    // Control characters and 127 fail this test and are not in the table either, so they are
    // dropped.
    if (code >= 32 && code < 127) {
      out += static_cast<char>(code);
      continue;
    }
    // The place in the table plus 128 is the character: 0xE9 is at 2 and gives 130. A code that is
    // not found adds nothing.
    for (size_t k = 0; k < kCp437High.size(); ++k)
      if (kCp437High[k] == code) {
        out += static_cast<char>(128 + k);
        break;
      }
  }
  return out;
}

}  // namespace platform::sdl
