// picoratta-demo-assets: draws the few pictures and synthesises the sounds
// the demos need beyond the game's own, at build time.
//   picoratta-demo-assets --out GAME_DIR/demo
// writes grass.bmp (the demos' backdrop tile), fade.bmp (the screen fade's
// ten 64 × 48 steps), tile.bmp and
// page.bmp (the screen viewer's background and tall page) and wav/*.wav (the
// sound demo's sounds; TUNE.WAV is long enough to be streamed from a pack)
// and jingle.mid (a two-second piece, so the music demo's end notice comes
// soon).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "draw/bmp_file.h"
#include "midi_writer.h"
#include "synth.h"
#include "wave_writer.h"

namespace {

constexpr int kFadeSteps = 10, kFadeWidth = 64, kFadeHeight = 48;
constexpr int kGrassSide = 64;
constexpr int kPageWidth = 640, kPageHeight = 1600, kPanelHeight = 400;
constexpr uint32_t kRate = synth::kRate;
constexpr float kLevel = 0;  // dB beside the game's common loudness

struct Rgb {
    uint8_t r, g, b;
};

using Picture = std::vector<Rgb>;  // rows from the top

bool WritePicture(const std::string& path, int width, int height, const Picture& pixels) {
    return voDraw::WriteBmp24(path.c_str(), width, height, [&](int y, uint8_t* bgr) {
        for (int x = 0; x < width; ++x, bgr += 3) {
            const Rgb& p = pixels[static_cast<size_t>(y) * width + x];
            bgr[0] = p.b;
            bgr[1] = p.g;
            bgr[2] = p.r;
        }
    });
}

// Step k covers a diamond that grows from each tile's centre; black is the
// fade pattern's colour key, so the cover is a deep blue.
Picture FadePattern() {
    Picture p(kFadeSteps * kFadeWidth * kFadeHeight);
    for (int k = 0; k < kFadeSteps; ++k) {
        for (int y = 0; y < kFadeHeight; ++y) {
            for (int x = 0; x < kFadeWidth; ++x) {
                const float dx = std::fabs(x + 0.5f - kFadeWidth / 2.0f) / (kFadeWidth / 2.0f);
                const float dy = std::fabs(y + 0.5f - kFadeHeight / 2.0f) / (kFadeHeight / 2.0f);
                const bool covered = dx + dy <= 2.0f * (k + 1) / kFadeSteps;
                p[static_cast<size_t>(y) * kFadeSteps * kFadeWidth + k * kFadeWidth + x] =
                    covered ? Rgb{16, 16, 56} : Rgb{0, 0, 0};
            }
        }
    }
    return p;
}

// Grass: greens scattered by a fixed sequence, a few flowers on top.
Picture Grass() {
    constexpr Rgb kGreens[] = {{70, 150, 60}, {82, 166, 66}, {60, 134, 54}, {96, 176, 76}};
    constexpr Rgb kFlowers[] = {{240, 230, 120}, {250, 250, 250}, {240, 150, 190}};
    constexpr int kFlowerCount = 5;
    Picture p(static_cast<size_t>(kGrassSide) * kGrassSide);
    uint32_t scatter = 2027;
    const auto next = [&scatter] {
        scatter = scatter * 1103515245u + 12345u;
        return scatter >> 16;
    };
    for (Rgb& pixel : p) pixel = kGreens[next() % 4];
    for (int i = 0; i < kFlowerCount; ++i) {
        const int x = 1 + static_cast<int>(next() % (kGrassSide - 2));
        const int y = 1 + static_cast<int>(next() % (kGrassSide - 2));
        const Rgb colour = kFlowers[i % 3];
        for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            p[static_cast<size_t>(y + dy) * kGrassSide + x + dx] = colour;
        }
    }
    return p;
}

Picture Tile() {
    Picture p(kFadeWidth * kFadeHeight);
    for (int y = 0; y < kFadeHeight; ++y) {
        for (int x = 0; x < kFadeWidth; ++x) {
            const bool light = ((x / 16) + (y / 12)) % 2 == 0;
            p[static_cast<size_t>(y) * kFadeWidth + x] = light ? Rgb{40, 60, 110} : Rgb{30, 44, 88};
        }
    }
    return p;
}

