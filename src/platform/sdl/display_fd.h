#pragma once
// The window system's connection behind an SDL window, kept apart because the X headers
// define names (Status, KeyPress) that clash with ours.

struct SDL_Window;

namespace platform::sdl {

// The descriptor that becomes readable when window events come; -1 where SDL gives none.
int DisplayHandle(SDL_Window* window);

}  // namespace platform::sdl
