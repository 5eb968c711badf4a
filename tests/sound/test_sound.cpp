// Sound objects: loading into mix buffers, rotating plays, stop, release,
// reloads, and the silent engine without a device.
#include <cstdlib>

#include "platform/messages.h"
#include "sound/sound.h"
#include "sound/sound_controls.h"
#include "sound_fixture.h"
#include "system/shell.h"

using namespace soundtest;

namespace {

// The expected texts are spelled out as Shift-JIS bytes, so the comparison does not depend on how
// this source file is encoded.
constexpr char kTooManyMixes[] =  // ミックス数が多過ぎます
    "\x83\x7e\x83\x62\x83\x4e\x83\x58\x90\x94\x82\xaa\x91\xbd\x89\xdf\x82\xac\x82\xdc\x82\xb7";
constexpr char kTooManyObjects[] =  // オブジェクト数が多過ぎます
    "\x83\x49\x83\x75\x83\x57\x83\x46\x83\x4e\x83\x67\x90\x94\x82\xaa\x91\xbd\x89\xdf\x82\xac"
    "\x82\xdc\x82\xb7";
constexpr char kNotFound[] =  // WAVEリソースが見つかりません
    "WAVE\x83\x8a\x83\x5c\x81\x5b\x83\x58\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9"
    "\x82\xf1";
constexpr char kCannotCreate[] =  // サウンドバッファが生成できません
    "\x83\x54\x83\x45\x83\x93\x83\x68\x83\x6f\x83\x62\x83\x74\x83\x40\x82\xaa\x90\xb6\x90\xac"
    "\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";
constexpr char kNameTooLong[] =  // ファイル名またはリソース名が長すぎます
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xdc\x82\xbd\x82\xcd\x83\x8a\x83\x5c\x81\x5b"
    "\x83\x58\x96\xbc\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xdc\x82\xb7";
constexpr char kCannotChangeFormat[] =  // 再生フォーマットを変更できません
    "\x8d\xc4\x90\xb6\x83\x74\x83\x48\x81\x5b\x83\x7d\x83\x62\x83\x67\x82\xf0\x95\xcf\x8d\x58"
    "\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";

// Gives the whole text of an error box, operation name and separator included, so a test that
// compares with it also pins which operation reported.
std::string Box(const char* operation, const char* message) {
    return std::string(operation) + " : " + message;
}

// Masks the playing bit because a looping buffer has a second bit set beside it. The mix must be
// the index of a buffer that exists.
bool Playing(const voSound::SoundObject& object, int mix) {
    return (platform::SoundStatus(object.buffer[mix]) & platform::kStatusPlaying) != 0;
}

// Walks the whole table, so a refused load that left its slot taken shows up as a count that is
// too high.
int InUse() {
    int count = 0;
    for (const auto& object : voSound::soundTable) count += object.inUse ? 1 : 0;
    return count;
}

}  // namespace

class Sound : public SoundTest {};

TEST_F(Sound, MixArgumentGivesBuffersAndEcho) {
    Write("a.wav", Wave(1, 16, 22050, 100));
    // The size of the argument gives the number of buffers and its sign the echo: 3 gives three
    // buffers with echo count 0, -3 gives three with -1. Zero counts as one buffer, and a single
    // buffer has -1 whatever the sign.
    struct Case {
        int mix, buffers, echoCount;
    } cases[] = {{3, 3, 0},  {-3, 3, -1}, {1, 1, -1},    {-1, 1, -1},
                 {0, 1, -1}, {10, 10, 0}, {-10, 10, -1}, {2, 2, 0}};
    for (const Case& c : cases) {
        const int id = voSound::LoadObject(Name("a.wav").c_str(), c.mix);
        // The id is 0 in each round because the release at the end of the loop frees the lowest
        // slot again.
        ASSERT_EQ(id, 0) << c.mix;
        const auto& object = Object(id);
        EXPECT_EQ(object.mixCount, c.buffers) << c.mix;
        EXPECT_EQ(object.echoCount, c.echoCount) << c.mix;
        EXPECT_EQ(object.nextMix, 0);
        EXPECT_EQ(object.baseFrequency, 22050u);
        // Looks at ten buffer slots, not just the expected ones. The case of 2 comes after two
        // cases of 10, so buffers left over from those would be found in slots 2 to 9.
        for (int j = 0; j < 10; ++j) {
            EXPECT_EQ(object.buffer[j] != nullptr, j < c.buffers) << c.mix << " " << j;
            if (j < c.buffers) {
                // 100 mono frames of 2 bytes each.
                EXPECT_EQ(platform::SoundBufferBytes(object.buffer[j]), 200u);
            }
        }
        voSound::ReleaseObject(id);
    }
    EXPECT_EQ(boxes.count, 0);
    // 10 in either direction was accepted above, so 11 and -11 are the first values past the
    // limit.
    for (int mix : {11, -11, 1000}) {
        EXPECT_EQ(voSound::LoadObject(Name("a.wav").c_str(), mix), -1);
        EXPECT_EQ(boxes.text, Box("voSound::LoadObject", kTooManyMixes));
    }
    EXPECT_EQ(InUse(), 0);
}

