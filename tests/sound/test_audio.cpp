// The mixer, stepped by hand: the device thread is never opened here except
// in the device tests, which hold it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/audio.h"

using namespace platform;

namespace {

// Checks the mixer sample by sample: a test fills a buffer, starts it, pulls an exact number of
// frames through MixAudio and compares the result. The helpers form that path, from Pcm for the
// format through Mono16 and Write for the samples to Mix for the output. Output is interleaved
// stereo, so out[2 * i] is the left and out[2 * i + 1] the right sample of frame i. Play state,
// the focus flag and the music renderer outlive a single call, so the tests release their buffers
// and put the shared settings back before they end.
WaveFormat Pcm(int channels, int bits, uint32_t rate) {
    // Bytes in one frame. The byte rate must be this times the rate, so Pcm(2, 16, 22050) gives 4
    // and 88200; the format test writes its mismatched formats out by hand because this helper
    // cannot produce them.
    const auto align = static_cast<uint16_t>(channels * bits / 8);
    return {1,     static_cast<uint16_t>(channels), rate, rate * align,
            align, static_cast<uint16_t>(bits)};
}

// Writes the samples at the buffer's start; false when it cannot be locked.
bool Write(SoundBuffer* buffer, const void* samples, uint32_t bytes) {
    uint8_t *first, *second;
    uint32_t firstBytes, secondBytes;
    // Locking from offset 0 can never wrap, so the whole range lies in the first region and one
    // copy is enough. More bytes than the buffer holds make the lock fail before anything is
    // written.
    if (!LockSoundBuffer(buffer, 0, bytes, &first, &firstBytes, &second, &secondBytes)) {
        return false;
    }
    std::memcpy(first, samples, bytes);
    UnlockSoundBuffer(buffer);
    return true;
}

// A 16-bit mono buffer holding the given samples.
SoundBuffer* Mono16(const std::vector<int16_t>& samples, uint32_t rate = kDeviceRate) {
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    // The last argument gives the buffer global focus: it stays audible after
    // SetAudioFocus(false), which the focus test relies on.
    SoundBuffer* buffer = CreateSoundBuffer(Pcm(1, 16, rate), bytes, true);
    // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
    // returns void.
    EXPECT_TRUE(Write(buffer, samples.data(), bytes));
    return buffer;
}

std::vector<int16_t> Mix(uint32_t frames) {
    // Two samples a frame, left and right, even when the source is mono.
    std::vector<int16_t> out(frames * 2);
    MixAudio(out.data(), frames);
    return out;
}

}  // namespace

// The accepted cases sit on the limits and the refused ones just past them: rates of 100 and
// 100000 pass while 99 and 100001 fail, and 4 bytes pass while 3 fail.
TEST(Audio, AcceptsOnlyFormatsTheBuffersCanPlay) {
    struct Case {
        WaveFormat format;
        uint32_t bytes;
        bool accepted;
    } cases[] = {
        {Pcm(1, 8, 8000), 4, true},
        {Pcm(2, 16, 100), 4, true},
        {Pcm(2, 16, 100000), 400, true},
        {Pcm(1, 16, 99), 400, false},
        {Pcm(1, 16, 100001), 400, false},
        {Pcm(3, 16, 22050), 600, false},
        {Pcm(1, 24, 22050), 600, false},
        {{2, 1, 22050, 22050, 1, 8}, 100, false},   // not PCM
        {{1, 2, 22050, 88200, 2, 16}, 100, false},  // wrong block alignment
        {{1, 2, 22050, 44100, 4, 16}, 100, false},  // wrong byte rate
        {Pcm(1, 8, 22050), 3, false},
        {Pcm(1, 8, 22050), 0x10000001, false},
    };
    for (const Case& c : cases) {
        SoundBuffer* buffer = CreateSoundBuffer(c.format, c.bytes, false);
        EXPECT_EQ(buffer != nullptr, c.accepted)
            << c.format.channels << "ch " << c.format.bitsPerSample << "bit "
            << c.format.samplesPerSec << "Hz " << c.bytes << " bytes";
        // Runs for the refused formats too, so releasing a null buffer has to be harmless.
        ReleaseSoundBuffer(buffer);
    }
}

