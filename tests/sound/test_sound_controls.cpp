// Volume, pan and frequency per mix buffer, pause, and the echo drivers
// (the frame time set by hand).
#include <climits>

#include "sound/sound_controls.h"
#include "sound_fixture.h"
#include "system/frame_clock.h"

using namespace soundtest;

namespace {

bool Playing(const voSound::SoundObject& object, int mix) {
    return (platform::SoundStatus(object.buffer[mix]) & platform::kStatusPlaying) != 0;
}

}  // namespace

class SoundControls : public SoundTest {
protected:
    // Rewrites a.wav with 2000 mono 16-bit frames at the given rate and loads it into the lowest
    // free slot. That is long enough for the few frames mixed in these tests not to reach the end.
    int Load(int mix, uint32_t rate = 22050) {
        Write("a.wav", Wave(1, 16, rate, 2000));
        return voSound::LoadObject(Name("a.wav").c_str(), mix);
    }
};

// Settings are given in whole units and stored times 100: volume is kept within -10000 to 0 and
// pan within -10000 to 10000. Frequency is kept within 100 to 100000 Hz.
TEST_F(SoundControls, SettingsAreLimitedToTheirRanges) {
    const int id = Load(3);
    const auto& object = Object(id);
    // The rows build on each other, since each starts from what the one before left behind, so
    // they cannot be reordered or removed singly. Shift calls count from the present value and Set
    // calls from the default: a frequency offset of -250 gives 22050 - 25000, limited to 100, and
    // a shift by 10 then leads from 100 to 1100. The INT_MIN and INT_MAX rows check that scaling
    // by 100 does not overflow before the limit applies.
    struct Step {
        void (*apply)(int id);
        int32_t volume, pan;
        uint32_t frequency;  // of buffer 0
    } steps[] = {
        {[](int i) { voSound::ShiftVolume(i, -30, 0); }, -3000, 0, 22050},
        {[](int i) { voSound::ShiftVolume(i, -30, 0); }, -6000, 0, 22050},
        {[](int i) { voSound::ShiftVolume(i, -30, 0); }, -9000, 0, 22050},
        {[](int i) { voSound::ShiftVolume(i, -30, 0); }, -10000, 0, 22050},
        {[](int i) { voSound::ShiftVolume(i, 50, 0); }, -5000, 0, 22050},
        {[](int i) { voSound::ShiftVolume(i, INT_MAX, 0); }, 0, 0, 22050},
        {[](int i) { voSound::SetVolumeLevel(i, INT_MIN, 0); }, -10000, 0, 22050},
        {[](int i) { voSound::ResetVolume(i, 0); }, 0, 0, 22050},
        {[](int i) { voSound::SetVolumeLevel(i, 5, 0); }, 0, 0, 22050},
        {[](int i) { voSound::SetPanLevel(i, 150, 0); }, 0, 10000, 22050},
        {[](int i) { voSound::ShiftPan(i, -120, 0); }, 0, -2000, 22050},
        {[](int i) { voSound::ShiftPan(i, INT_MIN, 0); }, 0, -10000, 22050},
        {[](int i) { voSound::PanRight(i, 0); }, 0, 10000, 22050},
        {[](int i) { voSound::PanLeft(i, 0); }, 0, -10000, 22050},
        {[](int i) { voSound::ResetPan(i, 0); }, 0, 0, 22050},
        {[](int i) { voSound::SetFrequencyOffset(i, -250, 0); }, 0, 0, 100},
        {[](int i) { voSound::SetFrequencyOffset(i, 1000, 0); }, 0, 0, 100000},
        {[](int i) { voSound::ShiftFrequency(i, 5, 0); }, 0, 0, 100000},
        {[](int i) { voSound::ShiftFrequency(i, INT_MIN, 0); }, 0, 0, 100},
        {[](int i) { voSound::ShiftFrequency(i, 10, 0); }, 0, 0, 1100},
        {[](int i) { voSound::ResetFrequency(i, 0); }, 0, 0, 22050},
        {[](int i) { voSound::SetFrequencyOffset(i, 3, 0); }, 0, 0, 22350},
    };
    // The steps have no names, so the row number is what tells them apart in a failure.
    int index = 0;
    for (const Step& step : steps) {
        step.apply(id);
        EXPECT_EQ(object.volume[0], step.volume) << "step " << index;
        EXPECT_EQ(object.pan[0], step.pan) << "step " << index;
        EXPECT_EQ(object.frequency[0], step.frequency) << "step " << index;
        // Asks the platform buffer as well as the table, because the two must not drift apart.
        EXPECT_EQ(platform::SoundFrequency(object.buffer[0]), step.frequency) << "step " << index;
        ++index;
    }
    // The others were not touched.
    EXPECT_EQ(object.frequency[1], 22050u);
    EXPECT_EQ(object.volume[2], 0);
}

