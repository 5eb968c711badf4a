// The launcher's own options (--help, --version, --fullscreen, --windowed,
// --mute), taken off the command line before the engine sees it.
#pragma once

#include <vector>

namespace platform {

struct LaunchOptions {
    bool fullscreen = false;
    bool windowed = false;
    bool mute = false;
    // The program name and the words that are not options: what the
    // engine's command-line service gets.
    std::vector<char*> engineWords;
};

// Exit status when the program ends here (--help, --version: 0 after
// printing; an unknown option: 2 after the usage on stderr), else -1.
int ParseCommandLine(int argc, char** argv, LaunchOptions* options);

}  // namespace platform
