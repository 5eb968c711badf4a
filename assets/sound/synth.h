// The sound generator's synthesis kit: oscillators whose pitch follows a
// curve, seeded noise, envelopes, resonant filters, a plucked string and the
// finishing step that levels every effect alike. Signals are mono floats at
// kRate, full scale 1.0.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace synth {

constexpr int kRate = 22050;

using Signal = std::vector<float>;
// A parameter that changes over the sound: seconds from its start to a value.
using Curve = std::function<float(float)>;

enum class Wave { sine, triangle, square, saw };

int Samples(float seconds);
float Seconds(int sample);

// A tone whose frequency (Hz) follows hertz.
Signal Tone(Wave wave, float seconds, const Curve& hertz);
// White noise from a fixed seed, so every build makes the same files.
Signal Noise(float seconds, uint32_t seed);
// A string plucked at hertz (Karplus-Strong), dying away by damping.
Signal Pluck(float seconds, float hertz, float damping, uint32_t seed);

// Curves: a straight line, an exponential glide (for pitch) and an envelope
// that rises in attack seconds, decays with the given time constant and is
// released to silence over the last kRelease of seconds, so no part of a
// sound is cut off while it still rings.
Curve Line(float from, float to, float seconds);
Curve Glide(float from, float to, float seconds);
Curve Percussive(float attack, float decay, float seconds);
constexpr float kRelease = 0.015f;
// Rises in attack, holds, and falls linearly over release to end at seconds.
Curve Swell(float attack, float release, float seconds);

// Multiplies each sample by curve(t).
Signal Shape(Signal signal, const Curve& gain);
// A state-variable filter with cutoff and resonance q following curves.
Signal LowPass(const Signal& signal, const Curve& cutoff, float q);
Signal BandPass(const Signal& signal, const Curve& cutoff, float q);
Signal HighPass(const Signal& signal, const Curve& cutoff, float q);
// Soft saturation: louder parts flatten instead of clipping.
Signal Saturate(Signal signal, float drive);

// Adds part into mix starting at offset seconds, scaled by gain; mix grows
// as needed.
void Add(Signal* mix, const Signal& part, float offset = 0, float gain = 1);

// How loud a sound seems: its ear-weighted level (the K-weighting of loudness
// meters) over its loudest stretch of kLoudnessWindow, in dB of full scale.
float Loudness(const Signal& signal);
constexpr float kLoudnessWindow = 0.4f;  // seconds

// Removes any offset, levels the sound to the common loudness plus trim (dB)
// with its peak kept under kPeakLimit, and fades both ends so it starts and
// stops on silence.
Signal Finish(Signal signal, float trim);

constexpr float kTargetLoudness = -16.0f;  // dB
constexpr float kPeakLimit = 0.71f;        // -3 dB: room for the music and overlaps

}  // namespace synth