TEST(Audio, LockWrapsIntoASecondRegionAtTheEnd) {
    SoundBuffer* buffer = CreateSoundBuffer(Pcm(1, 8, 22050), 100, false);
    uint8_t *first, *second;
    uint32_t firstBytes, secondBytes;
    ASSERT_TRUE(LockSoundBuffer(buffer, 0, 100, &first, &firstBytes, &second, &secondBytes));
    // Kept because the next lock overwrites first, and the wrapped region must be shown to begin
    // at this same address.
    uint8_t* start = first;
    EXPECT_EQ(firstBytes, 100u);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(secondBytes, 0u);
    EXPECT_EQ(first[0], 0x80);  // 8-bit silence
    UnlockSoundBuffer(buffer);

    // 90 + 30 runs 20 bytes past the 100-byte end: 10 bytes are left at the tail and the other 20
    // continue at the start.
    ASSERT_TRUE(LockSoundBuffer(buffer, 90, 30, &first, &firstBytes, &second, &secondBytes));
    EXPECT_EQ(first, start + 90);
    EXPECT_EQ(firstBytes, 10u);
    EXPECT_EQ(second, start);
    EXPECT_EQ(secondBytes, 20u);
    UnlockSoundBuffer(buffer);

    // The offset must lie inside the buffer, so 100 is already too far, and a length of 101 would
    // overlap itself.
    EXPECT_FALSE(LockSoundBuffer(buffer, 100, 1, &first, &firstBytes, &second, &secondBytes));
    EXPECT_FALSE(LockSoundBuffer(buffer, 0, 101, &first, &firstBytes, &second, &secondBytes));
    ReleaseSoundBuffer(buffer);
}

TEST(Audio, NativeRateSamplesPassUnchanged) {
    SoundBuffer* buffer = Mono16({100, -200, 32767, -32768});
    PlaySoundBuffer(buffer, false);
    // Two frames more than the buffer holds, so the silence after the last sample is checked as
    // well.
    std::vector<int16_t> out = Mix(6);
    std::vector<int16_t> expected = {100,    100,    -200, -200, 32767, 32767,
                                     -32768, -32768, 0,    0,    0,     0};
    EXPECT_EQ(out, expected);
    ReleaseSoundBuffer(buffer);
}

TEST(Audio, EightBitStereoIsCentredAndScaled) {
    SoundBuffer* buffer = CreateSoundBuffer(Pcm(2, 8, kDeviceRate), 4, true);
    const uint8_t samples[] = {0x90, 0x70, 0xFF, 0x00};
    ASSERT_TRUE(Write(buffer, samples, 4));
    PlaySoundBuffer(buffer, false);
    std::vector<int16_t> out = Mix(2);
    // Each byte has 0x80 subtracted and is then multiplied by 256: 0x90 gives 16 * 256 = 4096. The
    // top byte 0xFF reaches only 127 * 256 = 32512, while 0x00 reaches the full -32768.
    std::vector<int16_t> expected = {16 * 256, -16 * 256, 127 * 256, -128 * 256};
    EXPECT_EQ(out, expected);
    ReleaseSoundBuffer(buffer);
}

// Volume and pan add up on the attenuated side: -600 with pan -600 leaves the left at 8019 and
// takes the right down by 1200, 16000 × 10^(-1200/2000) = 4019. At -10000 a side is fully silent.
TEST(Audio, VolumeAndPanAttenuateInHundredthsOfADecibel) {
    struct Case {
        int32_t volume, pan;
        int16_t left, right;
    } cases[] = {
        {0, 0, 16000, 16000},     {-600, 0, 8019, 8019},  // 16000 × 10^(-600/2000)
        {-2000, 0, 1600, 1600},                           // a tenth
        {0, 600, 8019, 16000},    // right of centre: the left side is attenuated
        {0, -2000, 16000, 1600},  // left of centre
        {0, 10000, 0, 16000},     {0, -10000, 16000, 0}, {-10000, 0, 0, 0},
        {-600, -600, 8019, 4019}, {5, 20000, 0, 16000},  // out of range: limited to 0 and 10000
    };
    for (const Case& c : cases) {
        SoundBuffer* buffer = Mono16({16000, 16000});
        SetSoundVolume(buffer, c.volume);
        SetSoundPan(buffer, c.pan);
        PlaySoundBuffer(buffer, false);
        std::vector<int16_t> out = Mix(1);
        EXPECT_EQ(out[0], c.left) << c.volume << " " << c.pan;
        EXPECT_EQ(out[1], c.right) << c.volume << " " << c.pan;
        ReleaseSoundBuffer(buffer);
    }
}

