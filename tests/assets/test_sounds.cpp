// The generated sound effects: each reads with the engine's WAVE reader, in
// the pack as on its own, stays within the loudness band of the others and
// starts and ends on silence. And the WAVE writer that made them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "generated_files.h"
#include "sound/sound.h"
#include "sound/sound_pack.h"
#include "sound/wave_file.h"
#include "system/error_box.h"
#include "system/services.h"
#include "wave_writer.h"

namespace {

// The sound's data is held twice: wave.samples keeps the bytes as read, which the pack test
// compares, and samples holds the same bytes joined into signed numbers for the level and length
// tests.
struct Effect {
    std::string name;
    voSound::WaveData wave;
    platform::WaveFormat format;
    std::vector<int16_t> samples;
};

std::vector<Effect> ReadEffects() {
    std::vector<Effect> effects;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(GameDir() + "/WAV")) {
        paths.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes the effects, and so any failures,
    // come in the same order on every run.
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        Effect e;
        e.name = path.stem().string();
        const std::vector<uint8_t> bytes = ReadBytes(path.string());
        // The checks here are EXPECT, not ASSERT, because gtest's fatal checks need a function
        // returning void. A file that fails is reported by name and still appended.
        EXPECT_EQ(voSound::ParseWave(bytes.data(), bytes.size(), &e.wave), voSound::WaveResult::kOk)
            << e.name;
        EXPECT_TRUE(voSound::DecodeFormat(e.wave.format, &e.format)) << e.name;
        e.samples.resize(e.wave.samples.size() / 2);
        for (size_t i = 0; i < e.samples.size(); ++i) {
            // Low byte first: bytes 0x18 and 0xFC join to 0xFC18, 64536, which the cast turns into
            // -1000.
            e.samples[i] =
                static_cast<int16_t>(e.wave.samples[2 * i] | e.wave.samples[2 * i + 1] << 8);
        }
        effects.push_back(std::move(e));
    }
    return effects;
}

// Takes a level where 1.0 is full scale, so 0.5 gives about -6 dB. The floor keeps log10 away from
// zero: pure silence comes out as -180 dB instead of minus infinity.
double Decibels(double level) {
    return 20 * std::log10(std::max(level, 1e-9));
}

// The RMS of the loudest 0.4 s (all of a shorter sound): how loud an effect
// is while it sounds, whatever silence its tail holds.
double LoudestRmsDecibels(const std::vector<int16_t>& s, uint32_t rate) {
    // At 22050 Hz the window is 8820 samples; a shorter sound is measured whole.
    const size_t window = std::min(s.size(), size_t(rate * 4 / 10));
    double sum = 0, loudest = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += double(s[i]) * s[i];
        // The window slides by adding the newest square and dropping the one that leaves, so one
        // pass is enough. The squares are whole numbers that a double holds exactly at these
        // lengths, so no rounding error builds up.
        if (i >= window) sum -= double(s[i - window]) * s[i - window];
        // The first full window ends at index window - 1; with a window of 3 that is i = 2, and
        // sample 0 leaves at i = 3.
        if (i + 1 >= window) loudest = std::max(loudest, sum);
    }
    // An empty sound has a window of 0; dividing by at least 1 makes it read as silence.
    return Decibels(std::sqrt(loudest / std::max<size_t>(1, window)) / 32768);
}

double PeakDecibels(const std::vector<int16_t>& s) {
    int peak = 0;
    // Widened to int, -32768 has the magnitude 32768, which an int16_t cannot hold; that peak is
    // exactly 0 dB.
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    return Decibels(peak / 32768.0);
}