// The digits 1 to 4 as 5 × 7 cells, one bit a cell, top row first.
constexpr uint8_t kDigits[4][7] = {
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
};

// Four panels down a tall page, each in its own colour with its number in
// big cells; the margins stay black, so the viewer's background shows.
Picture Page() {
    constexpr Rgb kPanels[4] = {{200, 90, 80}, {220, 170, 60}, {80, 170, 110}, {90, 120, 210}};
    constexpr int kMargin = 24, kCell = 24;
    Picture p(static_cast<size_t>(kPageWidth) * kPageHeight, Rgb{0, 0, 0});
    for (int y = 0; y < kPageHeight; ++y) {
        const int panel = y / kPanelHeight;
        const int inY = y % kPanelHeight;
        if (inY < kMargin || inY >= kPanelHeight - kMargin) continue;
        for (int x = kMargin; x < kPageWidth - kMargin; ++x) {
            const Rgb base = kPanels[panel];
            // The digit stands in the panel's middle; stripes run below it.
            const int cx = (x - (kPageWidth - 5 * kCell) / 2) / kCell;
            const int cy = (inY - 80) / kCell;
            const bool inDigit = x >= (kPageWidth - 5 * kCell) / 2 && cx < 5 && inY >= 80 && cy < 7;
            const bool lit = inDigit && (kDigits[panel][cy] >> (4 - cx) & 1);
            const bool stripe = inY > 280 && (x / 8 + inY / 8) % 2 == 0;
            const uint8_t shade = stripe ? 30 : 0;
            p[static_cast<size_t>(y) * kPageWidth + x] =
                lit ? Rgb{250, 250, 240}
                    : Rgb{static_cast<uint8_t>(base.r - shade),
                          static_cast<uint8_t>(base.g - shade),
                          static_cast<uint8_t>(base.b - shade)};
        }
    }
    return p;
}

// A bell: a few inharmonic partials dying away.
synth::Signal Bell() {
    synth::Signal s;
    constexpr float kPartials[][2] = {{1.0f, 1.0f}, {2.76f, 0.5f}, {5.4f, 0.25f}};
    for (const auto& partial : kPartials) {
        const float hertz = 660 * partial[0];
        synth::Add(&s,
                   synth::Shape(synth::Tone(synth::Wave::sine, 1.4f, [=](float) { return hertz; }),
                                synth::Percussive(0.005f, 0.35f / partial[0], 1.4f)),
                   0, partial[1]);
    }
    return synth::Finish(s, kLevel);
}

synth::Signal Chirp() {
    return synth::Finish(
        synth::Shape(synth::LowPass(
                         synth::Tone(synth::Wave::square, 0.45f, synth::Glide(220, 1760, 0.45f)),
                         [](float) { return 3000.0f; }, 0.7f),
                     synth::Percussive(0.01f, 0.3f, 0.45f)),
        kLevel);
}

synth::Signal Drum() {
    synth::Signal body =
        synth::Shape(synth::Tone(synth::Wave::sine, 0.4f, synth::Glide(160, 50, 0.2f)),
                     synth::Percussive(0.002f, 0.12f, 0.4f));
    synth::Add(&body,
               synth::Shape(synth::LowPass(
                                synth::Noise(0.4f, 7), [](float) { return 2500.0f; }, 0.6f),
                            synth::Percussive(0.001f, 0.04f, 0.4f)),
               0, 0.6f);
    return synth::Finish(body, kLevel);
}

// One second of a held chord in whole cycles, so it loops without a seam.
synth::Signal Hum() {
    synth::Signal s(kRate, 0.0f);
    constexpr float kChord[] = {220, 277, 330, 440};
    for (int i = 0; i < static_cast<int>(kRate); ++i) {
        const float t = static_cast<float>(i) / kRate;
        for (const float hertz : kChord) s[i] += 0.07f * std::sin(2 * 3.14159265f * hertz * t);
    }
    return s;
}

