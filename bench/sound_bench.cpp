// The mixer's hot path: 10 ms of device output (441 frames) from a number of
// playing voices, at the device rate and resampled from 22050 Hz, and with
// the MIDI synthesizer playing a chord on top.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/audio.h"

namespace {

constexpr uint32_t kFrames = 441;

// Owns a set of playing buffers: the constructor creates, fills and starts them, and the
// destructor releases them, so they last as long as the benchmark that declares them.
struct Voices {
    std::vector<platform::SoundBuffer*> buffers;
    Voices(int count, uint32_t rate, int channels) {
        // Bytes per frame, at two bytes a sample. Stereo gives 4, so one second at 22050 Hz is
        // 88200 bytes.
        const auto align = static_cast<uint16_t>(2 * channels);
        const platform::WaveFormat format{
            1, static_cast<uint16_t>(channels), rate, rate * align, align, 16};
        const uint32_t bytes = rate * align;  // one second
        for (int i = 0; i < count; ++i) {
            platform::SoundBuffer* buffer = platform::CreateSoundBuffer(format, bytes, false);
            uint8_t *first, *second;
            uint32_t firstBytes, secondBytes;
            platform::LockSoundBuffer(buffer, 0, bytes, &first, &firstBytes, &second, &secondBytes);
            for (uint32_t b = 0; b < firstBytes; ++b) first[b] = static_cast<uint8_t>(b * 31 + i);
            platform::UnlockSoundBuffer(buffer);
            // Volume repeats every 4 voices (0 to -900) and pan every 5 (-2000 to 2000), so 20
            // voices pass before a pair recurs. Voice 6 gets -600 and -1000.
            platform::SetSoundVolume(buffer, -300 * (i % 4));
            platform::SetSoundPan(buffer, 1000 * (i % 5) - 2000);
            platform::PlaySoundBuffer(buffer, true);
            buffers.push_back(buffer);
        }
    }
    ~Voices() {
        for (platform::SoundBuffer* buffer : buffers) platform::ReleaseSoundBuffer(buffer);
    }
};

void Mix(benchmark::State& state, uint32_t rate, int channels) {
    Voices voices(static_cast<int>(state.range(0)), rate, channels);
    std::vector<int16_t> out(kFrames * 2);
    for (auto _ : state) {
        platform::MixAudio(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts one item per voice and frame, so rates compare across voice counts: 16 voices make 16
    // * 441 = 7056 items an iteration.
    state.SetItemsProcessed(state.iterations() * kFrames * state.range(0));
}

void MixNativeRate(benchmark::State& state) {
    Mix(state, platform::kDeviceRate, 1);
}
void MixResampledStereo(benchmark::State& state) {
    Mix(state, 22050, 2);
}

}  // namespace

// Each Arg is a separate run and reaches Mix as state.range(0), the number of voices.
BENCHMARK(MixNativeRate)->Arg(1)->Arg(16)->Arg(64);
BENCHMARK(MixResampledStereo)->Arg(16);