// Pack entries: data size, upper-case name with its terminator, format
// record size and record, samples.
struct PackEntry {
    std::string name;
    std::vector<uint8_t> samples;
};
// Walks the entries front to back, with little-endian sizes. A truncated entry ends the walk and
// is left out, so the caller notices it as a wrong entry count.
std::vector<PackEntry> ReadPack(const std::vector<uint8_t>& pack) {
    auto u32 = [&](size_t at) {
        return uint32_t(pack[at]) | pack[at + 1] << 8 | pack[at + 2] << 16 |
               uint32_t(pack[at + 3]) << 24;
    };
    std::vector<PackEntry> entries;
    size_t at = 0;
    while (at + 4 <= pack.size()) {
        const uint32_t size = u32(at);
        at += 4;
        PackEntry entry;
        while (at < pack.size() && pack[at] != 0) entry.name.push_back(char(pack[at++]));
        ++at;
        if (at + 4 > pack.size()) break;
        // Steps over the record's size field and the record itself: an 18-byte record moves the
        // position by 22. The record's content is not kept.
        at += 4 + u32(at);
        if (at + size > pack.size()) break;
        entry.samples.assign(pack.begin() + at, pack.begin() + at + size);
        at += size;
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

TEST(SoundEffects, EveryEffectIsShort16BitMonoPcm) {
    const std::vector<Effect> effects = ReadEffects();
    EXPECT_GE(effects.size(), 20u);
    for (const Effect& e : effects) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.format.formatTag, 1);
        EXPECT_EQ(e.format.channels, 1);
        EXPECT_EQ(e.format.bitsPerSample, 16);
        EXPECT_TRUE(e.format.samplesPerSec == 22050 || e.format.samplesPerSec == 44100);
        // Samples divided by rate is the length only because the sound is mono; 11025 samples at
        // 22050 Hz last 0.5 s.
        const double seconds = double(e.samples.size()) / e.format.samplesPerSec;
        EXPECT_GT(seconds, 0.05);
        EXPECT_LT(seconds, 3.0);
    }
}

TEST(SoundEffects, LoudnessStaysWithinOneBand) {
    const std::vector<Effect> effects = ReadEffects();
    ASSERT_FALSE(effects.empty());
    std::vector<double> rms;
    rms.reserve(effects.size());
    for (const Effect& e : effects) {
        rms.push_back(LoudestRmsDecibels(e.samples, e.format.samplesPerSec));
    }
    std::vector<double> sorted = rms;
    std::sort(sorted.begin(), sorted.end());
    // With an even count this is the upper of the two middle values. It needs at least one effect,
    // hence the ASSERT above.
    const double median = sorted[sorted.size() / 2];
    for (size_t i = 0; i < effects.size(); ++i) {
        SCOPED_TRACE(effects[i].name);
        // This band is relative, so all effects could drift together and still pass; the fixed
        // peak limits below pin the overall level.
        EXPECT_NEAR(rms[i], median, 5.0) << "median " << median;
        const double peak = PeakDecibels(effects[i].samples);
        EXPECT_LT(peak, -2.0);  // room for the music and for overlapping repeats
        EXPECT_GT(peak, -16.0);
    }
}

TEST(SoundEffects, EachStartsAndEndsOnSilence) {
    // The very first and last samples are silent and the first and last
    // millisecond stay quiet: the sound fades in and out instead of jumping.
    constexpr int kSilent = 33;   // -60 dB
    constexpr int kQuiet = 1638;  // -26 dB
    for (const Effect& e : ReadEffects()) {
        SCOPED_TRACE(e.name);
        // One millisecond rounded down: 22 samples at 22050 Hz, 44 at 44100 Hz.
        const size_t edge = e.format.samplesPerSec / 1000;
        // Keeps the two edges from overlapping and makes front() and back() valid.
        ASSERT_GT(e.samples.size(), 2 * edge);
        EXPECT_LE(std::abs(int(e.samples.front())), kSilent);
        EXPECT_LE(std::abs(int(e.samples.back())), kSilent);
        for (size_t i = 0; i < edge; ++i) {
            EXPECT_LE(std::abs(int(e.samples[i])), kQuiet) << "sample " << i;
            EXPECT_LE(std::abs(int(e.samples[e.samples.size() - 1 - i])), kQuiet)
                << "sample " << i << " from the end";
        }
    }
}

TEST(SoundEffects, ThePackHoldsEveryEffectAsWritten) {
    const std::vector<PackEntry> entries = ReadPack(ReadBytes(GameDir() + "/se.pak"));
    const std::vector<Effect> effects = ReadEffects();
    // Equal counts, together with a match for each effect below, leave no room for an extra entry
    // as long as the upper-case names differ.
    ASSERT_EQ(entries.size(), effects.size());
    for (const Effect& e : effects) {
        std::string upper = e.name + ".WAV";
        // The cast matters because toupper is undefined for negative char values.
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const PackEntry& p) { return p.name == upper; });
        ASSERT_NE(found, entries.end()) << upper;
        EXPECT_EQ(found->samples, e.wave.samples) << upper;
    }
}