// Eight seconds of plucked arpeggios: long enough to stream from a pack.
synth::Signal Tune() {
    constexpr float kNotes[] = {261.6f, 329.6f, 392.0f, 523.3f, 392.0f, 329.6f,
                                293.7f, 349.2f, 440.0f, 587.3f, 440.0f, 349.2f};
    constexpr float kStep = 0.25f;
    constexpr int kNotesPlayed = 32;
    synth::Signal s;
    for (int n = 0; n < kNotesPlayed; ++n) {
        const int index = n % 12;
        synth::Add(&s, synth::Pluck(1.0f, kNotes[index], 0.996f, 11 + n), n * kStep, 0.7f);
    }
    return synth::Finish(s, kLevel);
}

// A fanfare of four beats at 120 beats a minute: vibraphone over a bass.
bool WriteJingle(const std::string& path) {
    constexpr int kDivision = 480;               // ticks a quarter note
    constexpr uint32_t kQuarter = 500000;        // microseconds: 120 a minute
    constexpr int kVibraphone = 11, kBass = 33;  // General MIDI programs
    constexpr int kMelody[][2] = {{72, 1}, {76, 1}, {79, 1}, {84, 3}, {79, 1}, {84, 1}};
    midi::Track tempo("tempo");
    tempo.Tempo(0, kQuarter);
    tempo.TimeSignature(0, 4, 2);
    midi::Track lead("lead");
    lead.Program(0, 0, kVibraphone);
    uint32_t tick = 0;
    for (const auto& note : kMelody) {
        const uint32_t length = static_cast<uint32_t>(note[1]) * kDivision / 2;
        lead.Note(tick, length - 20, 0, note[0], 100);
        tick += length;
    }
    midi::Track bass("bass");
    bass.Program(0, 1, kBass);
    bass.Note(0, 2 * kDivision - 20, 1, 48, 90);
    bass.Note(2 * kDivision, 2 * kDivision - 20, 1, 43, 90);
    const uint32_t end = 4 * kDivision;
    tempo.End(end);
    lead.End(end);
    bass.End(end);
    std::string error;
    if (midi::WriteFile(path, kDivision, {tempo, lead, bass}, &error)) return true;
    std::fprintf(stderr, "picoratta-demo-assets: %s: %s\n", path.c_str(), error.c_str());
    return false;
}

bool WriteSound(const std::string& path, const synth::Signal& signal) {
    std::string error;
    if (wave::WritePcm16(path, kRate, 1, wave::ToPcm16(signal), &error)) return true;
    std::fprintf(stderr, "picoratta-demo-assets: %s: %s\n", path.c_str(), error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::fprintf(stderr, "usage: picoratta-demo-assets --out FOLDER\n");
        return 2;
    }
    const std::string out = argv[2];
    std::error_code error;
    std::filesystem::create_directories(out + "/wav", error);
    bool ok = !error;
    ok = ok && WritePicture(out + "/grass.bmp", kGrassSide, kGrassSide, Grass());
    ok = ok && WritePicture(out + "/fade.bmp", kFadeSteps * kFadeWidth, kFadeHeight, FadePattern());
    ok = ok && WritePicture(out + "/tile.bmp", kFadeWidth, kFadeHeight, Tile());
    ok = ok && WritePicture(out + "/page.bmp", kPageWidth, kPageHeight, Page());
    ok = ok && WriteSound(out + "/wav/bell.wav", Bell()) &&
         WriteSound(out + "/wav/chirp.wav", Chirp()) && WriteSound(out + "/wav/drum.wav", Drum()) &&
         WriteSound(out + "/wav/hum.wav", Hum()) && WriteSound(out + "/wav/tune.wav", Tune());
    ok = ok && WriteJingle(out + "/jingle.mid");
    if (!ok) std::fprintf(stderr, "picoratta-demo-assets: cannot write into %s\n", out.c_str());
    return ok ? 0 : 1;
}