// For settings, -1 means every buffer, -2 the one whose turn is next, and 0 or more a single
// buffer. Play reads -1 differently: it plays the next buffer and moves the turn on.
TEST_F(SoundControls, SelectorsNameOneTheNextOrAll) {
    const int id = Load(3);
    const auto& object = Object(id);
    voSound::SetVolumeLevel(id, -10, -1);
    EXPECT_EQ(object.volume[0], -1000);
    EXPECT_EQ(object.volume[2], -1000);
    voSound::Play(id, -1);  // the next is now buffer 1
    // The play above used buffer 0, so the next one is buffer 1 and only its volume may change.
    voSound::SetVolumeLevel(id, -20, -2);
    EXPECT_EQ(object.volume[0], -1000);
    EXPECT_EQ(object.volume[1], -2000);
    EXPECT_EQ(object.volume[2], -1000);
    voSound::SetVolumeLevel(id, -30, 2);
    EXPECT_EQ(object.volume[2], -3000);
    // Three buffers are numbered 0 to 2, so 3 is the first without a match. The call must not fall
    // back to another buffer.
    voSound::SetVolumeLevel(id, -40, 3);  // no such buffer
    voSound::SetVolumeLevel(70, -40, 0);  // no such object
    EXPECT_EQ(object.volume[0], -1000);
    EXPECT_EQ(object.volume[2], -3000);

    // What the table holds is what is heard: -10000 is silence.
    voSound::SetVolumeLevel(id, -100, 0);
    voSound::Play(id, 0);
    // The first frames of the sound hold 0. Without moving past them, the silence checked below
    // would prove nothing about the volume.
    Mix(10);
    std::vector<int16_t> out = Mix(1);
    EXPECT_EQ(out[0], 0);
    voSound::ResetVolume(id, 0);
    out = Mix(1);
    EXPECT_NE(out[0], 0);
}

TEST_F(SoundControls, PauseResumesWhereItStopped) {
    // At 44100 Hz one mixed frame is one frame of the sound, so 10 frames put the cursor at byte
    // 20.
    const int id = Load(2, 44100);
    const auto& object = Object(id);
    voSound::PlayLoop(id, 0);
    Mix(10);
    voSound::Pause(id, 0);
    EXPECT_FALSE(Playing(object, 0));
    EXPECT_EQ(object.pausePosition[0], 20u);
    // Time passes while the buffer is paused. The cursor must still be at 20 after the resume, and
    // the looping bit must return as well.
    Mix(10);
    voSound::Pause(id, 0);
    EXPECT_EQ(platform::SoundStatus(object.buffer[0]),
              platform::kStatusPlaying | platform::kStatusLooping);
    EXPECT_EQ(platform::SoundPlayCursor(object.buffer[0]), 20u);

    // Toggling all: the playing one stops, the idle one starts from its
    // remembered place.
    voSound::Pause(id, -1);
    EXPECT_FALSE(Playing(object, 0));
    EXPECT_TRUE(Playing(object, 1));
    EXPECT_EQ(platform::SoundPlayCursor(object.buffer[1]), 0u);
}