TEST(SoundEffects, TheEngineLoadsEveryEntryOfThePack) {
    ASSERT_EQ(voSound::Init(), 1);  // SDL's dummy audio driver
    voSound::ClearTable();
    // The pack is named relative to the module folder, not to the directory the test runs in.
    const std::filesystem::path pack = std::filesystem::relative(
        std::filesystem::absolute(GameDir() + "/se.pak"), voSystem::ModuleFolder(0));
    voSound::SetPackFile(pack.string().c_str());
    for (const Effect& e : ReadEffects()) {
        // The name is asked for with a lower-case extension although the pack stores upper-case
        // names, so the lookup has to bridge the case.
        const int id = voSound::LoadPack((e.name + ".wav").c_str(), -2);
        EXPECT_GE(id, 0) << e.name;
        voSound::ReleaseObject(id);
    }
    // Read once after the loop, so an error raised by any of the loads fails the test.
    EXPECT_EQ(voSystem::errorFlag, 0);
    voSound::Release();
}

TEST(WaveWriter, WrittenFilesReadBackThroughTheEngine) {
    const std::string folder = ::testing::TempDir() + "/wave_writer";
    std::filesystem::create_directories(folder);
    struct Case {
        uint32_t rate;
        uint16_t channels;
        std::vector<int16_t> samples;
    } cases[] = {
        {22050, 1, {0, 1000, -1000, 32767, -32768}},
        {44100, 2, {1, -1, 2, -2}},
        {100, 1, {7}},
        {100000, 2, {-5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // Every case reuses this path, so the writer must replace the old file: the second case is
        // shorter than the first, and leftover bytes would break the size check.
        const std::string path = folder + "/case.wav";
        std::string error;
        ASSERT_TRUE(wave::WritePcm16(path, c.rate, c.channels, c.samples, &error)) << error;
        const std::vector<uint8_t> bytes = ReadBytes(path);
        // The header takes 44 bytes: 12 for RIFF, 24 for the format chunk and 8 for the data
        // chunk's head. Five samples make 54 bytes.
        EXPECT_EQ(bytes.size(), 44 + 2 * c.samples.size());
        voSound::WaveData read;
        platform::WaveFormat format;
        ASSERT_EQ(voSound::ParseWave(bytes.data(), bytes.size(), &read), voSound::WaveResult::kOk);
        ASSERT_TRUE(voSound::DecodeFormat(read.format, &format));
        EXPECT_EQ(format.samplesPerSec, c.rate);
        EXPECT_EQ(format.channels, c.channels);
        EXPECT_EQ(format.blockAlign, 2 * c.channels);
        EXPECT_EQ(format.avgBytesPerSec, c.rate * 2 * c.channels);
        ASSERT_EQ(read.samples.size(), 2 * c.samples.size());
        for (size_t i = 0; i < c.samples.size(); ++i) {
            EXPECT_EQ(int16_t(read.samples[2 * i] | read.samples[2 * i + 1] << 8), c.samples[i]);
        }
    }
}

TEST(WaveWriter, RefusesWhatMakesNoFile) {
    struct Case {
        const char* what;
        std::string path;
        uint32_t rate;
        uint16_t channels;
        std::vector<int16_t> samples;
    } cases[] = {
        {"no channels", ::testing::TempDir() + "/a.wav", 22050, 0, {0}},
        {"three channels", ::testing::TempDir() + "/a.wav", 22050, 3, {0, 0, 0}},
        {"a rate too low", ::testing::TempDir() + "/a.wav", 99, 1, {0}},
        {"a rate too high", ::testing::TempDir() + "/a.wav", 100001, 1, {0}},
        {"half a stereo frame", ::testing::TempDir() + "/a.wav", 22050, 2, {0, 0, 0}},
        {"no samples", ::testing::TempDir() + "/a.wav", 22050, 1, {}},
        {"a folder that is missing", "/nonexistent-folder/a.wav", 22050, 1, {0}},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by an earlier refusal cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(wave::WritePcm16(c.path, c.rate, c.channels, c.samples, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(WaveWriter, FloatsBecomeSamplesClippedAtFullScale) {
    const std::vector<float> in = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -3.0f, NAN};
    // At a scale of 32767, 0.5 is 16383.5 and rounds away from zero to 16384. The range is
    // symmetric, so -1.0 and anything below stop at -32767, not -32768. NaN fails every ordered
    // comparison, so clipping alone need not catch it; it has to become 0.
    const std::vector<int16_t> expected = {0, 16384, -16384, 32767, -32767, 32767, -32767, 0};
    EXPECT_EQ(wave::ToPcm16(in), expected);
}
