#include "sound_effects.h"

#include <cmath>

namespace sfx {
namespace {

using synth::Add;
using synth::BandPass;
using synth::Curve;
using synth::Glide;
using synth::HighPass;
using synth::Line;
using synth::LowPass;
using synth::Noise;
using synth::Percussive;
using synth::Saturate;
using synth::Shape;
using synth::Signal;
using synth::Swell;
using synth::Tone;
using synth::Wave;

Curve Fixed(float value) {
    return [value](float) { return value; };
}

// A pitch with a slow vibrato of depth (a fraction of the pitch).
Curve Vibrato(const Curve& hertz, float rate, float depth) {
    return [=](float t) { return hertz(t) * (1 + depth * std::sin(6.2831853f * rate * t)); };
}

// A bell-like note: a sine and a quieter one at the fifth an octave up.
Signal Chime(float hertz, float seconds, float decay) {
    Signal note =
        Shape(Tone(Wave::sine, seconds, Fixed(hertz)), Percussive(0.003f, decay, seconds));
    Add(&note,
        Shape(Tone(Wave::sine, seconds, Fixed(hertz * 3)), Percussive(0.002f, decay / 3, seconds)),
        0, 0.25f);
    return note;
}

// A soft square blip, filtered so it is round rather than buzzing.
Signal Blip(const Curve& hertz, float seconds) {
    Signal tone = Tone(Wave::square, seconds, hertz);
    tone = LowPass(tone, Fixed(3500), 0.8f);
    return Shape(tone, Swell(0.005f, seconds * 0.5f, seconds));
}

// Noise through a band that follows a curve: the base of every whoosh.
Signal Whoosh(float seconds, const Curve& band, float q, uint32_t seed, const Curve& gain) {
    return Shape(BandPass(Noise(seconds, seed), band, q), gain);
}

// A thump: a sine dropping fast in pitch.
Signal Thump(float from, float to, float seconds) {
    return Shape(Tone(Wave::sine, seconds, Glide(from, to, seconds * 0.6f)),
                 Percussive(0.002f, seconds / 4, seconds));
}

// ---- the hero and her party ----

Signal Swing() {
    // The hammer cuts the air: the band rises to the strike and falls after.
    const float length = 0.34f;
    auto band = [](float t) { return t < 0.2f ? 500 + 9000 * t : 2300 - 5000 * (t - 0.2f); };
    auto gain = [](float t) {
        return t < 0.2f ? std::pow(t / 0.2f, 2.0f) : std::exp(-(t - 0.2f) / 0.045f);
    };
    return Whoosh(length, band, 3.0f, 11, gain);
}

Signal Launch() {
    // A bonk on the head, then the companion whistles away.
    Signal s = Thump(320, 110, 0.12f);
    Signal rise = Tone(Wave::triangle, 0.36f, Glide(420, 1500, 0.36f));
    Add(&s, Shape(rise, Swell(0.02f, 0.12f, 0.36f)), 0.04f, 0.5f);
    return s;
}

Signal Hit() {
    // Body meets body: a low thud with a short crack of noise on top.
    Signal s = Thump(170, 55, 0.28f);
    Add(&s, Shape(LowPass(Noise(0.08f, 23), Fixed(2500), 0.7f), Percussive(0.001f, 0.018f, 0.08f)),
        0, 0.9f);
    return Saturate(s, 2.0f);
}

Signal KnockedDown() {
    // The enemy goes down and vanishes in a puff.
    Signal s = Blip(Glide(660, 140, 0.34f), 0.36f);
    Add(&s, Whoosh(0.3f, Line(3000, 800, 0.3f), 1.2f, 31, Percussive(0.01f, 0.08f, 0.3f)), 0.06f,
        0.7f);
    return s;
}

Signal Hurt() {
    // A sour buzz, two steps down.
    Signal s =
        LowPass(Tone(Wave::square, 0.14f, Vibrato(Fixed(440), 30, 0.04f)), Fixed(2800), 0.9f);
    s = Shape(s, Swell(0.004f, 0.03f, 0.14f));
    Signal second = LowPass(Tone(Wave::square, 0.2f, Vibrato(Glide(330, 250, 0.2f), 30, 0.05f)),
                            Fixed(2400), 0.9f);
    Add(&s, Shape(second, Swell(0.004f, 0.08f, 0.2f)), 0.13f);
    return s;
}

Signal Fall() {
    // The princess sinks to the ground: a long wobbling slide down.
    const float length = 1.25f;
    Signal s = Tone(Wave::triangle, length, Vibrato(Glide(880, 110, length), 7, 0.05f));
    s = Shape(s, Swell(0.01f, 0.4f, length));
    Add(&s, Thump(120, 45, 0.3f), length - 0.3f, 0.8f);
    return s;
}

Signal Call() {
    // Her whistle to the party: up a fourth, twice.
    Signal s;
    for (int k = 0; k < 2; ++k) {
        const float start = k * 0.19f;
        Signal note = Tone(Wave::sine, 0.16f, Vibrato(Glide(1175, 1568, 0.05f), 9, 0.01f));
        Add(&s, Shape(note, Swell(0.01f, 0.05f, 0.16f)), start);
    }
    return s;
}

Signal Rejoin() {
    // A companion is back: a quick happy third.
    Signal s = Blip(Fixed(1047), 0.08f);
    Add(&s, Blip(Fixed(1319), 0.12f), 0.07f);
    return s;
}

Signal Slide() {
    // The view slides on: a long soft breath of air.
    const float length = 0.8f;
    return Whoosh(length, Line(400, 1800, length), 1.5f, 41, Swell(0.3f, 0.45f, length));
}

// ---- items ----

Signal Drop() {
    // Something bounces out: two falling plinks.
    Signal s = Chime(1760, 0.18f, 0.05f);
    Add(&s, Chime(1319, 0.2f, 0.05f), 0.12f, 0.7f);
    return s;
}

Signal HealSmall() {
    // A rising major arpeggio: C E G.
    Signal s;
    const float notes[] = {1047, 1319, 1568};
    for (int k = 0; k < 3; ++k) Add(&s, Chime(notes[k], 0.3f, 0.1f), k * 0.07f, 1 - 0.1f * k);
    return s;
}

Signal HealBig() {
    // The bigger heal rises an octave further and shimmers.
    Signal s;
    const float notes[] = {1047, 1319, 1568, 2093, 2637};
    for (int k = 0; k < 5; ++k) Add(&s, Chime(notes[k], 0.4f, 0.14f), k * 0.065f, 1 - 0.08f * k);
    Add(&s, Shape(Tone(Wave::sine, 0.5f, Vibrato(Fixed(2093), 12, 0.01f)), Swell(0.1f, 0.3f, 0.5f)),
        0.2f, 0.3f);
    return s;
}

Signal PickUp() {
    // Anything else: the coin's two notes.
    Signal s = Blip(Fixed(988), 0.07f);
    Add(&s, Blip(Fixed(1319), 0.2f), 0.07f);
    return s;
}

// ---- enemies ----

Signal ArrowLoosed() {
    // The bowstring twangs and the shaft hisses off.
    Signal s = LowPass(synth::Pluck(0.25f, 196, 0.985f, 51), Fixed(3000), 0.7f);
    s = Shape(s, Percussive(0.001f, 0.07f, 0.25f));
    Add(&s, Whoosh(0.22f, Line(5000, 2500, 0.22f), 2.0f, 53, Percussive(0.03f, 0.06f, 0.22f)),
        0.02f, 0.6f);
    return s;
}

Signal ArrowStrikes() {
    // The head bites into wood or armour: a short knock.
    Signal s =
        Shape(BandPass(Noise(0.12f, 61), Fixed(1600), 4.0f), Percussive(0.001f, 0.02f, 0.12f));
    Add(&s, Thump(380, 160, 0.12f), 0, 0.6f);
    return s;
}

Signal Rise() {
    // The ground heaves as a fighter climbs out of its mound.
    const float length = 0.6f;
    Signal s = Shape(LowPass(Noise(length, 71), Line(200, 900, length), 1.0f),
                     Swell(0.35f, 0.15f, length));
    Add(&s, Shape(Tone(Wave::triangle, length, Glide(90, 240, length)), Swell(0.3f, 0.15f, length)),
        0, 0.5f);
    Add(&s, Blip(Fixed(523), 0.08f), length - 0.12f, 0.25f);
    return s;
}

// ---- the dragon ----

// A growl: detuned saws at a wobbling low pitch, shaped by a vowel-like band.
Signal Growl(float seconds, const Curve& hertz, const Curve& vowel, uint32_t seed) {
    Signal s = Tone(Wave::saw, seconds, Vibrato(hertz, 11, 0.03f));
    Add(&s,
        Tone(Wave::saw, seconds, Vibrato([hertz](float t) { return hertz(t) * 1.51f; }, 7, 0.04f)),
        0, 0.6f);
    Signal voice = BandPass(s, vowel, 2.5f);
    Add(&voice, LowPass(s, Fixed(500), 0.7f), 0, 0.5f);
    Add(&voice, BandPass(Noise(seconds, seed), vowel, 1.5f), 0, 0.25f);
    return Saturate(voice, 3.0f);
}

Signal Roar() {
    const float length = 2.2f;
    auto pitch = [](float t) { return t < 0.3f ? 70 + 80 * t : 94 - 10 * (t - 0.3f); };
    Signal s = Growl(length, pitch, Line(500, 1100, 0.5f), 81);
    return Shape(s, Swell(0.18f, 0.9f, length));
}

Signal Rage() {
    // The roar again, higher and climbing: she has made it angry.
    const float length = 1.6f;
    Signal s = Growl(length, Glide(95, 190, length), Line(700, 1600, length), 83);
    return Shape(s, Swell(0.1f, 0.5f, length));
}

Signal DragonHurt() {
    // A pained shriek, falling.
    const float length = 0.6f;
    Signal s = Growl(length, Glide(330, 180, length), Line(1800, 900, length), 85);
    return Shape(s, Swell(0.02f, 0.3f, length));
}

Signal Wing() {
    // One beat of the great wings: a deep push of air.
    const float length = 0.4f;
    Signal s = Shape(LowPass(Noise(length, 91), Glide(900, 150, length), 1.2f),
                     Percussive(0.05f, 0.09f, length));
    Add(&s, Thump(75, 45, 0.3f), 0.03f, 0.5f);
    return s;
}

Signal Fireball() {
    // A gout of fire: a roaring band falling, crackling all the way.
    const float length = 0.75f;
    Signal s = Whoosh(length, Glide(2500, 500, length), 1.2f, 101, Swell(0.03f, 0.4f, length));
    Signal crackle = Noise(length, 103);
    uint32_t state = 7;
    for (size_t i = 0; i < crackle.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        if ((state >> 24) > 10) crackle[i] *= 0.05f;  // sparse pops
    }
    Add(&s, Shape(HighPass(crackle, Fixed(2000), 0.7f), Swell(0.01f, 0.3f, length)), 0, 0.7f);
    Add(&s, Shape(Tone(Wave::sine, length, Glide(110, 60, length)), Swell(0.02f, 0.3f, length)), 0,
        0.5f);
    return s;
}

Signal Breath() {
    // The long breath of fire across the field.
    const float length = 1.9f;
    auto band = [](float t) { return 900 + 400 * std::sin(6.2831853f * 3 * t) + 300 * t; };
    Signal s = Whoosh(length, band, 0.9f, 111, Swell(0.15f, 0.6f, length));
    Add(&s, Shape(LowPass(Noise(length, 113), Fixed(250), 0.8f), Swell(0.2f, 0.6f, length)), 0,
        1.5f);
    return Saturate(s, 1.5f);
}

}  // namespace

const std::vector<Effect>& Effects() {
    static const std::vector<Effect> kEffects = {
        {"swing", Swing, 0},       {"launch", Launch, 0},      {"hit", Hit, 0},
        {"down", KnockedDown, -1}, {"drop", Drop, -1},         {"heal1", HealSmall, 0},
        {"heal2", HealBig, 0},     {"pickup", PickUp, 0},      {"hurt", Hurt, 0},
        {"fall", Fall, 0},         {"arrow", ArrowLoosed, -1}, {"arrowhit", ArrowStrikes, -1},
        {"rise", Rise, -2},        {"call", Call, -1},         {"rejoin", Rejoin, -1},
        {"slide", Slide, -4},      {"roar", Roar, 0},          {"wing", Wing, -2},
        {"fireball", Fireball, 0}, {"breath", Breath, -2},     {"dhurt", DragonHurt, 0},
        {"rage", Rage, 0},
    };
    return kEffects;
}

}  // namespace sfx
