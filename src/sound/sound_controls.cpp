/*
 * Changes volume, pan and frequency of a sound object's mix buffers, pauses them and plays echoes.
 * The setters hand Adjust a small function from the old value to the new; Adjust picks the
 * buffers, limits the result, stores it in the table and applies it. The echo drivers are called
 * once a frame and do nothing until a play with mix -2 has set echoCount to 1. Each repeat then
 * sets up the next buffer in turn and plays it, until the count passes the limit.
 */
#include "sound/sound_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio.h"
#include "sound/sound.h"
#include "sound/sound_internal.h"
#include "system/frame_clock.h"

namespace voSound {
namespace {

// Volume and pan are stored in hundredths of the callers' units, so -10000 is -100 decibels;
// frequency is in Hz.
constexpr int64_t kMinVolume = -10000, kMaxVolume = 0;
constexpr int64_t kMinPan = -10000, kMaxPan = 10000;
constexpr int64_t kMinFrequency = 100, kMaxFrequency = 100000;
// In callers' units: 30 is stored as a pan of 3000, well short of the full 10000.
constexpr float kEchoPanLimit = 30.0f;

enum class Setting { kVolume, kPan, kFrequency };

// The buffers a selector names: one, the next in turn, or all.
bool Selected(const SoundObject& object, int mix, int* first, int* last) {
    if (mix >= object.mixCount) return false;
    if (mix >= 0) {
        *first = *last = mix;
    } else if (mix == -2) {
        *first = *last = object.nextMix;
    } else {
        *first = 0;
        *last = object.mixCount - 1;
    }
    return true;
}

// Sets each selected buffer to value(current), limited to the setting's
// range, stored and applied.
template <typename Value>
void Adjust(int id, int mix, Setting setting, Value value) {
    // The new value is worked out in 64 bits and limited before it is narrowed. Raising a volume
    // of -100 by 3 decibels gives 200, which is stored as 0.
    if (!soundEnabled) return;
    SoundObject* object = UsedObject(id);
    int first, last;
    if (object == nullptr || !Selected(*object, mix, &first, &last)) return;
    for (int j = first; j <= last; ++j) {
        platform::SoundBuffer* buffer = object->buffer[j];
        switch (setting) {
            case Setting::kVolume:
                object->volume[j] = static_cast<int32_t>(
                    std::clamp(value(object->volume[j]), kMinVolume, kMaxVolume));
                platform::SetSoundVolume(buffer, object->volume[j]);
                break;
            case Setting::kPan:
                object->pan[j] =
                    static_cast<int32_t>(std::clamp(value(object->pan[j]), kMinPan, kMaxPan));
                platform::SetSoundPan(buffer, object->pan[j]);
                break;
            case Setting::kFrequency:
                object->frequency[j] = static_cast<uint32_t>(
                    std::clamp(value(object->frequency[j]), kMinFrequency, kMaxFrequency));
                platform::SetSoundFrequency(buffer, object->frequency[j]);
                break;
        }
    }
}

int64_t Hundredfold(int value) {
    // Widened before the multiplication, so a large int cannot overflow.
    return int64_t{value} * 100;
}

uint32_t BaseFrequency(int id) {
    const SoundObject* object = UsedObject(id);
    return object == nullptr ? 0 : object->baseFrequency;
}

}  // namespace

void ShiftFrequency(int id, int steps, int mix) {
    Adjust(id, mix, Setting::kFrequency, [&](int64_t now) { return now + Hundredfold(steps); });
}

void ResetFrequency(int id, int mix) {
    const int64_t base = BaseFrequency(id);
    Adjust(id, mix, Setting::kFrequency, [&](int64_t) { return base; });
}

void SetFrequencyOffset(int id, int steps, int mix) {
    const int64_t base = BaseFrequency(id);
    // Counts from the loaded frequency, so repeated calls do not add up as in ShiftFrequency: a
    // base of 22050 with -5 steps gives 21550 each time.
    Adjust(id, mix, Setting::kFrequency, [&](int64_t) { return base + Hundredfold(steps); });
}

void ShiftPan(int id, int amount, int mix) {
    Adjust(id, mix, Setting::kPan, [&](int64_t now) { return now + Hundredfold(amount); });
}

void ResetPan(int id, int mix) {
    Adjust(id, mix, Setting::kPan, [](int64_t) { return int64_t{0}; });
}

void SetPanLevel(int id, int level, int mix) {
    Adjust(id, mix, Setting::kPan, [&](int64_t) { return Hundredfold(level); });
}

void PanLeft(int id, int mix) {
    Adjust(id, mix, Setting::kPan, [](int64_t) { return kMinPan; });
}

void PanRight(int id, int mix) {
    Adjust(id, mix, Setting::kPan, [](int64_t) { return kMaxPan; });
}

void ShiftVolume(int id, int decibels, int mix) {
    Adjust(id, mix, Setting::kVolume, [&](int64_t now) { return now + Hundredfold(decibels); });
}

void ResetVolume(int id, int mix) {
    Adjust(id, mix, Setting::kVolume, [](int64_t) { return int64_t{0}; });
}

void SetVolumeLevel(int id, int decibels, int mix) {
    Adjust(id, mix, Setting::kVolume, [&](int64_t) { return Hundredfold(decibels); });
}

void Pause(int id, int mix) {
    if (!soundEnabled) return;
    SoundObject* object = UsedObject(id);
    if (object == nullptr || mix >= object->mixCount) return;
    // Here -2 is no special case: like any negative mix it means all buffers.
    const int first = mix >= 0 ? mix : 0;
    const int last = mix >= 0 ? mix : object->mixCount - 1;
    // A stream's ring buffer only works looping.
    const bool looping = object->loopFlag || object->stream.dataSize != 0;
    for (int j = first; j <= last; ++j) {
        platform::SoundBuffer* buffer = object->buffer[j];
        // Each buffer is judged by its own state, so one call can stop some and start others.
        if ((platform::SoundStatus(buffer) & platform::kStatusPlaying) != 0) {
            object->pausePosition[j] = platform::SoundPlayCursor(buffer);
            platform::StopSoundBuffer(buffer);
        } else {
            platform::SetSoundPosition(buffer, object->pausePosition[j]);
            platform::PlaySoundBuffer(buffer, looping);
        }
    }
}

namespace {

// The shared body of the echo drivers; sweep is null for a plain echo.
void EchoStep(int id, int interval, int repeats, int step, const float* sweep) {
    // Adds up frame time until the interval has passed, then plays one repeat. The order matters:
    // pan and volume go to the buffer nextMix names, and the play that follows starts that same
    // buffer and moves nextMix on.
    if (!soundEnabled) return;
    SoundObject* object = UsedObject(id);
    if (object == nullptr || object->echoCount < 1 || repeats < 1) return;
    object->echoTimer += voSystem::frameTime * 1000.0f;
    if (object->echoTimer < static_cast<float>(interval)) return;
    // The excess is dropped, not carried over: at 16 ms a frame an interval of 100 fires on the
    // seventh frame, at 112 ms.
    object->echoTimer = 0.0f;
    if (sweep != nullptr) {
        // Moves only when a repeat is due, by that frame's time. At 0.02 s and speed 10 the move
        // is 20: starting to the right from 0 the repeats sit at 20, then 30 (40 limited,
        // direction turned), then 10.
        object->echoPan +=
            static_cast<float>(object->echoDir) * voSystem::frameTime * 100.0f * *sweep;
        // NaN would pass both limit checks below and has no defined conversion to int.
        if (std::isnan(object->echoPan)) object->echoPan = 0.0f;
        if (object->echoPan < -kEchoPanLimit) {
            object->echoPan = -kEchoPanLimit;
            object->echoDir = -object->echoDir;
        }
        if (object->echoPan > kEchoPanLimit) {
            object->echoPan = kEchoPanLimit;
            object->echoDir = -object->echoDir;
        }
        SetPanLevel(id, static_cast<int>(object->echoPan), -2);
    }
    // With step 5 the first repeat is at -5 decibels, the second at -10; the clamp below keeps the
    // product within int.
    const int64_t level = -int64_t{object->echoCount} * step;
    SetVolumeLevel(id, static_cast<int>(std::clamp<int64_t>(level, -100000, 100000)), -2);
    if (object->echoLooped) {
        // The mix -3 takes the next buffer without StartEcho; -2 would reset the settings and
        // start the echo over.
        PlayLoop(id, -3);
    } else {
        Play(id, -3);
    }
    // With repeats 3 the counts 1, 2 and 3 each sound; the step to 4 sets 0, which idles the
    // driver but leaves the object able to echo again.
    if (++object->echoCount > repeats) object->echoCount = 0;
}

}  // namespace

void Echo(int id, int interval, int repeats, int step) {
    EchoStep(id, interval, repeats, step, nullptr);
}

void EchoSweep(int id, int interval, int repeats, int step, float speed) {
    EchoStep(id, interval, repeats, step, &speed);
}

}  // namespace voSound
