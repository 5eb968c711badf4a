// The game's executable: everything it does lives in the engine library.
#include <cstring>

#include "stage/stage_sound.h"
#include "system/entry.h"

int main(int argc, char** argv) {
    // --mute plays the game silent: no effects and no music.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mute") == 0) SetStageAudio(false, false);
    }
    return voSystem::RunProgram(argc, argv);
}
