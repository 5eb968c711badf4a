#include "music.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "midi_writer.h"

namespace music {
namespace {

constexpr int kDivision = 480;  // ticks per quarter note
constexpr int kBeatsPerBar = 4;
constexpr int kDrumChannel = 9;

// General MIDI programs (numbered from 0) and drum keys.
namespace gm {
constexpr int kPiano = 0, kGlockenspiel = 9, kMusicBox = 10, kNylonGuitar = 24, kFingerBass = 33,
              kSynthBass = 38, kStrings = 48, kStaccatoStrings = 45, kTimpani = 47, kChoir = 52,
              kBrass = 61, kFlute = 73, kOboe = 68;
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49, kRide = 51,
              kLowTom = 45, kMidTom = 47, kHighTom = 50;
}  // namespace gm

constexpr int kVolume = 7, kPan = 10, kReverb = 91;

uint32_t Ticks(double beats) {
    return static_cast<uint32_t>(std::lround(beats * kDivision));
}

// "C5", "F#4", "Bb3" as a MIDI key; -1 for a rest ("r").
int Key(const std::string& name) {
    if (name == "r") return -1;
    constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int key = kSemitone[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#') ++key, ++at;
    if (name[at] == 'b') --key, ++at;
    return key + 12 * (std::atoi(name.c_str() + at) + 1);
}

// A line written as "E5:1 G5:.5 r:.5": pitch and length in beats, played
// from beat start on; each note sounds for legato of its length.
double Line(midi::Track* track, int channel, double start, const std::string& notes, int velocity,
            double legato = 0.9, int transpose = 0) {
    std::istringstream in(notes);
    std::string token;
    double at = start;
    while (in >> token) {
        const size_t colon = token.find(':');
        const double beats = std::atof(token.c_str() + colon + 1);
        const int key = Key(token.substr(0, colon));
        // Down-beats a little stronger than the rest, as a player would.
        const bool downBeat = std::fmod(at, kBeatsPerBar) < 0.01;
        if (key >= 0) {
            track->Note(Ticks(at), Ticks(beats * legato), channel, key + transpose,
                        velocity + (downBeat ? 8 : 0));
        }
        at += beats;
    }
    return at;
}

// A chord symbol: root and its tones as semitones above it.
struct Chord {
    int root;  // pitch class
    std::vector<int> tones;
};

// "C", "Am", "G7", "Bb", "F#m", "Dm7".
Chord ParseChord(const std::string& symbol) {
    Chord chord{
        Key(symbol.substr(0, symbol.size() > 1 && (symbol[1] == '#' || symbol[1] == 'b') ? 2 : 1) +
            "0") %
            12,
        {0, 4, 7}};
    if (symbol.find('m') != std::string::npos) chord.tones[1] = 3;
    if (symbol.find('7') != std::string::npos) chord.tones.push_back(10);
    return chord;
}

// A progression: one or two chords a bar, written "C | G | F G | C".
struct Span {
    double start, beats;
    Chord chord;
};
std::vector<Span> Progression(const std::string& text, double start) {
    std::vector<Span> spans;
    std::istringstream bars(text);
    std::string bar;
    double at = start;
    while (std::getline(bars, bar, '|')) {
        std::istringstream symbols(bar);
        std::vector<std::string> names;
        std::string name;
        while (symbols >> name) names.push_back(name);
        if (names.empty()) continue;
        const double each = static_cast<double>(kBeatsPerBar) / names.size();
        for (const std::string& n : names) {
            spans.push_back({at, each, ParseChord(n)});
            at += each;
        }
    }
    return spans;
}

// The chord's tone nearest above floor, for voicing.
int ToneAbove(const Chord& chord, int tone, int floor) {
    int key = chord.root + chord.tones[tone % chord.tones.size()];
    while (key < floor) key += 12;
    return key;
}

void Pad(midi::Track* track, int channel, const std::vector<Span>& spans, int floor, int velocity) {
    for (const Span& s : spans) {
        for (size_t t = 0; t < 3; ++t) {
            track->Note(Ticks(s.start), Ticks(s.beats) - 10, channel, ToneAbove(s.chord, t, floor),
                        velocity);
        }
    }
}

// Broken chords in eighths: root, fifth, third an octave up, fifth.
void Arpeggio(midi::Track* track, int channel, const std::vector<Span>& spans, int floor,
              int velocity) {
    constexpr int kPattern[4] = {0, 2, 1, 2};
    for (const Span& s : spans) {
        const int root = ToneAbove(s.chord, 0, floor);
        for (int k = 0; k * 0.5 < s.beats; ++k) {
            const int tone = kPattern[k % 4];
            int key = ToneAbove(s.chord, tone, root);
            if (k % 4 == 2) key += 12;
            track->Note(Ticks(s.start + k * 0.5), Ticks(0.45), channel, key,
                        velocity + (k % 2 == 0 ? 6 : 0));
        }
    }
}

// The bass: root, a push on the "and", fifth and octave; halves for two-chord bars.
void Bass(midi::Track* track, int channel, const std::vector<Span>& spans, int floor,
          int velocity) {
    struct Step {
        double beat, length;
        int tone;  // 0 root, 1 fifth, 2 octave
    };
    constexpr Step kWhole[] = {{0, 0.9, 0}, {1, 0.4, 0}, {1.5, 0.4, 1},
                               {2, 0.9, 2}, {3, 0.4, 1}, {3.5, 0.4, 0}};
    constexpr Step kHalf[] = {{0, 0.9, 0}, {1, 0.4, 1}, {1.5, 0.4, 2}};
    for (const Span& s : spans) {
        const int root = ToneAbove(s.chord, 0, floor);
        const bool whole = s.beats >= kBeatsPerBar;
        const Step* steps = whole ? kWhole : kHalf;
        const int count = whole ? 6 : 3;
        for (int k = 0; k < count; ++k) {
            const int key = steps[k].tone == 0 ? root : steps[k].tone == 1 ? root + 7 : root + 12;
            track->Note(Ticks(s.start + steps[k].beat), Ticks(steps[k].length), channel, key,
                        velocity + (k == 0 ? 10 : 0));
        }
    }
}

void Hit(midi::Track* drums, double beat, int key, int velocity, double length = 0.25) {
    drums->Note(Ticks(beat), Ticks(length), kDrumChannel, key, velocity);
}

// A pop beat: kick on one and three, snare on two and four, eighth hats;
// the last bar of each eight ends in a tom fill, a crash opens each section.
void FieldDrums(midi::Track* drums, int bars) {
    for (int bar = 0; bar < bars; ++bar) {
        const double b = bar * kBeatsPerBar;
        const bool fill = bar % 8 == 7;
        if (bar % 8 == 0) Hit(drums, b, gm::kCrash, 100, 1);
        Hit(drums, b, gm::kKick, 110);
        Hit(drums, b + 2, gm::kKick, 100);
        if (bar % 2 == 1) Hit(drums, b + 2.5, gm::kKick, 85);
        Hit(drums, b + 1, gm::kSnare, 95);
        const int hats = fill ? 6 : 8;
        for (int k = 0; k < hats; ++k) {
            Hit(drums, b + k * 0.5, k == 7 && bar % 4 == 3 ? gm::kOpenHat : gm::kClosedHat,
                k % 2 == 0 ? 80 : 60);
        }
        if (fill) {
            const int toms[4] = {gm::kHighTom, gm::kHighTom, gm::kMidTom, gm::kLowTom};
            for (int k = 0; k < 4; ++k) Hit(drums, b + 3 + k * 0.25, toms[k], 90 + 5 * k);
            Hit(drums, b + 2, gm::kSnare, 95);
        } else {
            Hit(drums, b + 3, gm::kSnare, 95);
        }
    }
}

// Driving: kick on every beat and the last eighth, snare on two and four,
// ride in eighths, a crash every four bars.
void BossDrums(midi::Track* drums, int bars) {
    for (int bar = 0; bar < bars; ++bar) {
        const double b = bar * kBeatsPerBar;
        if (bar % 4 == 0) Hit(drums, b, gm::kCrash, 105, 1);
        for (int beat = 0; beat < 4; ++beat) Hit(drums, b + beat, gm::kKick, 110);
        Hit(drums, b + 3.5, gm::kKick, 90);
        Hit(drums, b + 1, gm::kSnare, 105);
        Hit(drums, b + 3, gm::kSnare, 105);
        for (int k = 0; k < 8; ++k) Hit(drums, b + k * 0.5, gm::kRide, k % 2 == 0 ? 85 : 65);
        if (bar % 4 == 3) {
            for (int k = 0; k < 4; ++k) Hit(drums, b + 3 + k * 0.25, gm::kSnare, 80 + 8 * k);
        }
    }
}

// The synthesizer plays General MIDI quietly beside the effects: every
// channel's volume is raised by this much over its balance.
constexpr double kLoudness = 1.15;

void Setup(midi::Track* track, int channel, int program, int volume, int pan, int reverb) {
    track->Program(0, channel, program);
    track->Controller(0, channel, kVolume, static_cast<int>(std::lround(volume * kLoudness)));
    track->Controller(0, channel, kPan, pan);
    track->Controller(0, channel, kReverb, reverb);
}

midi::Track Conductor(int beatsPerMinute, int bars) {
    midi::Track conductor("tempo");
    conductor.Tempo(0, 60000000 / beatsPerMinute);
    conductor.TimeSignature(0, kBeatsPerBar, 2);
    conductor.End(Ticks(bars * kBeatsPerBar));
    return conductor;
}

// Every track of a piece ends on its last bar line, so a repeat comes back in time.
void EndAll(std::vector<midi::Track>* tracks, int bars) {
    for (midi::Track& t : *tracks) t.End(Ticks(bars * kBeatsPerBar));
}

// ---- the field theme: C major, 128 beats a minute, 32 bars (one minute) ----
// Form A A' B A'': a flute sings over nylon guitar, strings, bass and drums.

constexpr int kFieldTempo = 128;
constexpr int kFieldBars = 32;

const char kFieldChords[] =
    "C | G | Am | F | C | G | F G | C |"    // A
    "C | Em | F | G | Am | F | D | G |"     // A'
    "F | G | Em | Am | Dm | G | Em | G7 |"  // B
    "C | G | Am | F | C | G | F G | C G";   // A''

const char kFieldTheme[] =
    "E5:1 G5:1 C6:1.5 B5:.5 A5:.5 G5:.5 D5:1 G5:2 "
    "C6:1 B5:.5 A5:.5 E5:1 A5:1 G5:.5 F5:.5 E5:.5 F5:.5 A5:2 ";
const char kFieldAnswer[] =
    "G5:1 E5:.5 G5:.5 C6:1 E6:1 D6:1.5 B5:.5 G5:2 "
    "A5:1 C6:1 B5:1 D6:1 ";
const char kFieldA2[] =
    "E5:1 G5:1 C6:1.5 B5:.5 B5:1 G5:.5 E5:.5 B5:2 "
    "A5:1 C6:.5 A5:.5 F5:1 A5:1 G5:1 B5:1 D6:2 "
    "E6:1.5 D6:.5 C6:1 A5:1 C6:.5 A5:.5 F5:1 A5:1 C6:1 "
    "D6:1 C6:.5 A5:.5 F#5:1 A5:1 G5:3 r:1 ";
const char kFieldBridge[] =
    "r:.5 A5:.5 A5:.5 C6:.5 r:.5 A5:.5 C6:1 r:.5 B5:.5 B5:.5 D6:.5 r:.5 B5:.5 D6:1 "
    "E6:1 D6:.5 B5:.5 G5:1 B5:1 A5:1.5 C6:.5 E6:2 "
    "F6:1 E6:.5 D6:.5 A5:1 D6:1 D6:1 C6:.5 B5:.5 G5:2 "
    "G5:.5 A5:.5 B5:1 E6:1 D6:1 D6:1 B5:1 G5:1 F5:1 ";

bool WriteField(const std::string& path, std::string* error) {
    std::vector<midi::Track> tracks;
    tracks.push_back(Conductor(kFieldTempo, kFieldBars));

    midi::Track melody("flute");
    Setup(&melody, 0, gm::kFlute, 110, 64, 50);
    double at = Line(&melody, 0, 0, kFieldTheme, 108);
    at = Line(&melody, 0, at, kFieldAnswer, 108);
    at = Line(&melody, 0, at, "C6:3 r:1", 108);
    at = Line(&melody, 0, at, kFieldA2, 108);
    at = Line(&melody, 0, at, kFieldBridge, 112);
    at = Line(&melody, 0, at, kFieldTheme, 112);
    at = Line(&melody, 0, at, kFieldAnswer, 112);
    Line(&melody, 0, at, "C6:2 B5:.5 A5:.5 G5:1", 112);
    tracks.push_back(std::move(melody));

    // The glockenspiel doubles the last statement of the theme for sparkle.
    midi::Track bells("glockenspiel");
    Setup(&bells, 1, gm::kGlockenspiel, 70, 80, 60);
    at = Line(&bells, 1, 24 * kBeatsPerBar, kFieldTheme, 70, 0.5);
    Line(&bells, 1, at, kFieldAnswer, 70, 0.5);
    tracks.push_back(std::move(bells));

    const std::vector<Span> spans = Progression(kFieldChords, 0);
    midi::Track guitar("guitar");
    Setup(&guitar, 2, gm::kNylonGuitar, 90, 40, 40);
    Arpeggio(&guitar, 2, spans, 48, 62);
    tracks.push_back(std::move(guitar));

    midi::Track strings("strings");
    Setup(&strings, 3, gm::kStrings, 70, 88, 70);
    Pad(&strings, 3, spans, 55, 52);
    tracks.push_back(std::move(strings));

    midi::Track bass("bass");
    Setup(&bass, 4, gm::kFingerBass, 105, 64, 20);
    Bass(&bass, 4, spans, 36, 92);
    tracks.push_back(std::move(bass));

    midi::Track drums("drums");
    Setup(&drums, kDrumChannel, 0, 100, 64, 40);
    FieldDrums(&drums, kFieldBars);
    tracks.push_back(std::move(drums));

    EndAll(&tracks, kFieldBars);
    return midi::WriteFile(path, kDivision, tracks, error);
}

// ---- the dragon's theme: D minor, 160 beats a minute, 16 bars ----
// Brass over staccato strings in eighths, synth bass, timpani and drums.

constexpr int kBossTempo = 160;
constexpr int kBossBars = 16;

const char kBossChords[] =
    "Dm | Dm | Bb | C | Dm | Dm | Bb | A |"
    "Gm | Gm | Dm | Dm | Bb | C | A | A";

const char kBossMelody[] =
    "D5:1.5 A4:.5 D5:1 F5:1 E5:.5 F5:.5 E5:.5 D5:.5 A4:2 "
    "Bb4:1.5 D5:.5 F5:1 Bb5:1 A5:1 G5:.5 F5:.5 E5:1 C5:1 "
    "D5:1.5 A4:.5 D5:1 F5:1 A5:1 G5:.5 F5:.5 E5:.5 F5:.5 D5:1 "
    "F5:1 Bb5:1 A5:.5 G5:.5 F5:1 E5:1 C#5:1 A4:2 "
    "G5:1.5 Bb5:.5 A5:1 G5:1 D5:1 G5:1 Bb5:2 "
    "A5:1.5 F5:.5 D5:1 A5:1 F5:.5 E5:.5 D5:.5 E5:.5 F5:2 "
    "D6:1.5 C6:.5 Bb5:1 F5:1 E5:.5 F5:.5 G5:1 C6:1 G5:1 "
    "A5:1 G5:.5 F5:.5 E5:1 C#5:1 E5:2 A4:1 C#5:1";

// Staccato eighths on the chord's root and fifth, rocking.
void Ostinato(midi::Track* track, int channel, const std::vector<Span>& spans, int floor) {
    constexpr int kPattern[8] = {0, 0, 2, 0, 1, 0, 2, 1};
    for (const Span& s : spans) {
        const int root = ToneAbove(s.chord, 0, floor);
        for (int k = 0; k < 8; ++k) {
            const int key = kPattern[k] == 0 ? root : kPattern[k] == 1 ? root + 7 : root + 12;
            track->Note(Ticks(s.start + k * 0.5), Ticks(0.3), channel, key, k % 2 ? 70 : 84);
        }
    }
}

bool WriteBoss(const std::string& path, std::string* error) {
    std::vector<midi::Track> tracks;
    tracks.push_back(Conductor(kBossTempo, kBossBars));
    const std::vector<Span> spans = Progression(kBossChords, 0);

    midi::Track brass("brass");
    Setup(&brass, 0, gm::kBrass, 112, 64, 40);
    Line(&brass, 0, 0, kBossMelody, 112, 0.92);
    tracks.push_back(std::move(brass));

    midi::Track strings("strings");
    Setup(&strings, 1, gm::kStaccatoStrings, 95, 44, 40);
    Ostinato(&strings, 1, spans, 50);
    tracks.push_back(std::move(strings));

    midi::Track choir("choir");
    Setup(&choir, 2, gm::kChoir, 70, 84, 80);
    Pad(&choir, 2, spans, 57, 58);
    tracks.push_back(std::move(choir));

    midi::Track bass("bass");
    Setup(&bass, 3, gm::kSynthBass, 100, 64, 10);
    for (const Span& s : spans) {
        const int root = ToneAbove(s.chord, 0, 26);
        for (int k = 0; k < 8; ++k) {
            bass.Note(Ticks(s.start + k * 0.5), Ticks(0.4), 3, root + (k == 7 ? 12 : 0),
                      k % 2 ? 85 : 100);
        }
    }
    tracks.push_back(std::move(bass));

    midi::Track timpani("timpani");
    Setup(&timpani, 4, gm::kTimpani, 100, 64, 50);
    for (const Span& s : spans) {
        const int root = ToneAbove(s.chord, 0, 38);
        timpani.Note(Ticks(s.start), Ticks(1), 4, root, 110);
        timpani.Note(Ticks(s.start + 2), Ticks(1), 4, root - 5, 90);
    }
    tracks.push_back(std::move(timpani));

    midi::Track drums("drums");
    Setup(&drums, kDrumChannel, 0, 100, 64, 30);
    BossDrums(&drums, kBossBars);
    tracks.push_back(std::move(drums));

    EndAll(&tracks, kBossBars);
    return midi::WriteFile(path, kDivision, tracks, error);
}

// ---- game over: A minor, 76 beats a minute, five bars, played once ----

constexpr int kOverTempo = 76;
constexpr int kOverBars = 5;

bool WriteGameOver(const std::string& path, std::string* error) {
    std::vector<midi::Track> tracks;
    tracks.push_back(Conductor(kOverTempo, kOverBars));

    midi::Track oboe("oboe");
    Setup(&oboe, 0, gm::kOboe, 100, 64, 70);
    Line(&oboe, 0, 0,
         "E5:1 D5:.5 C5:.5 B4:2 C5:1 A4:1 F4:2 F5:1 E5:.5 D5:.5 A4:2 G#4:1 B4:1 E5:2 A4:3.5", 100,
         0.97);
    tracks.push_back(std::move(oboe));

    midi::Track box("music box");
    Setup(&box, 1, gm::kMusicBox, 60, 90, 80);
    Line(&box, 1, 0, "A5:2 E5:2 F5:2 C5:2 D5:2 F5:2 E5:2 B4:2 A4:4", 60, 1.0);
    tracks.push_back(std::move(box));

    midi::Track strings("strings");
    Setup(&strings, 2, gm::kStrings, 80, 40, 80);
    Pad(&strings, 2, Progression("Am | F | Dm | E | Am", 0), 52, 50);
    tracks.push_back(std::move(strings));

    midi::Track piano("piano");
    Setup(&piano, 3, gm::kPiano, 80, 64, 60);
    for (const Span& s : Progression("Am | F | Dm | E | Am", 0)) {
        piano.Note(Ticks(s.start), Ticks(3.8), 3, ToneAbove(s.chord, 0, 33), 70);
    }
    tracks.push_back(std::move(piano));

    EndAll(&tracks, kOverBars);
    return midi::WriteFile(path, kDivision, tracks, error);
}

}  // namespace

bool WritePieces(const std::string& folder, std::string* error) {
    return WriteField(folder + "/field.mid", error) && WriteBoss(folder + "/boss.mid", error) &&
           WriteGameOver(folder + "/gameover.mid", error);
}

}  // namespace music
