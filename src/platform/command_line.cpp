/*
 * Turns the command line into launch options with getopt_long, and leaves the other words for the
 * engine. Options act in the order given: help, version or an unknown option ends parsing at once,
 * with the word list still empty.
 */
#include "platform/command_line.h"

#include <getopt.h>

#include <cstdio>

#include "platform/settings.h"

namespace platform {
namespace {

constexpr int kUsageError = 2;

// Options without a letter start at 256, above every character value, so they cannot collide with
// the '?' getopt_long returns for an error.
enum Option { kHelp = 'h', kVersion = 'V', kFullscreen = 256, kWindowed, kMute };

constexpr option kOptions[] = {
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"fullscreen", no_argument, nullptr, kFullscreen},
    {"windowed", no_argument, nullptr, kWindowed},
    {"mute", no_argument, nullptr, kMute},
    {nullptr, 0, nullptr, 0},
};

void PrintUsage(std::FILE* to) {
    const std::string settings = SettingsPath();
    std::fprintf(to,
                 "Usage: picoratta [OPTION]...\n"
                 "Plays ピコラッタ！, a little action game.\n"
                 "\n"
                 "  --fullscreen   start in full screen\n"
                 "  --windowed     start in a window\n"
                 "  --mute         no sound effects and no music\n"
                 "  --help         show this help and end\n"
                 "  --version      show the version and end\n"
                 "\n"
                 "Keys: arrows or W A S D walk, C swings the hammer, V calls the party,\n"
                 "Escape ends; P or Pause pauses, Alt+Enter or F11 toggles full screen,\n"
                 "F12 saves a screenshot. A game controller works as the keys: D-pad or\n"
                 "left stick, south button C, east button V, Start pauses, Back + Start\n"
                 "held for a second ends.\n"
                 "\n"
                 "Settings: %s\n",
                 settings.empty() ? "$XDG_CONFIG_HOME/picoratta/settings.ini" : settings.c_str());
}

}  // namespace

// Both pointers must be valid, and argv is reordered in place.
int ParseCommandLine(int argc, char** argv, LaunchOptions* options) {
    *options = {};
    // Silences getopt's own message, since the default case prints one.
    opterr = 0;
    optind = 0;  // 0, not 1: glibc starts afresh, permutation state and all
    int code;
    // The empty short option string means -h and -V are rejected; their letters serve only as
    // return codes.
    while ((code = getopt_long(argc, argv, "", kOptions, nullptr)) != -1) {
        switch (code) {
            case kHelp:
                PrintUsage(stdout);
                return 0;
            case kVersion:
                std::printf("picoratta %s\n", PICORATTA_VERSION);
                return 0;
            case kFullscreen:
                // Each of the two modes clears the other, so the last one given wins.
                options->fullscreen = true;
                options->windowed = false;
                break;
            case kWindowed:
                options->windowed = true;
                options->fullscreen = false;
                break;
            case kMute:
                options->mute = true;
                break;
            default:
                std::fprintf(stderr, "picoratta: unknown option '%s'\n",
                             optind > 0 && optind <= argc ? argv[optind - 1] : "?");
                PrintUsage(stderr);
                return kUsageError;
        }
    }
    options->engineWords.push_back(argv[0]);
    // GNU getopt has by default moved the plain words behind the options: "picoratta a --mute b"
    // leaves optind at 2 and yields picoratta, a, b. The pointers are argv's own, not copies.
    for (int i = optind; i < argc; ++i) options->engineWords.push_back(argv[i]);
    // The closing null mirrors argv and counts in the vector's size, so the word count is size
    // minus one.
    options->engineWords.push_back(nullptr);
    return -1;
}

}  // namespace platform
