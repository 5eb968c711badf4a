// The player's settings file, $XDG_CONFIG_HOME/picoratta/settings.ini: read
// at start, written with its defaults and a comment per line when missing.
#pragma once

#include <array>
#include <string>

namespace platform {

enum class ScaleMode { kSharp, kInteger, kSmooth };

// How the picture reaches the screen: the graphics card where there is a real
// one (auto), or always the engine's scaler into the window (surface), or
// always the card's renderer (gpu, even a software one: for measuring).
enum class PresentPath { kAuto, kSurface, kGpu };

// The keyboard keys that give the game's own keys, by SDL key name.
enum GameKey { kKeyLeft, kKeyRight, kKeyUp, kKeyDown, kKeyC, kKeyV, kKeyEscape, kGameKeyCount };

struct Settings {
    ScaleMode scale = ScaleMode::kSharp;
    PresentPath renderer = PresentPath::kAuto;
    bool fullscreen = false;
    bool gamepad = true;
    bool rumble = true;
    bool wasd = true;  // W A S D as a second set of arrows
    bool sound = true;
    bool music = true;
    std::array<std::string, kGameKeyCount> keys = {"Left", "Right", "Up",    "Down",
                                                   "C",    "V",     "Escape"};
};

// The settings file's path (empty when neither $XDG_CONFIG_HOME nor $HOME is
// known).
std::string SettingsPath();

// Reads the file at path into settings, starting from the defaults; writes the
// defaults there when it does not exist (an unwritable folder is no error).
// Each bad line is reported once on stderr with its number and ignored.
Settings LoadSettings(const std::string& path);

}  // namespace platform