TEST(Audio, FrequencyResamplesToTheDeviceRate) {
    // Half the device rate, so each output frame moves the read position by half a sample and odd
    // frames are interpolated.
    SoundBuffer* buffer = Mono16({0, 1000, 2000, 3000, 4000, 5000, 6000, 7000}, 22050);
    EXPECT_EQ(SoundFrequency(buffer), 22050u);
    PlaySoundBuffer(buffer, false);
    std::vector<int16_t> out = Mix(4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 500);  // half-way between two samples
    EXPECT_EQ(out[4], 1000);
    EXPECT_EQ(out[6], 1500);
    EXPECT_EQ(SoundPlayCursor(buffer), 4u);  // two 2-byte frames read

    // Changing the rate while playing keeps the position. The step becomes 2 samples, so reading
    // goes on at sample 2 (2000) and then sample 4 (4000).
    SetSoundFrequency(buffer, 88200);
    out = Mix(2);
    EXPECT_EQ(out[0], 2000);
    EXPECT_EQ(out[2], 4000);

    SetSoundFrequency(buffer, 5);
    EXPECT_EQ(SoundFrequency(buffer), 100u);
    SetSoundFrequency(buffer, 400000);
    EXPECT_EQ(SoundFrequency(buffer), 100000u);
    ReleaseSoundBuffer(buffer);
}

TEST(Audio, LoopingWrapsAndOnceStopsAtTheEnd) {
    std::vector<int16_t> ramp(10);
    for (int i = 0; i < 10; ++i) ramp[i] = static_cast<int16_t>(i * 100);
    SoundBuffer* buffer = Mono16(ramp);

    PlaySoundBuffer(buffer, true);
    EXPECT_EQ(SoundStatus(buffer), kStatusPlaying | kStatusLooping);
    // 25 frames over a 10-frame loop end at frame 5, which is byte 10 for the cursor. Output frame
    // 24 reads sample 4, hence 400.
    std::vector<int16_t> out = Mix(25);
    EXPECT_EQ(out[2 * 10], 0);  // wrapped
    EXPECT_EQ(out[2 * 24], 400);
    EXPECT_EQ(SoundPlayCursor(buffer), 10u);

    SetSoundPosition(buffer, 17);  // rounded down to the frame
    EXPECT_EQ(SoundPlayCursor(buffer), 16u);
    StopSoundBuffer(buffer);
    EXPECT_EQ(SoundStatus(buffer), 0u);
    Mix(5);
    EXPECT_EQ(SoundPlayCursor(buffer), 16u);  // a stopped buffer keeps its place

    PlaySoundBuffer(buffer, false);
    EXPECT_EQ(SoundStatus(buffer), kStatusPlaying);
    // Play resumes from byte 16, which is frame 8, so only 800 and 900 are left. Reaching the end
    // clears the status and rewinds the cursor to 0.
    out = Mix(3);
    EXPECT_EQ(out[0], 800);
    EXPECT_EQ(out[2], 900);
    EXPECT_EQ(out[4], 0);  // ended after the last frame
    EXPECT_EQ(SoundStatus(buffer), 0u);
    EXPECT_EQ(SoundPlayCursor(buffer), 0u);

    SetSoundPosition(buffer, 20);  // beyond the last frame
    EXPECT_EQ(SoundPlayCursor(buffer), 0u);
    ReleaseSoundBuffer(buffer);
}

TEST(Audio, VoicesAddAndClip) {
    SoundBuffer* a = Mono16({20000, -20000, 100});
    SoundBuffer* b = Mono16({20000, -20000, 200});
    PlaySoundBuffer(a, false);
    PlaySoundBuffer(b, false);
    // The voices are summed in a wider range and limited afterwards: 40000 becomes 32767 and
    // -40000 becomes -32768 instead of wrapping round.
    std::vector<int16_t> out = Mix(3);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[2], -32768);
    EXPECT_EQ(out[4], 300);
    ReleaseSoundBuffer(a);
    ReleaseSoundBuffer(b);
}

TEST(Audio, DuplicateSharesTheSamplesButNotThePlayState) {
    SoundBuffer* original = Mono16({1000, 2000, 3000});
    SetSoundVolume(original, -2000);
    SoundBuffer* copy = DuplicateSoundBuffer(original);
    const int16_t changed = 5000;
    // Written after the duplication, so the copy can only play 5000 if both buffers use the same
    // sample memory.
    ASSERT_TRUE(Write(original, &changed, 2));

    PlaySoundBuffer(copy, false);
    EXPECT_EQ(SoundStatus(original), 0u);
    std::vector<int16_t> out = Mix(2);
    EXPECT_EQ(out[0], 500);  // the changed sample at the copied volume
    EXPECT_EQ(out[2], 200);
    ReleaseSoundBuffer(original);
    out = Mix(1);
    EXPECT_EQ(out[0], 300);  // the copy keeps the samples alive
    ReleaseSoundBuffer(copy);
}

