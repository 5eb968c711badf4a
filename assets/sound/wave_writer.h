// Writes 16-bit PCM WAVE files (RIFF, a plain 16-byte "fmt " chunk and
// "data"), the format every reader of this project takes. Linked by the
// sound generator and by anything else that makes sound files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wave {

// Interleaved samples (at least one frame) for channels channels (1 or 2)
// at rate Hz. False, with a reason in *error, when the arguments make no
// file or it cannot be written.
bool WritePcm16(const std::string& path, uint32_t rate, uint16_t channels,
                const std::vector<int16_t>& samples, std::string* error);

// Full scale is 1.0; values beyond it are clipped.
std::vector<int16_t> ToPcm16(const std::vector<float>& samples);

}  // namespace wave
