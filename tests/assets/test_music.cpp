// The composed music: each piece passes the engine's MIDI check, is written
// in its key with a singable melody over chords, and the field theme plays
// through FluidSynth for its designed minute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "generated_files.h"
#include "platform/audio.h"
#include "platform/midi.h"
#include "sound/sound.h"

namespace {

struct Note {
    uint32_t tick, length;
    int channel, key;
};

// Just enough of a MIDI reader for the generator's files (format 1, no
// running status); the files are checked whole by ValidMidi first.
struct Piece {
    int format = -1, division = 0;
    uint32_t tempo = 500000;  // microseconds a quarter
    std::vector<uint32_t> trackEnds;
    std::vector<Note> notes;
    double Seconds() const {
        const uint32_t end = *std::max_element(trackEnds.begin(), trackEnds.end());
        return double(end) / division * tempo / 1e6;
    }
};

uint32_t Quantity(const std::vector<uint8_t>& b, size_t* at) {
    uint32_t value = 0;
    while (*at < b.size()) {
        const uint8_t byte = b[(*at)++];
        value = value << 7 | (byte & 0x7F);
        if (!(byte & 0x80)) break;
    }
    return value;
}

Piece ReadPiece(const std::string& name) {
    const std::vector<uint8_t> b = ReadBytes(GameDir() + "/MIDI/" + name);
    Piece piece;
    EXPECT_TRUE(platform::ValidMidi(b.data(), b.size())) << name;
    if (!platform::ValidMidi(b.data(), b.size())) return piece;
    auto u32 = [&](size_t at) {
        return uint32_t(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
    };
    piece.format = b[8] << 8 | b[9];
    piece.division = b[12] << 8 | b[13];
    size_t at = 14;
    while (at + 8 <= b.size()) {
        const size_t end = at + 8 + u32(at + 4);
        at += 8;
        uint32_t tick = 0;
        std::map<std::pair<int, int>, uint32_t> sounding;
        while (at < end) {
            tick += Quantity(b, &at);
            const uint8_t status = b[at++];
            if (status == 0xFF) {
                const uint8_t type = b[at++];
                const uint32_t size = Quantity(b, &at);
                if (type == 0x51) piece.tempo = b[at] << 16 | b[at + 1] << 8 | b[at + 2];
                at += size;
                continue;
            }
            const int kind = status & 0xF0, channel = status & 0x0F;
            const int data = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
            const int key = b[at], velocity = data == 2 ? b[at + 1] : 0;
            at += data;
            if (kind == 0x90 && velocity > 0) {
                sounding[{channel, key}] = tick;
            } else if (kind == 0x80 || kind == 0x90) {
                const auto found = sounding.find({channel, key});
                if (found == sounding.end()) continue;
                piece.notes.push_back({found->second, tick - found->second, channel, key});
                sounding.erase(found);
            }
        }
        piece.trackEnds.push_back(tick);
        at = end;
    }
    return piece;
}

constexpr int kDrums = 9;
constexpr int kMelody = 0;  // the first channel carries the tune

double InKey(const Piece& p, const std::set<int>& scale) {
    int in = 0, all = 0;
    for (const Note& n : p.notes) {
        if (n.channel == kDrums) continue;
        ++all;
        in += scale.count(n.key % 12);
    }
    return all ? double(in) / all : 0;
}

std::vector<Note> Melody(const Piece& p) {
    std::vector<Note> line;
    for (const Note& n : p.notes) {
        if (n.channel == kMelody) line.push_back(n);
    }
    std::sort(line.begin(), line.end(),
              [](const Note& a, const Note& b) { return a.tick < b.tick; });
    return line;
}

struct Design {
    const char* file;
    double shortest, longest;  // seconds
    std::set<int> scale;       // pitch classes of its key
    bool drums;
};
const Design kDesigns[] = {
    {"field.mid", 55, 65, {0, 2, 4, 5, 7, 9, 11}, true},        // C major, about a minute
    {"boss.mid", 15, 40, {2, 4, 5, 7, 9, 10, 0, 1}, true},      // D minor with its C sharp
    {"gameover.mid", 5, 20, {9, 11, 0, 2, 4, 5, 7, 8}, false},  // A minor with its G sharp
};

}  // namespace

TEST(Music, EachPieceIsInItsKeyWithTheDesignedLength) {
    for (const Design& d : kDesigns) {
        SCOPED_TRACE(d.file);
        const Piece p = ReadPiece(d.file);
        ASSERT_EQ(p.format, 1);
        ASSERT_GT(p.division, 0);
        EXPECT_GE(p.Seconds(), d.shortest);
        EXPECT_LE(p.Seconds(), d.longest);
        // Every track ends on the same bar line, so a repeat comes back in time.
        EXPECT_EQ(*std::min_element(p.trackEnds.begin(), p.trackEnds.end()),
                  *std::max_element(p.trackEnds.begin(), p.trackEnds.end()));
        EXPECT_GE(InKey(p, d.scale), 0.95);
        const bool hasDrums = std::any_of(p.notes.begin(), p.notes.end(),
                                          [](const Note& n) { return n.channel == kDrums; });
        EXPECT_EQ(hasDrums, d.drums);
    }
}

TEST(Music, TheMelodyMovesLikeATuneOverChords) {
    for (const Design& d : kDesigns) {
        SCOPED_TRACE(d.file);
        const Piece p = ReadPiece(d.file);
        const std::vector<Note> line = Melody(p);
        ASSERT_GE(line.size(), 12u);
        // Mostly steps and small skips, as a tune a player could hum; random
        // notes leap about.
        int leaps = 0, lowest = 127, highest = 0;
        std::set<uint32_t> lengths;
        for (size_t i = 0; i < line.size(); ++i) {
            lowest = std::min(lowest, line[i].key);
            highest = std::max(highest, line[i].key);
            lengths.insert(line[i].length);
            if (i > 0 && std::abs(line[i].key - line[i - 1].key) > 7) ++leaps;
        }
        EXPECT_LT(leaps * 5, int(line.size()));
        EXPECT_GE(highest - lowest, 7);
        EXPECT_LE(highest - lowest, 24);
        EXPECT_GE(lengths.size(), 3u);  // a rhythm, not a stream of equal notes
        // On every bar's first beat at least a triad sounds under the tune.
        const uint32_t bar = 4 * p.division;
        const uint32_t end = p.trackEnds[0];
        for (uint32_t t = 0; t < end; t += bar) {
            std::set<int> classes;
            for (const Note& n : p.notes) {
                if (n.channel != kDrums && n.channel != kMelody && n.tick <= t &&
                    t < n.tick + n.length)
                    classes.insert(n.key % 12);
            }
            EXPECT_GE(classes.size(), 3u) << "bar at tick " << t;
        }
    }
}

TEST(Music, TheFieldThemePlaysThroughFluidSynthForItsLength) {
    platform::HoldAudioThread(true);
    ASSERT_EQ(voSound::Init(), 1);
    const double designed = ReadPiece("field.mid").Seconds();
    const std::string open = "open \"" + GameDir() + "/MIDI/field.mid\" type sequencer alias midi";
    ASSERT_EQ(platform::MciSendString(open.c_str(), nullptr, 0), 0u);
    ASSERT_EQ(platform::MciSendString("play midi", nullptr, 0), 0u);
    constexpr uint32_t kChunk = 441;  // a hundredth of a second
    std::vector<int16_t> out(2 * kChunk);
    double sum = 0;
    uint64_t frames = 0;
    char reply[32] = "playing";
    while (std::string(reply) == "playing" && frames < 2 * designed * platform::kDeviceRate) {
        platform::MixAudio(out.data(), kChunk);
        for (int16_t v : out) sum += double(v) * v;
        frames += kChunk;
        ASSERT_EQ(platform::MciSendString("status midi mode", reply, sizeof reply), 0u);
    }
    const double played = double(frames) / platform::kDeviceRate;
    EXPECT_NEAR(played, designed, 0.05);
    // Heard, not only timed: the soundfont is there and the piece is not faint.
    const double rms = std::sqrt(sum / (2.0 * std::max<uint64_t>(frames, 1))) / 32768;
    EXPECT_GT(20 * std::log10(std::max(rms, 1e-9)), -36.0);
    platform::MciSendString("close midi", nullptr, 0);
    voSound::Release();
    platform::HoldAudioThread(false);
}
