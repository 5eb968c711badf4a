// The game's executable: the engine's shell runs the stage.
#include <cstring>

#include "game/stage_frame.h"
#include "stage/stage_sound.h"
#include "system/entry.h"

int main(int argc, char** argv) {
    // --mute plays the game silent: no effects and no music.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mute") == 0) SetStageAudio(false, false);
    }
    return voSystem::RunProgram(argc, argv, stageGame);
}
