// The window's icon: the game's own picture of the princess's head, which the
// art generator writes beside the executable.
#pragma once

struct SDL_Window;

namespace platform {

// Sets the icon from `utf8PngPath` (an ARGB PNG); false when the file cannot
// be read as one, and the window keeps the desktop's default icon.
bool SetWindowIconFromPng(SDL_Window* window, const char* utf8PngPath);

// The icon the window shows, below the executable's folder.
constexpr const char* kWindowIconPath = "icons/picoratta-64.png";

}  // namespace platform