TEST_F(Sound, RotatingPlaysRestartTheNextBuffer) {
    Write("a.wav", Wave(1, 16, 44100, 100));
    const int id = voSound::LoadObject(Name("a.wav").c_str(), 2);
    const auto& object = Object(id);
    voSound::Play(id, -1);
    EXPECT_TRUE(Playing(object, 0));
    EXPECT_FALSE(Playing(object, 1));
    Mix(5);
    voSound::Play(id, -1);
    EXPECT_TRUE(Playing(object, 1));
    Mix(5);
    // Buffer 0 has played through both mixes and buffer 1 through the second only: 10 and 5 frames
    // of 2 bytes. The second play therefore left buffer 0 running.
    EXPECT_EQ(platform::SoundPlayCursor(object.buffer[0]), 20u);
    EXPECT_EQ(platform::SoundPlayCursor(object.buffer[1]), 10u);
    voSound::Play(id, -1);  // buffer 0 again, from the start
    EXPECT_EQ(platform::SoundPlayCursor(object.buffer[0]), 0u);
    // With two buffers the turn went 0, 1, 0, so buffer 1 is next.
    EXPECT_EQ(object.nextMix, 1);
    EXPECT_EQ(object.loopFlag, 0);
    // Compared for equality, not masked, so a looping bit set by a plain play would fail here.
    EXPECT_EQ(platform::SoundStatus(object.buffer[0]), platform::kStatusPlaying);

    voSound::PlayLoop(id, 1);
    EXPECT_EQ(object.loopFlag, 1);
    EXPECT_EQ(platform::SoundStatus(object.buffer[1]),
              platform::kStatusPlaying | platform::kStatusLooping);
    EXPECT_EQ(object.nextMix, 1);  // a numbered play leaves the turn alone
    Mix(3);
    // Three frames of 2 bytes. Both buffers were restarted after the last mix, so both stand at 6.
    // Buffer 1 was at 10 before, so the looped play also began from the start.
    EXPECT_EQ(voSound::GetPosition(id), 6u);

    // A numbered stop halts and rewinds that buffer alone; -1 further down stops the one still
    // playing.
    voSound::Stop(id, 1);
    EXPECT_FALSE(Playing(object, 1));
    EXPECT_EQ(platform::SoundPlayCursor(object.buffer[1]), 0u);
    EXPECT_TRUE(Playing(object, 0));
    voSound::Stop(id, -1);
    EXPECT_FALSE(Playing(object, 0));
    EXPECT_EQ(voSound::GetPosition(id), 0u);

    // Selectors without a buffer and ids outside the table do nothing.
    voSound::Play(id, 2);
    voSound::PlayLoop(id, 9);
    // Valid ids run from 0 to 69, so -1 and 70 are the nearest ones outside.
    voSound::Play(-1, 0);
    voSound::Play(70, 0);
    voSound::Stop(70, -1);
    EXPECT_FALSE(Playing(object, 0));
    EXPECT_FALSE(Playing(object, 1));
    EXPECT_EQ(voSound::GetPosition(70), 0u);
}

