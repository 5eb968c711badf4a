// WAVE files through voSound::LoadObject: the RIFF reader, then the sound
// buffers made from what it read, played a moment through the mixer.
#include <string>
#include <utility>

#include "fuzz/fuzz.h"
#include "fuzz/sound_seeds.h"
#include "platform/audio.h"
#include "sound/sound.h"
#include "sound/wave_file.h"

namespace {

struct Chunk {
    const char* id;
    fuzz::Bytes body;
};

// RIFF/WAVE of the chunks, odd chunks padded; every size is a field.
fuzz::Seed Riff(const char* name, const std::vector<Chunk>& chunks) {
    fuzz::Seed seed{name, {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, {{4, 4}}};
    fuzz::Bytes& b = seed.bytes;
    for (const Chunk& chunk : chunks) {
        b.insert(b.end(), chunk.id, chunk.id + 4);
        seed.fields.push_back({b.size(), 4});
        fuzz::Put32(&b, static_cast<uint32_t>(chunk.body.size()));
        if (std::string(chunk.id) == "fmt ") {
            // Tag, channels, rate, byte rate, alignment, bits and the extra size.
            for (const auto& [at, width] :
                 {std::pair{0, 2}, {2, 2}, {4, 4}, {8, 4}, {12, 2}, {14, 2}, {16, 2}}) {
                if (at + width <= static_cast<int>(chunk.body.size())) {
                    seed.fields.push_back({b.size() + at, width});
                }
            }
        }
        b.insert(b.end(), chunk.body.begin(), chunk.body.end());
        if (chunk.body.size() % 2 == 1) b.push_back(0);
    }
    const auto riffSize = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    return seed;
}

// What the reader promises of a file it accepts.
void CheckWave(const voSound::WaveData& wave) {
    platform::WaveFormat format;
    if (!voSound::DecodeFormat(wave.format, &format) || !voSound::FormatPlayable(format) ||
        format.blockAlign == 0 || wave.samples.empty() ||
        wave.samples.size() % format.blockAlign != 0) {
        fuzz::Fail("an accepted WAVE file breaks the reader's promises");
    }
}

}  // namespace

namespace fuzz {

std::vector<Seed> Seeds() {
    return {
        Riff("mono8", {{"fmt ", FormatRecord(1, 1, 11025, 8)}, {"data", Samples(41)}}),
        Riff("stereo16_with_list", {{"LIST", Bytes(13, 'x')},
                                    {"fmt ", FormatRecord(1, 2, 22050, 16, 0)},
                                    {"data", Samples(64)}}),
        // A PCM record with an extra-size field and extra bytes after it.
        Riff("extra_bytes", {{"fmt ", FormatRecord(1, 1, 8000, 16, 6)}, {"data", Samples(30)}}),
        Riff("extensible", {{"fmt ", ExtensibleRecord(2, 44100, 16)}, {"data", Samples(48)}}),
    };
}

std::vector<Bytes> Regressions() {
    return {};
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartSound();
    voSound::WaveData parsed;
    const voSound::WaveResult result = voSound::ParseWave(data, size, &parsed);
    const std::string name = fuzz::WriteScratch("s.wav", data, size);
    voSound::WaveData read;
    if (voSound::ReadWaveFile(fuzz::ScratchPath("s.wav").c_str(), &read) != result ||
        read.format != parsed.format || read.samples != parsed.samples) {
        fuzz::Fail("the file reader and the memory parser disagree");
    }
    if (result == voSound::WaveResult::kOk) CheckWave(parsed);
    const int id = voSound::LoadObject(name.c_str(), 2);
    if (id >= 0) {
        if (result != voSound::WaveResult::kOk) fuzz::Fail("a refused file made a sound");
        fuzz::Accepted();
        voSound::Play(id, -2);
        voSound::Play(id, -2);
        int16_t out[2 * 1024];
        platform::MixAudio(out, 1024);
        voSound::ReleaseObject(id);
    }
    voSound::ClearTable();
    return 0;
}
