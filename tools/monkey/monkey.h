// Random play for the frame runner: random key timelines, random stage
// files, and the invariants a fault in the stage would break, checked after
// every frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace monkey {

struct KeyChange {
    long frame;
    int virtualKey;
    bool down;
};

// Holds of the arrows (alone and in pairs) and taps of C and V over frames
// 1 to `frames`; the same seed gives the same timeline.
std::vector<KeyChange> RandomKeys(uint32_t seed, long frames);

enum class Stage {
    kStartOnly,  // only stagedata.txt: random start and boss screens
    kWhole,      // all four stage files
};

// Writes random stage files into the working folder: start and boss screens
// anywhere (now and then out of range), and with kWhole random tiles, terrain
// and placement codes on every screen, with and without the hero's, now and
// then out of range. False when a file cannot be written.
bool WriteRandomStage(uint32_t seed, Stage stage);

// The first invariant that does not hold, described; empty when all hold.
std::string BrokenInvariant();

}  // namespace monkey