TEST_F(Sound, SlotsAreTakenLowestFirstUpToSeventy) {
    Write("a.wav", Wave(1, 8, 8000, 8));
    // Loading the same file again does not share an object: each load takes the next free slot,
    // which makes the id equal to the loop counter.
    for (int i = 0; i < 70; ++i) ASSERT_EQ(voSound::LoadObject(Name("a.wav").c_str(), 1), i);
    EXPECT_EQ(voSound::LoadObject(Name("a.wav").c_str(), 1), -1);
    EXPECT_EQ(boxes.text, Box("voSound::LoadObject", kTooManyObjects));
    // Frees a slot in the middle of a full table. The next load must return 5, which shows that
    // slots are searched for and not just counted upwards.
    voSound::ReleaseObject(5);
    EXPECT_EQ(Object(5).inUse, 0);
    EXPECT_EQ(Object(5).name[0], '\0');
    // A released slot reads as one mix, not zero, although its buffer pointer is null.
    EXPECT_EQ(Object(5).mixCount, 1);
    EXPECT_EQ(Object(5).buffer[0], nullptr);
    EXPECT_EQ(voSound::LoadObject(Name("a.wav").c_str(), 1), 5);
    voSound::ReleaseObject(-1);  // out of range: nothing
    voSound::ReleaseObject(70);
}

TEST_F(Sound, NamesUpToThirtyBytesAreKept) {
    // The scratch folder's name is 9 bytes and the separator 1: files of 20
    // and 21 bytes give names of 30 and 31.
    const std::string file20 = std::string(16, 'a') + ".wav";
    const std::string file21 = std::string(17, 'a') + ".wav";
    Write(file20, Wave(1, 8, 8000, 8));
    Write(file21, Wave(1, 8, 8000, 8));
    // Guards the arithmetic above: if the scratch folder's name changed length, the two files
    // would no longer lie on either side of the limit.
    ASSERT_EQ(Name(file20).size(), 30u);
    const int id = voSound::LoadObject(Name(file20).c_str(), 1);
    ASSERT_EQ(id, 0);
    EXPECT_EQ(std::string(Object(id).name), Name(file20));
    EXPECT_EQ(voSound::LoadObject(Name(file21).c_str(), 1), -1);
    EXPECT_EQ(boxes.text, Box("voSound::LoadObject", kNameTooLong));
    // The one object is the 30-byte name loaded first; the refused load took no slot.
    EXPECT_EQ(InUse(), 1);  // nothing left behind
}

TEST_F(Sound, UnreadableAndUnplayableFilesAreRefused) {
    // Cuts the format chunk to 14 bytes, before the bits per sample. Such a file is reported like
    // one that does not exist.
    Write("short.wav",
          Riff({{"fmt ", FormatBody(1, 1, 8000, 8).substr(0, 14)}, {"data", Samples(1, 8, 8)}}));
    // This header is complete and can be read, so the refusal comes later, when the buffer is
    // made, and has a different message.
    Write("adpcm.wav", Riff({{"fmt ", FormatBody(2, 1, 8000, 4, 2)}, {"data", Samples(1, 8, 8)}}));
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {{"none.wav", kNotFound}, {"short.wav", kNotFound}, {"adpcm.wav", kCannotCreate}};
    for (const Case& c : cases) {
        // Reset for each case so that the count below proves exactly one box per refused load.
        boxes.count = 0;
        EXPECT_EQ(voSound::LoadObject(Name(c.file).c_str(), 3), -1) << c.file;
        EXPECT_EQ(boxes.count, 1);
        EXPECT_EQ(boxes.text, Box("voSound::LoadObject", c.message)) << c.file;
    }
    EXPECT_EQ(InUse(), 0);
}

