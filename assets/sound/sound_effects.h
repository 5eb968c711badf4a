// The stage's sound effects, each a recipe of the synthesis kit: a name (the
// WAVE file and pack entry) and the function that makes its samples.
#pragma once

#include <vector>

#include "synth.h"

namespace sfx {

struct Effect {
    const char* name;  // file name without ".wav"
    synth::Signal (*make)();
};

// Every effect the stage plays, levelled and faded.
const std::vector<Effect>& Effects();

}  // namespace sfx