// Play with -2 starts an echo: buffer 0 plays at once and echoCount becomes 1. Echo is then called
// once a frame, adds up the frame time and, when the interval has passed, plays the next buffer a
// step quieter. When the last repeat has been started, echoCount returns to 0.
TEST_F(SoundControls, EchoRepeatsOnTheOtherBuffersEachQuieter) {
    const int id = Load(3);
    const auto& object = Object(id);
    // Volume and frequency are moved off their defaults first, so that the resets checked after
    // the play can be seen.
    voSound::SetVolumeLevel(id, -50, -1);
    voSound::SetFrequencyOffset(id, 7, -1);
    voSound::Play(id, -2);
    EXPECT_EQ(object.echoCount, 1);
    EXPECT_EQ(object.echoLooped, 0);
    EXPECT_EQ(object.volume[1], 0);  // every buffer back to its defaults
    EXPECT_EQ(object.frequency[2], 22050u);
    EXPECT_TRUE(Playing(object, 0));
    EXPECT_EQ(object.nextMix, 1);

    // Three frames give 187.5 ms, short of the 200 asked for, and the fourth gives 250. The extra
    // 50 ms are not carried over: otherwise the second repeat would come after three frames
    // instead of four. The value is exact in binary, so the sums do not drift.
    voSystem::frameTime = 0.0625f;  // 62.5 ms: a repeat every fourth frame
    struct Frame {
        int echoCount;
        bool playing1, playing2;
    } frames[] = {
        {1, false, false}, {1, false, false}, {1, false, false}, {2, true, false},
        {2, true, false},  {2, true, false},  {2, true, false},  {0, true, true},
        {0, true, true},   {0, true, true},   {0, true, true},   {0, true, true},
    };
    int frame = 0;
    for (const Frame& expected : frames) {
        // Asks for two repeats, 200 ms apart, each 6 dB quieter than the last, hence -600 and
        // -1200 below.
        voSound::Echo(id, 200, 2, 6);
        EXPECT_EQ(object.echoCount, expected.echoCount) << "frame " << frame;
        EXPECT_EQ(Playing(object, 1), expected.playing1) << "frame " << frame;
        EXPECT_EQ(Playing(object, 2), expected.playing2) << "frame " << frame;
        ++frame;
    }
    EXPECT_EQ(object.volume[0], 0);
    EXPECT_EQ(object.volume[1], -600);
    EXPECT_EQ(object.volume[2], -1200);
    // The first sound and two repeats have used all three buffers, so the turn is back at 0.
    EXPECT_EQ(object.nextMix, 0);
    EXPECT_EQ(object.loopFlag, 0);

    // A looped echo loops its repeats; a stop of all ends it.
    voSound::PlayLoop(id, -2);
    EXPECT_EQ(object.echoLooped, 1);
    // Four frames are just enough for one repeat. Five repeats are asked for, so the echo is still
    // unfinished when it is stopped below.
    for (int i = 0; i < 4; ++i) voSound::Echo(id, 200, 5, 6);
    EXPECT_EQ(platform::SoundStatus(object.buffer[1]),
              platform::kStatusPlaying | platform::kStatusLooping);
    voSound::Stop(id, -1);
    EXPECT_EQ(object.echoCount, 0);
    // Eight frames span two more intervals. Without the reset of echoCount, buffer 2 would have
    // started by now.
    for (int i = 0; i < 8; ++i) voSound::Echo(id, 200, 5, 6);
    EXPECT_FALSE(Playing(object, 2));
}

TEST_F(SoundControls, ObjectsWithoutEchoNeverRepeat) {
    // A single buffer, and several buffers loaded with a negative count, both carry echoCount -1.
    // Play with -2 must keep that value instead of starting a count.
    for (int mix : {1, -3}) {
        const int id = Load(mix);
        voSound::Play(id, -2);
        EXPECT_EQ(Object(id).echoCount, -1);
        // Half a second is longer than the interval, so a repeat wrongly allowed would come at the
        // very first call.
        voSystem::frameTime = 0.5f;
        for (int i = 0; i < 4; ++i) voSound::Echo(id, 200, 3, 6);
        for (int j = 1; j < Object(id).mixCount; ++j) EXPECT_FALSE(Playing(Object(id), j));
        EXPECT_EQ(Object(id).volume[0], 0);
        voSound::ReleaseObject(id);
    }
}

// The sweep works as the echo does, but also moves the pan of each repeat. Four buffers hold the
// first sound and its three repeats.
TEST_F(SoundControls, EchoSweepSwingsThePanBetweenItsLimits) {
    const int id = Load(4);
    const auto& object = Object(id);
    voSound::Play(id, -2);
    // The starting side may be either one, so the expected pans are multiplied by the direction
    // found instead of assuming left or right.
    const int direction = object.echoDir;
    ASSERT_TRUE(direction == 1 || direction == -1);
    // 250 ms is past the 200 ms interval, so every call below makes one repeat.
    voSystem::frameTime = 0.25f;
    // A step of 0.25 × 100 × 0.4 = 10 units of 100 a repeat.
    voSound::EchoSweep(id, 200, 3, 3, 0.4f);
    EXPECT_EQ(object.pan[1], direction * 1000);
    EXPECT_EQ(object.volume[1], -300);
    voSound::EchoSweep(id, 200, 3, 3, 0.4f);
    EXPECT_EQ(object.pan[2], direction * 2000);
    // A step of 25 runs past the limit: it stops there and turns back.
    voSound::EchoSweep(id, 200, 3, 3, 1.0f);
    // From 20, a step of 25 would lead to 45, so the pan is held at 30, stored as 3000, and
    // echoDir changes sign for whatever repeat comes next.
    EXPECT_EQ(object.pan[3], direction * 3000);
    EXPECT_EQ(object.echoDir, -direction);
    EXPECT_EQ(object.echoCount, 0);
}
