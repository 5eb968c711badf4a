// MIDI files through MidiPlay: the file check before the sequencer opens it,
// then FluidSynth's own reading of what passed, rendered a moment through
// the mixer.
#include <cstdlib>

#include "fuzz/fuzz.h"
#include "platform/audio.h"
#include "platform/events.h"
#include "platform/midi.h"
#include "sound/midi.h"

namespace {

void SetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    // No soundfont: the pieces play silently but are read and timed the same,
    // several times faster.
    setenv("VO_SOUNDFONT", "/nonexistent.sf2", 1);
    platform::HoldAudioThread(true);
    MidiInit();
}

// A header and its tracks; with `unknownChunk`, a chunk of another kind
// stands before every track but the first.
fuzz::Seed Midi(const char* name, int format, int division, const std::vector<fuzz::Bytes>& tracks,
                bool unknownChunk = false) {
    fuzz::Seed seed{name, {'M', 'T', 'h', 'd'}, {}};
    fuzz::Bytes& b = seed.bytes;
    seed.fields.push_back({b.size(), 4, true});
    fuzz::PutBig32(&b, 6);
    fuzz::PutBig16(&b, static_cast<uint32_t>(format));
    seed.fields.push_back({b.size(), 2, true});
    fuzz::PutBig16(&b, static_cast<uint32_t>(tracks.size()));
    seed.fields.push_back({b.size(), 2, true});
    fuzz::PutBig16(&b, static_cast<uint32_t>(division));
    for (const fuzz::Bytes& track : tracks) {
        if (unknownChunk && &track != &tracks.front()) {
            b.insert(b.end(), {'X', 'F', 'I', 'H'});
            seed.fields.push_back({b.size(), 4, true});
            fuzz::PutBig32(&b, 3);
            b.insert(b.end(), {1, 2, 3});
        }
        b.insert(b.end(), {'M', 'T', 'r', 'k'});
        seed.fields.push_back({b.size(), 4, true});
        fuzz::PutBig32(&b, static_cast<uint32_t>(track.size()));
        b.insert(b.end(), track.begin(), track.end());
    }
    return seed;
}

}  // namespace

namespace fuzz {

std::vector<Seed> Seeds() {
    // A note of 240 ticks, then the end of the track.
    const Bytes note = {0x00, 0x90, 0x3C, 0x64, 0x81, 0x70, 0x80,
                        0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    // Tempo, a sysex, a program change, running status and a pitch bend.
    const Bytes busy = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xF0, 0x03, 0x7E, 0x09,
                        0xF7, 0x00, 0xC0, 0x05, 0x00, 0x90, 0x40, 0x50, 0x10, 0x43, 0x50, 0x10,
                        0xE0, 0x00, 0x40, 0x20, 0x80, 0x40, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    return {
        Midi("one_note", 0, 480, {note}),
        Midi("two_tracks", 1, 96, {busy, note}),
        Midi("smpte_25_frames", 1, 0xE728, {busy, note}),
        Midi("smpte_drop_frame", 0, 0xE364, {busy}),
        Midi("unknown_chunks", 1, 480, {note, busy, note}, true),
    };
}

std::vector<Bytes> Regressions() {
    return {};
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUp();
    const std::string name = fuzz::WriteScratch("m.mid", data, size);
    const bool valid = platform::ValidMidi(data, size);
    const std::vector<uint8_t> copy = platform::SequencerCopy(data, size);
    if (copy.empty() == valid || (valid && !platform::ValidMidi(copy.data(), copy.size()))) {
        fuzz::Fail("the sequencer's copy disagrees with the file check");
    }
    const int result = MidiPlay(name.c_str(), 1);
    if ((result == 0) != valid) fuzz::Fail("the sequencer's answer differs from the file check");
    if (result == 0) fuzz::Accepted();
    int16_t out[2 * 1024];
    for (int i = 0; i < 4; ++i) platform::MixAudio(out, 1024);
    MidiStop();
    platform::Message message;
    while (platform::TakeMessage(&message)) {
    }
    return 0;
}
