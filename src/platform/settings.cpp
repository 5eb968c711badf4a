/*
 * Turns the player's ini file into a Settings value and writes a commented file of defaults when
 * there is none. LoadSettings starts from the built-in defaults, filters the raw text line by line
 * through AcceptedText, parses what is left with GKeyFile, then overwrites a field only when its
 * text makes sense. The entry and name tables serve both directions, so the words written by
 * DefaultFile are the words the loader looks for. Problems with a line go to stderr through Report
 * and leave the setting as it was; nothing here stops the program.
 */
#include "platform/settings.h"

#include <SDL.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace platform {
namespace {

constexpr char kDisplay[] = "display";
constexpr char kSound[] = "sound";
constexpr char kGamepad[] = "gamepad";
constexpr char kKeys[] = "keys";

// Indexed by GameKey, as are kKeyUses and Settings::keys, so the order must follow that enum:
// index 4 is kKeyC, "c" and "swings the hammer".
constexpr std::array<const char*, kGameKeyCount> kKeyNames = {"left", "right", "up",    "down",
                                                              "c",    "v",     "escape"};
constexpr std::array<const char*, kGameKeyCount> kKeyUses = {
    "walks left",        "walks right",     "walks up",     "walks down",
    "swings the hammer", "calls the party", "ends the game"};

// Used for writing and for matching when reading. A new mode needs its own case here, or it would
// be written as "sharp", and a place in the loader's list of modes.
const char* ScaleName(ScaleMode mode) {
    switch (mode) {
        case ScaleMode::kInteger:
            return "integer";
        case ScaleMode::kSmooth:
            return "smooth";
        default:
            return "sharp";
    }
}

// One setting: where it lives, what it means, and how its text is taken.
struct Entry {
    const char* group;
    const char* key;
    // Starts with a space because GKeyFile puts the # directly in front of the text.
    const char* comment;
};

constexpr Entry kScaleEntry = {kDisplay, "scale",
                               " sharp (whole steps, then smoothed), integer (whole steps only, "
                               "centred) or smooth"};
constexpr Entry kRendererEntry = {kDisplay, "renderer",
                                  " auto (the graphics card where there is a real one), gpu or "
                                  "surface (the game's own scaler)"};
constexpr Entry kFullscreenEntry = {kDisplay, "fullscreen",
                                    " on starts in full screen; Alt+Enter or F11 toggles"};
constexpr Entry kSoundEntry = {kSound, "sound", " on or off: sound effects"};
constexpr Entry kMusicEntry = {kSound, "music", " on or off: music"};
constexpr Entry kPadEntry = {kGamepad, "enabled", " on or off: game controllers as the keys"};
constexpr Entry kRumbleEntry = {kGamepad, "rumble", " on or off: a short rumble on each hit"};
constexpr Entry kWasdEntry = {kKeys, "wasd", " on: W A S D also walk"};

const char* PathName(PresentPath path) {
    switch (path) {
        case PresentPath::kSurface:
            return "surface";
        case PresentPath::kGpu:
            return "gpu";
        default:
            return "auto";
    }
}

const char* OnOff(bool value) {
    return value ? "on" : "off";
}

// Writes through value only on a match, so a refused text leaves the caller's default standing.
// Words match in any letter case: "ON" and "True" both give true.
bool ParseSwitch(const char* text, bool* value) {
    if (g_ascii_strcasecmp(text, "on") == 0 || g_ascii_strcasecmp(text, "true") == 0 ||
        g_strcmp0(text, "1") == 0) {
        *value = true;
        return true;
    }
    if (g_ascii_strcasecmp(text, "off") == 0 || g_ascii_strcasecmp(text, "false") == 0 ||
        g_strcmp0(text, "0") == 0) {
        *value = false;
        return true;
    }
    return false;
}

// The caller owns the result and frees it with g_key_file_free. Values come from a default
// Settings, so a freshly written file reads back as the same settings.
GKeyFile* DefaultFile() {
    const Settings defaults;
    GKeyFile* file = g_key_file_new();
    auto put = [file](const Entry& entry, const char* value) {
        g_key_file_set_string(file, entry.group, entry.key, value);
        g_key_file_set_comment(file, entry.group, entry.key, entry.comment, nullptr);
    };
    put(kScaleEntry, ScaleName(defaults.scale));
    put(kRendererEntry, PathName(defaults.renderer));
    put(kFullscreenEntry, OnOff(defaults.fullscreen));
    put(kSoundEntry, OnOff(defaults.sound));
    put(kMusicEntry, OnOff(defaults.music));
    put(kPadEntry, OnOff(defaults.gamepad));
    put(kRumbleEntry, OnOff(defaults.rumble));
    for (int key = 0; key < kGameKeyCount; ++key) {
        const std::string comment = std::string(" the key that ") + kKeyUses[key] +
                                    " (a key name such as Left, Return, X, Space)";
        g_key_file_set_string(file, kKeys, kKeyNames[key], defaults.keys[key].c_str());
        g_key_file_set_comment(file, kKeys, kKeyNames[key], comment.c_str(), nullptr);
    }
    put(kWasdEntry, OnOff(defaults.wasd));
    // With neither group nor key the comment goes to the top of the file, though it is set last.
    g_key_file_set_comment(file, nullptr, nullptr, " ピコラッタ！ settings: a bad line is ignored",
                           nullptr);
    return file;
}

void WriteDefaults(const std::string& path) {
    gchar* folder = g_path_get_dirname(path.c_str());
    // The result is not checked: if the folder cannot be made, the write below fails too and its
    // error is dropped.
    g_mkdir_with_parents(folder, 0755);
    g_free(folder);
    GKeyFile* file = DefaultFile();
    gsize length = 0;
    gchar* text = g_key_file_to_data(file, &length, nullptr);
    // Not being able to keep the settings is no reason not to play.
    if (text) g_file_set_contents(path.c_str(), text, static_cast<gssize>(length), nullptr);
    g_free(text);
    g_key_file_free(file);
}

void Report(const std::string& path, int line, const std::string& what) {
    std::fprintf(stderr, "picoratta: %s:%d: %s; line ignored\n", path.c_str(), line, what.c_str());
}

// GKeyFile refuses a whole file for one bad line; each line is tried on its
// own under the group it stands in, and only the lines it takes are kept.
// Fills lineOf with the line number of each group/key.
std::string AcceptedText(const std::string& path, const std::string& text,
                         std::map<std::string, int>* lineOf) {
    std::istringstream lines(text);
    std::string line, accepted, group;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // A setting is probed under the last accepted header: after [sound], the line "music =
        // off" is tried as "[sound]" followed by "music = off". A header is tried alone.
        std::string trial = line.rfind('[', 0) == 0 ? line : "[" + group + "]\n" + line;
        if (group.empty() && line.rfind('[', 0) != 0) trial = "[_]\n" + line;
        GKeyFile* probe = g_key_file_new();
        GError* error = nullptr;
        const bool fine =
            g_key_file_load_from_data(probe, trial.c_str(), trial.size(), G_KEY_FILE_NONE, &error);
        if (!fine) {
            Report(path, number, error ? error->message : "not a setting");
            g_clear_error(&error);
        } else if (line.rfind('[', 0) == 0) {
            gchar* name = g_key_file_get_start_group(probe);
            group = name ? name : "";
            g_free(name);
            accepted += line + "\n";
        } else {
            // Comments and blank lines load well but give no keys; they are kept without an entry
            // in lineOf.
            gchar** keys =
                g_key_file_get_keys(probe, group.empty() ? "_" : group.c_str(), nullptr, nullptr);
            if (keys && keys[0]) {
                if (group.empty()) {
                    Report(path, number, "a setting before any [group]");
                    // GKeyFile refuses a text with a setting ahead of its first group, so only an
                    // empty line is kept in its place.
                    line.clear();
                } else {
                    (*lineOf)[group + "/" + keys[0]] = number;
                }
            }
            g_strfreev(keys);
            accepted += line + "\n";
        }
        g_key_file_free(probe);
    }
    return accepted;
}

}  // namespace

