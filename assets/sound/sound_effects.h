// The stage's sound effects, each a recipe of the synthesis kit: a name (the
// WAVE file and pack entry) and the function that makes its samples.
#pragma once

#include <vector>

#include "synth.h"

namespace sfx {

struct Effect {
    const char* name;  // file name without ".wav"
    synth::Signal (*make)();
    float trim;  // dB against the common loudness: background sounds sit lower

    // The samples, levelled and faded.
    synth::Signal Render() const { return synth::Finish(make(), trim); }
};

// Every effect the stage plays.
const std::vector<Effect>& Effects();

}  // namespace sfx
