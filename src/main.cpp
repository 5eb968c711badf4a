// The game's executable: everything it does lives in the engine library.
#include "system/entry.h"

int main(int argc, char** argv) { return voSystem::RunProgram(argc, argv); }
