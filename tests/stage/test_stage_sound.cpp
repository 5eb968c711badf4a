// The stage's sound module on a held mixer: an effect sounds when asked, on
// the side of the window where it happens, overlaps its own repeats, sounds
// once a frame, and the switch silences it; without a device nothing fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/midi.h"
#include "sound/midi.h"
#include "sound/sound.h"
#include "stage/stage_sound.h"
#include "system/error_box.h"
#include "system/services.h"

namespace {

constexpr uint32_t kHundredth = platform::kDeviceRate / 100;

struct Levels {
    double left = 0, right = 0;
    double Both() const { return left + right; }
};

// Mixes the next seconds and gives the energy of each side.
Levels Mix(double seconds, std::vector<int16_t>* kept = nullptr) {
    Levels levels;
    std::vector<int16_t> out(2 * kHundredth);
    for (int k = 0; k < static_cast<int>(std::lround(seconds * 100)); ++k) {
        platform::MixAudio(out.data(), kHundredth);
        for (uint32_t i = 0; i < kHundredth; ++i) {
            levels.left += double(out[2 * i]) * out[2 * i];
            levels.right += double(out[2 * i + 1]) * out[2 * i + 1];
        }
        if (kept != nullptr) kept->insert(kept->end(), out.begin(), out.end());
    }
    return levels;
}

class StageSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The module reads se.pak beside the program; tests in other
        // processes may copy it at the same time, so each renames its own
        // copy into place.
        const std::string folder = voSystem::ModuleFolder(0);
        const std::string own =
            folder + "se.pak." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::copy_file(std::string(std::getenv("VO_GAME_DIR")) + "/se.pak", own,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::rename(own, folder + "se.pak");
        platform::HoldAudioThread(true);
        platform::SetMusicRenderer(nullptr);
        ASSERT_EQ(voSound::Init(), 1);
        voSound::ClearTable();
        MidiInit();
        SetStageAudio(true, false);  // the music has its own tests
        LoadStageSounds();
        UpdateStageSound();
    }
    void TearDown() override {
        voSound::ClearTable();
        voSound::Release();
        platform::HoldAudioThread(false);
    }
};

}  // namespace

TEST_F(StageSoundTest, AnEffectSoundsOnlyWhenAsked) {
    EXPECT_EQ(Mix(0.2).Both(), 0);
    PlayStageSound(StageSound::kSwing, 400);
    EXPECT_GT(Mix(0.2).Both(), 0);
    EXPECT_EQ(voSystem::errorFlag, 0);
}

