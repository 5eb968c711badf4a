/*
 * Each sound goes through three kinds of step: a source makes a buffer of Samples(seconds) values,
 * filters and gains rework it, and Finish sets its level last. Curves are closures called once per
 * sample with that sample's time, so pitch, cutoff and gain can move while the sound runs. Random
 * and filter state lives in locals, so no call depends on an earlier one. Finish takes its gain
 * from Loudness, which weights a copy and leaves the signal itself alone.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kFadeIn = 0.004f;   // seconds
constexpr float kFadeOut = 0.012f;  // seconds
constexpr float kDcCutoff = 25.0f;  // Hz

// The state must not be zero: shifts and xors of zero stay zero, and the noise would be a
// constant. Noise and Pluck therefore turn seed 0 into 1.
uint32_t NextRandom(uint32_t* state) {
    // xorshift32: plenty for noise, and the same on every machine.
    uint32_t x = *state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    *state = x;
    return x;
}

// The top 24 bits fit a float exactly. Divided by 2^23 they span 0 to just under 2, so the result
// lies in [-1, 1): 0x80000000 gives 1 - 1 = 0.
float RandomUnit(uint32_t* state) {
    return static_cast<float>(NextRandom(state) >> 8) / static_cast<float>(1 << 23) - 1.0f;
}

// phase counts turns from 0 to 1, not radians. The triangle starts at its peak of 1 and reaches -1
// at phase 0.5, while the sine starts at 0.
float WaveAt(Wave wave, float phase) {
    switch (wave) {
        case Wave::sine:
            return std::sin(2 * kPi * phase);
        case Wave::triangle:
            return 4 * std::fabs(phase - 0.5f) - 1;
        case Wave::square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::saw:
            return 2 * phase - 1;
    }
    return 0;
}

enum class Output { low, band, high };

// Chamberlin's state-variable filter, run twice per sample to stay stable up
// to a quarter of the rate.
Signal Filter(const Signal& signal, const Curve& cutoff, float q, Output output) {
    Signal out(signal.size());
    float low = 0, band = 0;
    // A q below 0.5 counts as 0.5, so damping is at most 2. The band output is not divided by q,
    // so a higher q also makes the band louder around its centre.
    const float damping = 1.0f / std::max(q, 0.5f);
    for (size_t i = 0; i < signal.size(); ++i) {
        const float hertz = std::clamp(cutoff(Seconds(static_cast<int>(i))), 20.0f, kRate / 4.0f);
        // Two passes per sample make the filter run at twice kRate, hence the 2 in the divisor. At
        // the highest cutoff, 5512.5 Hz, f is 2 * sin(pi / 8), about 0.77.
        const float f = 2 * std::sin(kPi * hertz / (2.0f * kRate));
        float high = 0;
        // Both passes take the same input sample, and low and band carry over to the next one.
        // Only the values after the second pass are output.
        for (int pass = 0; pass < 2; ++pass) {
            low += f * band;
            high = signal[i] - low - damping * band;
            band += f * high;
        }
        out[i] = output == Output::low ? low : output == Output::band ? band : high;
    }
    return out;
}

// One biquad section over the whole signal (direct form I).
struct Biquad {
    // The coefficients are already divided by a0, and Run subtracts the a terms, so both signs and
    // scale must be kept when adding a section.
    double b0, b1, b2, a1, a2;
};
Signal Run(const Biquad& f, const Signal& in) {
    Signal out(in.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const double y = f.b0 * in[i] + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
        x2 = x1;
        x1 = in[i];
        y2 = y1;
        y1 = y;
        out[i] = static_cast<float>(y);
    }
    return out;
}

// The K-weighting's two stages at kRate: a shelf of +4 dB above about
// 1.7 kHz, where the ear is keenest, and a high-pass at 38 Hz.
Biquad KShelf() {
    constexpr double kHertz = 1681.974450955533, kGain = 3.999843853973347, kQ = 0.7071752369554196;
    // The tangent makes up for the frequency warping of the digital form. Working from kRate here
    // keeps the corner in place if the rate changes.
    const double k = std::tan(kPi * kHertz / kRate);
    const double vh = std::pow(10.0, kGain / 20), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / kQ + k * k;
    return {(vh + vb * k / kQ + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / kQ + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / kQ + k * k) / a0};
}
Biquad KHighPass() {
    constexpr double kHertz = 38.13547087602444, kQ = 0.5003270373238773;
    const double k = std::tan(kPi * kHertz / kRate);
    const double a0 = 1 + k / kQ + k * k;
    // The numerator sums to zero, so a constant offset adds nothing to the measured loudness once
    // the filter settles.
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / kQ + k * k) / a0};
}

float Peak(const Signal& signal) {
    float peak = 0;
    for (float s : signal) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace

int Samples(float seconds) {
    // Rounds to the nearest sample: 0.012 s is 264.6 and becomes 265. Negative times become 0, so
    // Add treats a negative offset as the start.
    return std::max(0, static_cast<int>(std::lround(seconds * kRate)));
}

float Seconds(int sample) {
    return static_cast<float>(sample) / kRate;
}

Signal Tone(Wave wave, float seconds, const Curve& hertz) {
    Signal out(Samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = WaveAt(wave, static_cast<float>(phase));
        // Phase is summed step by step instead of computed from the time, so a moving pitch bends
        // without jumps. At 441 Hz each sample adds 0.02 of a turn.
        phase += hertz(Seconds(static_cast<int>(i))) / kRate;
        phase -= std::floor(phase);
    }
    return out;
}

Signal Noise(float seconds, uint32_t seed) {
    uint32_t state = seed == 0 ? 1 : seed;
    Signal out(Samples(seconds));
    for (float& s : out) s = RandomUnit(&state);
    return out;
}

Signal Pluck(float seconds, float hertz, float damping, uint32_t seed) {
    uint32_t state = seed == 0 ? 1 : seed;
    // The period is a whole number of samples: 196 Hz gives 112.5, cut to 112. At least 2 are kept
    // so each slot has a neighbour to average with.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / hertz));
    Signal ring(period);
    for (float& s : ring) s = RandomUnit(&state);
    Signal out(Samples(seconds));
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t at = i % period;
        out[i] = ring[at];
        // The slot is renewed after it is heard. Averaging with its neighbour wears off the high
        // partials first, and a damping below 1 makes the whole string fade.
        ring[at] = damping * 0.5f * (ring[at] + ring[(at + 1) % period]);
    }
    return out;
}

Curve Line(float from, float to, float seconds) {
    return [=](float t) { return from + (to - from) * std::clamp(t / seconds, 0.0f, 1.0f); };
}

Curve Glide(float from, float to, float seconds) {
    // Equal times give equal pitch ratios: from 110 to 440 the halfway value is 220. Both ends
    // must be nonzero with the same sign, and seconds above zero.
    return [=](float t) { return from * std::pow(to / from, std::clamp(t / seconds, 0.0f, 1.0f)); };
}

Curve Percussive(float attack, float decay, float seconds) {
    return [=](float t) {
        const float level = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        return level * std::clamp((seconds - t) / kRelease, 0.0f, 1.0f);
    };
}

Curve Swell(float attack, float release, float seconds) {
    // Attack is tested first, so attack and release should fit within seconds together, or the
    // level jumps where the attack ends.
    return [=](float t) {
        if (t < attack) return t / attack;
        if (t > seconds - release) return std::max(0.0f, (seconds - t) / release);
        return 1.0f;
    };
}

Signal Shape(Signal signal, const Curve& gain) {
    for (size_t i = 0; i < signal.size(); ++i) signal[i] *= gain(Seconds(static_cast<int>(i)));
    return signal;
}

Signal LowPass(const Signal& signal, const Curve& cutoff, float q) {
    return Filter(signal, cutoff, q, Output::low);
}

Signal BandPass(const Signal& signal, const Curve& cutoff, float q) {
    return Filter(signal, cutoff, q, Output::band);
}

Signal HighPass(const Signal& signal, const Curve& cutoff, float q) {
    return Filter(signal, cutoff, q, Output::high);
}

Signal Saturate(Signal signal, float drive) {
    // Dividing by tanh(drive) keeps full scale at 1 while quiet parts rise: with drive 2, an input
    // of 0.5 becomes about 0.79. drive must not be 0.
    const float norm = std::tanh(drive);
    for (float& s : signal) s = std::tanh(drive * s) / norm;
    return signal;
}

void Add(Signal* mix, const Signal& part, float offset, float gain) {
    const size_t start = Samples(offset);
    if (mix->size() < start + part.size()) mix->resize(start + part.size(), 0.0f);
    for (size_t i = 0; i < part.size(); ++i) (*mix)[start + i] += gain * part[i];
}

float Loudness(const Signal& signal) {
    const Signal weighted = Run(KHighPass(), Run(KShelf(), signal));
    // A sound shorter than the window is measured over its whole length, so a brief blip is not
    // averaged with silence.
    const size_t window = std::min(weighted.size(), static_cast<size_t>(Samples(kLoudnessWindow)));
    // The same value as the floor below gives: 10 * log10(1e-20) is -200.
    if (window == 0) return -200;
    double sum = 0, loudest = 0;
    for (size_t i = 0; i < weighted.size(); ++i) {
        sum += double{weighted[i]} * weighted[i];
        // The sum slides: each new square enters and the one leaving the window drops out, so the
        // cost does not grow with the window.
        if (i >= window) sum -= double{weighted[i - window]} * weighted[i - window];
        if (i + 1 >= window) loudest = std::max(loudest, sum);
    }
    return static_cast<float>(10 * std::log10(std::max(loudest / window, 1e-20)));
}

Signal Finish(Signal signal, float trim) {
    signal = HighPass(
        signal, [](float) { return kDcCutoff; }, 0.7f);
    // Faded first, so the level is measured on what will be heard.
    const int in = Samples(kFadeIn);
    const int out = Samples(kFadeOut);
    const int n = static_cast<int>(signal.size());
    for (int i = 0; i < n; ++i) {
        float gain = 1;
        if (i < in) gain = 0.5f - 0.5f * std::cos(kPi * i / in);
        if (n - 1 - i < out) gain *= 0.5f - 0.5f * std::cos(kPi * (n - 1 - i) / out);
        signal[i] *= gain;
    }
    const float peak = Peak(signal);
    // Silence has no peak to divide by and would ask for an enormous gain, so it stays as it is.
    if (peak > 0) {
        const float wanted = std::pow(10.0f, (kTargetLoudness + trim - Loudness(signal)) / 20);
        // The peak limit wins over the loudness. At -22 dB with no trim, wanted is about 2, but a
        // peak of 0.5 allows only 1.42, and the sound stays quieter than the target.
        const float gain = std::min(wanted, kPeakLimit / peak);
        for (float& s : signal) s *= gain;
    }
    return signal;
}

}  // namespace synth
