// The stage's music, composed here as General MIDI pieces: the field theme,
// the dragon's theme and the short piece for a lost game.
#pragma once

#include <string>

namespace music {

// Writes field.mid, boss.mid and gameover.mid into folder; false with a
// reason.
bool WritePieces(const std::string& folder, std::string* error);

}  // namespace music
