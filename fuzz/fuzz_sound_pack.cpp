// Sound packs through voSound::LoadPack, LoadStream, Streaming and
// ResetStream: an entry loaded whole, and a long one streamed through its
// ring buffer, played at a thousand times its rate so that a few thousand
// mixed frames make it refill, wrap and loop; and through the pack tool's
// readers, ListPack and ReadPackEntry.
#include <string>
#include <vector>

#include "fuzz/fuzz.h"
#include "fuzz/sound_seeds.h"
#include "platform/audio.h"
#include "sound/sound.h"
#include "sound/sound_controls.h"
#include "sound/sound_pack.h"

namespace {

// Entry: data size, zero-ended name, format size, format record (18 bytes
// and its extra bytes), samples.
void Entry(fuzz::Seed* seed, const char* name, const fuzz::Bytes& format, size_t samples) {
    fuzz::Bytes& b = seed->bytes;
    seed->fields.push_back({b.size(), 4});
    fuzz::Put32(&b, static_cast<uint32_t>(samples));
    fuzz::PutText(&b, name);
    seed->fields.push_back({b.size(), 4});
    fuzz::Put32(&b, static_cast<uint32_t>(format.size()));
    // The format's own fields: channels, rate, byte rate, block alignment.
    seed->fields.push_back({b.size() + 2, 2});
    seed->fields.push_back({b.size() + 4, 4});
    seed->fields.push_back({b.size() + 8, 4});
    seed->fields.push_back({b.size() + 12, 2});
    b.insert(b.end(), format.begin(), format.end());
    const fuzz::Bytes data = fuzz::Samples(samples);
    b.insert(b.end(), data.begin(), data.end());
}

// At 100 kHz two seconds of a 100 Hz stream pass in 88 device frames:
// Streaming runs well within each half of the ring buffer.
void Mix(int frames) {
    int16_t out[2 * 64];
    for (int done = 0; done < frames; done += 64) {
        platform::MixAudio(out, 64);
        voSound::Streaming();
    }
}

}  // namespace

namespace fuzz {

std::vector<Seed> Seeds() {
    // Six and a half seconds at 100 Hz: long enough to stream.
    Seed both{"short_and_long", {}, {}};
    Entry(&both, "SHORT.WAV", FormatRecord(1, 1, 11025, 8, 0), 37);
    Entry(&both, "LONG.WAV", FormatRecord(1, 1, 100, 8, 0), 650);
    Seed stereo{"long_stereo", {}, {}};
    Entry(&stereo, "LONG.WAV", FormatRecord(1, 2, 100, 16, 0), 2404);
    Entry(&stereo, "SHORT.WAV", FormatRecord(1, 2, 8000, 16, 2), 40);
    // Both entries with WAVE_FORMAT_EXTENSIBLE records of PCM samples.
    Seed extensible{"extensible", {}, {}};
    Entry(&extensible, "SHORT.WAV", ExtensibleRecord(1, 22050, 16), 44);
    Entry(&extensible, "LONG.WAV", ExtensibleRecord(2, 100, 8), 1300);
    return {both, stereo, extensible};
}

std::vector<Bytes> Regressions() {
    return {};
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartSound();
    const std::string name = fuzz::WriteScratch("s.pak", data, size);
    voSound::SetPackFile(name.c_str());
    const int whole = voSound::LoadPack("short.wav", 2);
    if (whole >= 0) voSound::Play(whole, -2);
    const int stream = voSound::LoadStream("long.wav", 120);
    if (whole >= 0 && stream >= 0) fuzz::Accepted();
    if (stream >= 0) {
        voSound::SetFrequencyOffset(stream, 999, 0);
        voSound::PlayLoop(stream, 0);
        Mix(900);
        voSound::ResetStream(stream);
        Mix(300);
    }
    // The tool reads whole every entry LoadPack plays.
    std::vector<voSound::PackSound> sounds;
    voSound::ListPack(name.c_str(), &sounds);
    voSound::WaveData wave;
    const voSound::PackStatus read = voSound::ReadPackEntry(name.c_str(), "short.wav", &wave);
    if (whole >= 0 && read != voSound::PackStatus::kOk) {
        fuzz::Fail("an entry LoadPack plays cannot be read whole");
    }
    voSound::ClearTable();
    return 0;
}