TEST_F(StageSoundTest, EffectsSoundOnTheSideWhereTheyHappen) {
    struct Case {
        float x;
        int louder;  // -1 left, 0 even, 1 right
    } cases[] = {{0, -1}, {150, -1}, {400, 0}, {650, 1}, {800, 1}, {-300, -1}, {1200, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        UpdateStageSound();
        PlayStageSound(StageSound::kHit, c.x);
        const Levels l = Mix(0.4);
        ASSERT_GT(l.Both(), 0);
        const double ratio = 10 * std::log10(l.right / l.left);
        if (c.louder == 0) {
            EXPECT_NEAR(ratio, 0, 0.5);
        } else if (c.louder < 0) {
            EXPECT_LT(ratio, -1);
        } else {
            EXPECT_GT(ratio, 1);
        }
    }
}

TEST_F(StageSoundTest, ARepeatOverlapsTheSoundBeforeIt) {
    // Once alone: what the first 0.3 s of a swing sound like.
    std::vector<int16_t> single;
    PlayStageSound(StageSound::kSwing, 400);
    Mix(0.3, &single);
    Mix(0.5);
    // Then again 0.1 s after the first: had the repeat cut the first off, the
    // last 0.2 s would be the sound's first 0.2 s again.
    std::vector<int16_t> twice;
    UpdateStageSound();
    PlayStageSound(StageSound::kSwing, 400);
    Mix(0.1, &twice);
    UpdateStageSound();
    PlayStageSound(StageSound::kSwing, 400);
    Mix(0.2, &twice);
    const size_t offset = 2 * 10 * kHundredth;
    double cutOff = 0, overlapped = 0;
    for (size_t i = 0; i < single.size() - offset; ++i) {
        const double restart = twice[offset + i] - single[i];
        const double sum = twice[offset + i] - (single[i] + single[offset + i]);
        cutOff += restart * restart;
        overlapped += sum * sum;
    }
    EXPECT_GT(cutOff, 0);
    EXPECT_LT(overlapped, cutOff / 100);
}

TEST_F(StageSoundTest, AnEffectSoundsOnceAFrame) {
    std::vector<int16_t> once, twice;
    PlayStageSound(StageSound::kArrow, 400);
    Mix(0.3, &once);
    Mix(0.5);
    UpdateStageSound();
    PlayStageSound(StageSound::kArrow, 400);
    PlayStageSound(StageSound::kArrow, 400);
    Mix(0.3, &twice);
    EXPECT_EQ(once, twice);
}

TEST_F(StageSoundTest, ACompanionStruckFrameAfterFrameIsLaunchedWithOneSound) {
    constexpr double kFrame = 1.0 / 75;
    std::vector<int16_t> once, struck;
    UpdateStageSound();
    PlayStageSound(StageSound::kLaunch, 400);
    for (int f = 0; f < 12; ++f) Mix(kFrame, &once);
    for (int f = 0; f < 75; ++f) {  // a second of frames, the sound over
        UpdateStageSound();
        Mix(kFrame);
    }
    for (int f = 0; f < 12; ++f) {
        UpdateStageSound();
        PlayStageSound(StageSound::kLaunch, 400);
        Mix(kFrame, &struck);
    }
    EXPECT_EQ(once, struck);
    // The next swing, a swing's length later, launches it again.
    for (int f = 0; f < 75; ++f) {
        UpdateStageSound();
        Mix(kFrame);
    }
    EXPECT_EQ(Mix(0.05).Both(), 0);
    UpdateStageSound();
    PlayStageSound(StageSound::kLaunch, 400);
    EXPECT_GT(Mix(0.1).Both(), 0);
}

TEST_F(StageSoundTest, TheSwitchSilencesEffectsAtOnce) {
    PlayStageSound(StageSound::kRoar, 400);
    EXPECT_GT(Mix(0.1).Both(), 0);
    SetStageAudio(false, false);
    EXPECT_EQ(Mix(0.1).Both(), 0);  // the roar stops
    UpdateStageSound();
    PlayStageSound(StageSound::kSwing, 400);
    EXPECT_EQ(Mix(0.3).Both(), 0);
    SetStageAudio(true, false);
    UpdateStageSound();
    PlayStageSound(StageSound::kSwing, 400);
    EXPECT_GT(Mix(0.3).Both(), 0);
}

TEST(StageSoundWithoutDevice, EverythingGoesOnSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(voSound::Init(), 0);
    voSound::ClearTable();
    MidiInit();
    SetStageAudio(true, true);
    LoadStageSounds();
    for (int s = 0; s < static_cast<int>(StageSound::kCount); ++s) {
        UpdateStageSound();
        PlayStageSound(static_cast<StageSound>(s), 400);
    }
    StartBossMusic();
    UpdateStageSound();
    StartGameOverMusic();
    UpdateStageSound();
    EXPECT_EQ(voSystem::errorFlag, 0);
    SetStageAudio(false, false);
    voSound::Release();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(StageSoundTest, TheMusicFollowsTheStage) {
    std::vector<std::string> commands;
    platform::SetMciTrace(&commands);
    // The piece each step opens, or "" for none.
    auto opened = [&] {
        std::string piece;
        for (const std::string& c : commands) {
            const size_t at = c.find("MIDI\\");
            if (c.rfind("open", 0) == 0 && at != std::string::npos) {
                piece = c.substr(at + 5, c.find('"', at) - at - 5);
            }
        }
        commands.clear();
        return piece;
    };
    SetStageAudio(true, true);
    EXPECT_EQ(opened(), "field.mid");
    UpdateStageSound();
    EXPECT_EQ(opened(), "");  // playing on, not started again
    StartBossMusic();
    UpdateStageSound();
    EXPECT_EQ(opened(), "boss.mid");
    StartGameOverMusic();
    UpdateStageSound();
    EXPECT_EQ(opened(), "gameover.mid");
    StartBossMusic();  // a lost game stays lost
    UpdateStageSound();
    EXPECT_EQ(opened(), "");
    SetStageAudio(true, false);
    EXPECT_NE(std::find(commands.begin(), commands.end(), "close midi"), commands.end());
    EXPECT_EQ(opened(), "");
    SetStageAudio(true, true);  // back on: the piece the stage is at
    EXPECT_EQ(opened(), "gameover.mid");
    ResetStageSound();  // a new stage begins in the field again
    UpdateStageSound();
    EXPECT_EQ(opened(), "field.mid");
    platform::SetMciTrace(nullptr);
    MidiStop();
}
