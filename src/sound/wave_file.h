// WAVE files as the sound loaders hold them: the format record in the layout
// of WAVEFORMATEX (18 bytes plus extra format bytes) and the sample bytes.
// The RIFF reader bounds every chunk by the RIFF size and by the file's size.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio.h"

namespace voSound {

constexpr uint32_t kWaveFormatSize = 18;  // WAVEFORMATEX without extra bytes

struct WaveData {
    std::vector<uint8_t> format;   // kWaveFormatSize + extra bytes
    std::vector<uint8_t> samples;  // whole blocks only
};

enum class WaveResult {
    kOk,
    kUnreadable,   // missing, not RIFF/WAVE, no usable "fmt " or "data"
    kUnsupported,  // a format the sound buffers cannot play
};

// Reads the file at an engine path.
WaveResult ReadWaveFile(const char* path, WaveData* wave);
// Parses a whole file held in memory.
WaveResult ParseWave(const uint8_t* bytes, uint64_t size, WaveData* wave);

// Writes a WAVE file at an engine path: the format record as it is (16 bytes
// of it for plain PCM, as PCM files carry it) and the samples. False when
// the record is too short or the file cannot be written.
bool WriteWaveFile(const char* path, const WaveData& wave);

// The buffer format a format record describes; false when it is shorter than
// kWaveFormatSize. WAVE_FORMAT_EXTENSIBLE with the PCM sub-format gives
// format tag 1.
bool DecodeFormat(const std::vector<uint8_t>& record, platform::WaveFormat* format);
// PCM with 1 or 2 channels, 8 or 16 bits, 100 to 100000 Hz.
bool FormatPlayable(const platform::WaveFormat& format);

}  // namespace voSound