// Extensible PCM sounds as other tools write them play as plain PCM does.
TEST_F(Sound, ExtensiblePcmFilesLoadAndPlay) {
    // Holds the same samples and rate as the extensible file, so the two outputs can be compared
    // value by value.
    Write("plain.wav", Wave(2, 16, 22050, 50));
    Write("extensible.wav",
          Riff({{"fmt ", ExtensibleBody(2, 22050, 16, 16)}, {"data", Samples(2, 16, 50)}}));
    Write("float.wav", Riff({{"fmt ", ExtensibleBody(2, 22050, 16, 16, floatSubFormat)},
                             {"data", Samples(2, 16, 50)}}));
    const int plain = voSound::LoadObject(Name("plain.wav").c_str(), 1);
    const int extensible = voSound::LoadObject(Name("extensible.wav").c_str(), 1);
    ASSERT_EQ(plain, 0);
    ASSERT_EQ(extensible, 1);
    EXPECT_EQ(Object(extensible).baseFrequency, 22050u);
    EXPECT_EQ(platform::SoundBufferBytes(Object(extensible).buffer[0]), 200u);
    voSound::Play(plain, 0);
    const std::vector<int16_t> plainOut = Mix(40);
    // Stopped before the other sound starts; otherwise the second mix would hold the sum of both.
    voSound::Stop(plain, 0);
    voSound::Play(extensible, 0);
    const std::vector<int16_t> extensibleOut = Mix(40);
    EXPECT_EQ(extensibleOut, plainOut);
    // Shows that the outputs agree on real sound and not on silence: this is the left sample of
    // frame 20.
    EXPECT_NE(extensibleOut[2 * 20], 0);
    EXPECT_EQ(boxes.count, 0);

    EXPECT_EQ(voSound::LoadObject(Name("float.wav").c_str(), 1), -1);
    EXPECT_EQ(boxes.text, Box("voSound::LoadObject", kCannotCreate));
}

TEST_F(Sound, ReloadsKeepIdsAndSettings) {
    Write("a.wav", Wave(2, 16, 22050, 50));
    Write("b.wav", Wave(1, 8, 11025, 50));
    const int a = voSound::LoadObject(Name("a.wav").c_str(), 2);
    const int b = voSound::LoadObject(Name("b.wav").c_str(), -3);
    // Levels are given in decibels and stored in hundredths, so -12 becomes -1200 below. The pan
    // of 30 is stored as 3000 in the same way.
    voSound::SetVolumeLevel(a, -12, 1);
    voSound::SetPanLevel(a, 30, 0);
    // An offset step is 100 Hz: 11025 + 10 × 100 = 12025. The -1 applies it to the object's three
    // buffers, and the base frequency stays at 11025.
    voSound::SetFrequencyOffset(b, 10, -1);
    voSound::Play(a, -1);  // nextMix becomes 1

    voSound::RestoreAll();
    EXPECT_EQ(Object(a).inUse, 1);
    EXPECT_EQ(Object(a).nextMix, 1);
    EXPECT_EQ(Object(a).echoCount, 0);
    EXPECT_EQ(Object(b).echoCount, -1);  // still without echo
    EXPECT_EQ(Object(b).mixCount, 3);
    EXPECT_EQ(std::string(Object(b).name), Name("b.wav"));
    EXPECT_EQ(Object(a).volume[1], -1200);
    EXPECT_EQ(Object(a).pan[0], 3000);
    EXPECT_EQ(platform::SoundFrequency(Object(b).buffer[2]), 12025u);
    EXPECT_EQ(Object(b).baseFrequency, 11025u);
    // Buffer 0 was playing before the reload. Settings and the turn survive it, but playback is
    // not taken up again.
    EXPECT_FALSE(Playing(Object(a), 0));

    // The new buffers play at the stored settings: -12 dB on buffer 1.
    voSound::Play(a, 1);
    // The output is stereo at twice the sound's rate, so out[80] is the left value of output frame
    // 40, which is source frame 20. 41 frames are the fewest that include it.
    std::vector<int16_t> out = Mix(41);
    EXPECT_EQ(out[80], 50);  // sample 20 holds 200: 200 × 10^(-0.6) = 50.2

    // The short form 22 stands for 22050, while 32000 further down is taken as it is. Block and
    // byte rate follow from it: 2 channels × 2 bytes = 4, and 22050 × 4 = 88200.
    EXPECT_EQ(voSound::SelectFormat(2, 22, 16), 1);
    EXPECT_EQ(voSound::primaryFormat.samplesPerSec, 22050u);
    EXPECT_EQ(voSound::primaryFormat.blockAlign, 4);
    EXPECT_EQ(voSound::primaryFormat.avgBytesPerSec, 88200u);
    EXPECT_EQ(voSound::SelectFormat(1, 32000, 8), 1);
    EXPECT_EQ(voSound::primaryFormat.samplesPerSec, 32000u);
    EXPECT_EQ(voSound::primaryFormat.blockAlign, 1);
    EXPECT_EQ(boxes.count, 0);

    EXPECT_EQ(voSound::SelectFormat(3, 44, 16), 0);
    EXPECT_EQ(boxes.text, Box("voSound::SelectFormat", kCannotChangeFormat));
    // A refused format leaves the one selected before in place.
    EXPECT_EQ(voSound::primaryFormat.samplesPerSec, 32000u);
    EXPECT_NE(Object(b).buffer[2], nullptr);  // reloaded with the old format
    EXPECT_EQ(platform::SoundFrequency(Object(b).buffer[2]), 12025u);
}

