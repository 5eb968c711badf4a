// The game's executable: the engine's shell runs the stage.
#include "game/stage_frame.h"
#include "system/entry.h"

int main(int argc, char** argv) {
    return voSystem::RunProgram(argc, argv, stageGame);
}
