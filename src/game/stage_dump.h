// The stage's state as the frame runner dumps it, one JSON object: the hero,
// the view, the party, the live enemy records, the items, the projectiles in
// flight, the dragon and the error flag. The game-level tests read it.
#pragma once

#include <cstdio>

void WriteStageDump(std::FILE* out, long frame);