TEST_F(Sound, PlaySystemPlaysThenRestoresEveryObject) {
    Write("a.wav", Wave(1, 16, 22050, 50));
    Write("tick.wav", Wave(1, 16, 44100, 441));  // 10 ms
    const int a = voSound::LoadObject(Name("a.wav").c_str(), 2);
    voSound::ShiftPan(a, -20, -1);
    // The audio thread runs only for the system sound and is held again before the checks.
    platform::HoldAudioThread(false);
    voSound::PlaySystem((std::string(voSystem::ModuleFolder(0)) + Name("tick.wav")).c_str());
    platform::HoldAudioThread(true);
    EXPECT_EQ(Object(a).inUse, 1);
    // The second buffer is looked at because a reload that made just one would still leave the
    // object in use.
    EXPECT_NE(Object(a).buffer[1], nullptr);
    EXPECT_EQ(Object(a).pan[1], -2000);
    EXPECT_TRUE(platform::AudioDeviceOpen());
}

TEST_F(Sound, EffectsFallSilentWhileTheWindowIsInactive) {
    Write("a.wav", Wave(1, 16, 44100, 100));
    const int id = voSound::LoadObject(Name("a.wav").c_str(), 1);
    voSound::PlayLoop(id, 0);
    Mix(10);  // past the first frames, which hold 0
    voSystem::WindowProc(WM_ACTIVATEAPP, 0, 0);
    std::vector<int16_t> out = Mix(1);
    EXPECT_EQ(out[0], 0);
    // Eleven frames of 2 bytes: the position moves on during the silent frame, so deactivating
    // mutes the sound and does not pause it.
    EXPECT_EQ(voSound::GetPosition(id), 22u);  // still playing on
    voSystem::WindowProc(WM_ACTIVATEAPP, 1, 0);
    out = Mix(1);
    // Samples rise by 10 a frame, so 110 is frame 11. Frame 10 passed unheard and is not made up
    // for.
    EXPECT_EQ(out[0], 110);
}

TEST_F(Sound, BeepSoundsThroughTheMixer) {
    voSound::Beep();
    std::vector<int16_t> out = Mix(1000);
    int peak = 0;
    // Widened to int first, since the absolute value of -32768 does not fit in 16 bits.
    for (int16_t sample : out) peak = std::max(peak, std::abs(int{sample}));
    EXPECT_GT(peak, 1000);
}

// Uses no fixture, because it has to start the engine itself without a device. That is why it
// clears the table and sets up the box capture on its own.
TEST(SoundWithoutDevice, EveryOperationIsSilent) {
    // Must be set before Init, which is where the missing driver makes opening the device fail.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(voSound::Init(), 0);
    voSound::ClearTable();
    platform::BoxCapture boxes;
    platform::SetBoxCapture(&boxes);
    // With a device 11 mixes would show an error box; here the load still returns -1 but nothing
    // is shown.
    EXPECT_EQ(voSound::LoadObject("none.wav", 11), -1);
    EXPECT_EQ(voSound::LoadObject("none.wav", 1), -1);
    voSound::Play(0, -1);
    voSound::Beep();
    voSound::PlaySystem("none.wav");
    // Without a device even a senseless format counts as accepted.
    EXPECT_EQ(voSound::SelectFormat(9, 9, 9), 1);
    EXPECT_EQ(boxes.count, 0);
    // The capture is a local object, so the platform must let go of its address before the test
    // returns.
    platform::SetBoxCapture(nullptr);
    voSound::Release();
    // The environment outlives this test, so SDL's dummy driver is put back for tests that run
    // later in the same process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