TEST(Audio, BuffersWithoutGlobalFocusFallSilentWhileInactive) {
    SoundBuffer* local = CreateSoundBuffer(Pcm(1, 16, kDeviceRate), 8, false);
    SoundBuffer* global = Mono16({300, 300, 300, 300});
    const int16_t samples[] = {1000, 1000, 1000, 1000};
    ASSERT_TRUE(Write(local, samples, 8));
    PlaySoundBuffer(local, false);
    PlaySoundBuffer(global, false);

    SetAudioFocus(false);
    std::vector<int16_t> out = Mix(2);
    EXPECT_EQ(out[0], 300);
    EXPECT_EQ(SoundPlayCursor(local), 4u);  // still advancing
    SetAudioFocus(true);
    // Both buffers are now at their third frame. The local one kept moving while silent, so it
    // joins in step and adds 1000 to 300.
    out = Mix(1);
    EXPECT_EQ(out[0], 1300);
    ReleaseSoundBuffer(local);
    ReleaseSoundBuffer(global);
}

TEST(Audio, MusicIsMixedInAfterTheBuffers) {
    SetMusicRenderer([](float* stereo, uint32_t frames) {
        for (uint32_t i = 0; i < frames; ++i) {
            stereo[2 * i] += 0.5f;
            stereo[2 * i + 1] -= 0.25f;
        }
    });
    SoundBuffer* buffer = Mono16({100, 0});
    PlaySoundBuffer(buffer, false);
    std::vector<int16_t> out = Mix(2);
    // Cleared before the checks, so that a failure cannot leave the renderer adding to the mixes
    // of later tests.
    SetMusicRenderer(nullptr);
    // Full scale 1.0 is 32767.
    EXPECT_EQ(out[0], 16484);  // 100 + 16383.5, rounded to even
    EXPECT_EQ(out[1], -8092);  // 100 - 8191.75
    // The buffer's sample is 0 here, leaving 16383.5; the tie goes to the even neighbour 16384.
    EXPECT_EQ(out[2], 16384);
    ReleaseSoundBuffer(buffer);
}

TEST(Audio, BeepIsAShortQuietTone) {
    SoundBuffer* beep = CreateBeepBuffer();
    ASSERT_NE(beep, nullptr);
    const uint32_t frames = SoundBufferBytes(beep) / 2;
    EXPECT_EQ(frames, kDeviceRate / 10);
    PlaySoundBuffer(beep, false);
    std::vector<int16_t> out = Mix(frames);
    int peak = 0, crossings = 0;
    for (uint32_t i = 0; i < frames; ++i) {
        peak = std::max(peak, std::abs(int{out[2 * i]}));
        // Counts sign changes between neighbouring left samples. A tone crosses zero twice a
        // cycle, so 88 cycles in 0.1 s give about 176.
        if (i > 0 && (out[2 * i - 2] < 0) != (out[2 * i] < 0)) ++crossings;
    }
    EXPECT_GT(peak, 7000);
    EXPECT_LE(peak, 8000);
    EXPECT_NEAR(crossings, 176, 4);  // 880 Hz for 0.1 s
    EXPECT_EQ(SoundStatus(beep), 0u);
    ReleaseSoundBuffer(beep);
}

TEST(Audio, DummyDeviceOpensAndCloses) {
    ASSERT_TRUE(OpenAudio());
    EXPECT_TRUE(AudioDeviceOpen());
    CloseAudio();
    EXPECT_FALSE(AudioDeviceOpen());
}

TEST(Audio, WithoutADeviceTheMixerRunsOnASilentClock) {
    // SDL picks its audio driver from this variable, and an unknown name makes opening the device
    // fail.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SoundBuffer* buffer = Mono16(std::vector<int16_t>(441, 1));
    PlaySoundBuffer(buffer, true);
    // The call reports failure but still starts the clock, which is why CloseAudio is needed
    // below.
    EXPECT_FALSE(OpenAudio());
    EXPECT_FALSE(AudioDeviceOpen());
    // The clock advances the buffer by itself in real time.
    for (int i = 0; i < 400 && SoundPlayCursor(buffer) == 0; ++i) {
        // At most 400 waits of 5 ms, so a clock that never moves fails the test after about two
        // seconds instead of hanging it.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(SoundPlayCursor(buffer), 0u);
    CloseAudio();
    ReleaseSoundBuffer(buffer);
    // The environment belongs to the whole process; later tests that open audio need a driver that
    // works.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