std::string SettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // Only an absolute path counts; a relative XDG_CONFIG_HOME is passed over for HOME. With
    // HOME=/h the result is /h/.config/picoratta/settings.ini.
    if (config && config[0] == '/') {
        folder = config;
    } else if (const char* home = std::getenv("HOME"); home && home[0]) {
        folder = std::string(home) + "/.config";
    } else {
        return {};
    }
    return folder + "/picoratta/settings.ini";
}

Settings LoadSettings(const std::string& path) {
    Settings settings;
    if (path.empty()) return settings;
    gchar* contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(path.c_str(), &contents, &length, nullptr)) {
        // Defaults are written only when nothing exists at the path. A file that is there but
        // cannot be read is left alone, and the defaults apply for this run.
        if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) WriteDefaults(path);
        return settings;
    }
    std::map<std::string, int> lineOf;
    const std::string text = AcceptedText(path, std::string(contents, length), &lineOf);
    g_free(contents);

    GKeyFile* file = g_key_file_new();
    // No error is asked for, as each kept line has already loaded by itself under the same group.
    g_key_file_load_from_data(file, text.c_str(), text.size(), G_KEY_FILE_NONE, nullptr);
    // Each setting present is taken when its value makes sense, else reported.
    auto value = [&](const char* group, const char* key, auto&& take, const char* expected) {
        // Null when the key is absent, which keeps the default without a report. Otherwise it is a
        // copy, trimmed in place and freed below. Keys nobody asks for here are never looked at.
        gchar* raw = g_key_file_get_string(file, group, key, nullptr);
        if (!raw) return;
        g_strstrip(raw);
        if (!take(raw)) {
            // When a key is given twice GKeyFile keeps the last value, and lineOf likewise holds
            // the last line number, so the report points at the value refused.
            Report(path, lineOf[std::string(group) + "/" + key],
                   std::string(key) + " = " + raw + " is not " + expected);
        }
        g_free(raw);
    };
    auto switchOf = [&](const Entry& entry, bool* target) {
        value(
            entry.group, entry.key, [target](const char* raw) { return ParseSwitch(raw, target); },
            "on or off");
    };
    value(
        kScaleEntry.group, kScaleEntry.key,
        [&settings](const char* raw) {
            for (ScaleMode mode : {ScaleMode::kSharp, ScaleMode::kInteger, ScaleMode::kSmooth}) {
                if (g_ascii_strcasecmp(raw, ScaleName(mode)) == 0) {
                    settings.scale = mode;
                    return true;
                }
            }
            return false;
        },
        "sharp, integer or smooth");
    value(
        kRendererEntry.group, kRendererEntry.key,
        [&settings](const char* raw) {
            for (PresentPath path :
                 {PresentPath::kAuto, PresentPath::kSurface, PresentPath::kGpu}) {
                if (g_ascii_strcasecmp(raw, PathName(path)) == 0) {
                    settings.renderer = path;
                    return true;
                }
            }
            return false;
        },
        "auto, gpu or surface");
    switchOf(kFullscreenEntry, &settings.fullscreen);
    switchOf(kSoundEntry, &settings.sound);
    switchOf(kMusicEntry, &settings.music);
    switchOf(kPadEntry, &settings.gamepad);
    switchOf(kRumbleEntry, &settings.rumble);
    switchOf(kWasdEntry, &settings.wasd);
    for (int key = 0; key < kGameKeyCount; ++key) {
        value(
            kKeys, kKeyNames[key],
            [&settings, key](const char* raw) {
                // SDL's lookup serves only as a test, which an empty name fails too. The name
                // itself is stored, not the scancode.
                if (SDL_GetScancodeFromName(raw) == SDL_SCANCODE_UNKNOWN) return false;
                settings.keys[key] = raw;
                return true;
            },
            "a key name");
    }
    g_key_file_free(file);
    return settings;
}

}  // namespace platform
