/*
 * Mixes sound in software: the playing buffers, each with its own position, rate and gains, are
 * summed with the music renderer's output into 16-bit stereo. MixAudio does this under mixerLock,
 * called from SDL's device thread or, when no device opens, from a thread that throws the result
 * away. Calls that play, stop or adjust a buffer take the same lock, so they take effect between
 * two mixes. OpenAudio starts one of the two threads and CloseAudio ends it; buffers outlast both
 * until they are released.
 */
#include "platform/audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/files.h"

namespace platform {

// The samples are shared between a buffer and its duplicates, the rest is each one's own. A
// position of one and a half frames is 0x180000000. The two gains are derived from volume and pan,
// so UpdateGains must follow a change to either.
struct SoundBuffer {
    std::shared_ptr<std::vector<uint8_t>> data;
    WaveFormat format;
    uint32_t frames;
    uint64_t position;  // in frames, 32.32 fixed point
    bool playing;
    bool looping;
    bool globalFocus;
    uint32_t frequency;
    int32_t volume;
    int32_t pan;
    float gainLeft;
    float gainRight;
};

namespace {

constexpr uint32_t kMinFrequency = 100;
constexpr uint32_t kMaxFrequency = 100000;
constexpr uint32_t kMinBytes = 4;
constexpr uint32_t kMaxBytes = 0x10000000;
constexpr uint32_t kChunkFrames = 1024;
constexpr uint64_t kMaxWaveFileBytes = 0x10000000;

// Recursive: the game thread may call in again between Lock and Unlock.
std::recursive_mutex mixerLock;
// Owned by the callers, who release them; the mixer visits the list under mixerLock.
std::vector<SoundBuffer*> liveBuffers;
MusicRenderer musicRenderer = nullptr;
bool appActive = true;

SDL_AudioDeviceID device = 0;
std::atomic<bool> held{false};
std::atomic<bool> silentClockRunning{false};
std::thread silentClock;
// The audio subsystem stays up after its device failed to open.
bool keptWithoutDevice = false;

// Scratch space shared by all mixing, used under mixerLock, which is why MixAudio works in chunks
// of at most kChunkFrames.
float mixAccumulator[kChunkFrames * 2];
float musicScratch[kChunkFrames * 2];

// Hundredths of a decibel of attenuation to a linear factor; 10000 and more
// is exact silence.
float Attenuation(int32_t hundredths) {
    // For example 2000 (20 dB) gives 0.1 and 600 gives about 0.5.
    if (hundredths >= 10000) return 0.0f;
    if (hundredths <= 0) return 1.0f;
    return static_cast<float>(std::pow(10.0, -hundredths / 2000.0));
}

// Pan weakens the far side and never boosts the near one. Volume -2000 with pan 2000 gives 0.01 on
// the left and 0.1 on the right.
void UpdateGains(SoundBuffer* buffer) {
    const float level = Attenuation(-buffer->volume);
    buffer->gainLeft = level * (buffer->pan > 0 ? Attenuation(buffer->pan) : 1.0f);
    buffer->gainRight = level * (buffer->pan < 0 ? Attenuation(-buffer->pan) : 1.0f);
}

// Accepts uncompressed PCM whose derived fields agree with the basic ones: 16-bit stereo at 44100
// Hz must have blockAlign 4 and avgBytesPerSec 176400. The mixer steps through the data by these
// sizes.
bool FormatSupported(const WaveFormat& format) {
    if (format.formatTag != 1) return false;
    if (format.channels != 1 && format.channels != 2) return false;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return false;
    if (format.samplesPerSec < kMinFrequency || format.samplesPerSec > kMaxFrequency) return false;
    return format.blockAlign == format.channels * format.bitsPerSample / 8 &&
           format.avgBytesPerSec == format.blockAlign * format.samplesPerSec;
}

// One channel's sample of a frame, in 16-bit scale.
template <int Bits>
float Sample(const uint8_t* frame, int channel) {
    if constexpr (Bits == 8) {
        // 8-bit samples are unsigned around 128, so 0 becomes -32768 and 255 becomes 32512.
        return static_cast<float>((frame[channel] - 128) * 256);
    } else {
        int16_t value;
        std::memcpy(&value, frame + channel * 2, 2);
        return static_cast<float>(value);
    }
}

// Adds the buffer's next frames to out, interpolating between neighbouring
// frames, and advances it; a buffer played once stops at its end.
template <int Bits, int Channels>
void MixFrames(SoundBuffer* buffer, float* out, uint32_t frames, float gainLeft, float gainRight) {
    constexpr int kAlign = Bits / 8 * Channels;
    // For mono this is channel 0, so both sides read the same sample.
    constexpr int kRight = Channels - 1;
    const uint8_t* data = buffer->data->data();
    const uint32_t count = buffer->frames;
    const bool looping = buffer->looping;
    // Source frames per output frame in 32.32 fixed point: a frequency of half kDeviceRate gives
    // 0x80000000, half a frame.
    const uint64_t step = (static_cast<uint64_t>(buffer->frequency) << 32) / kDeviceRate;
    const uint64_t end = static_cast<uint64_t>(count) << 32;
    uint64_t position = buffer->position;
    for (uint32_t i = 0; i < frames; ++i) {
        const uint32_t index = static_cast<uint32_t>(position >> 32);
        uint32_t next = index + 1;
        // The last frame blends into the first when looping, so the seam is smooth; otherwise it
        // blends with itself and nothing past the data is read.
        if (next >= count) next = looping ? 0 : index;
        const float fraction = static_cast<float>(position & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        const uint8_t* a = data + static_cast<size_t>(index) * kAlign;
        const uint8_t* b = data + static_cast<size_t>(next) * kAlign;
        const float leftA = Sample<Bits>(a, 0);
        const float rightA = Sample<Bits>(a, kRight);
        out[2 * i] += (leftA + (Sample<Bits>(b, 0) - leftA) * fraction) * gainLeft;
        out[2 * i + 1] += (rightA + (Sample<Bits>(b, kRight) - rightA) * fraction) * gainRight;
        position += step;
        if (position >= end) {
            if (!looping) {
                buffer->playing = false;
                // Rewound, so that the next play starts from the beginning. The rest of out keeps
                // what other buffers have added.
                position = 0;
                break;
            }
            // A remainder, not one subtraction, because a very short loop at a high frequency can
            // pass its end several times in one step.
            position %= end;
        }
    }
    buffer->position = position;
}

void MixBuffer(SoundBuffer* buffer, float* out, uint32_t frames) {
    // A buffer muted by lost focus is still mixed with zero gain, so its position moves on and it
    // ends or loops on time.
    const bool audible = appActive || buffer->globalFocus;
    const float left = audible ? buffer->gainLeft : 0.0f;
    const float right = audible ? buffer->gainRight : 0.0f;
    const bool stereo = buffer->format.channels == 2;
    if (buffer->format.bitsPerSample == 8) {
        if (stereo) {
            MixFrames<8, 2>(buffer, out, frames, left, right);
        } else {
            MixFrames<8, 1>(buffer, out, frames, left, right);
        }
    } else if (stereo) {
        MixFrames<16, 2>(buffer, out, frames, left, right);
    } else {
        MixFrames<16, 1>(buffer, out, frames, left, right);
    }
}

void MixChunk(int16_t* out, uint32_t frames) {
    std::fill_n(mixAccumulator, frames * 2, 0.0f);
    for (SoundBuffer* buffer : liveBuffers) {
        if (buffer->playing) MixBuffer(buffer, mixAccumulator, frames);
    }
    if (musicRenderer != nullptr) {
        std::fill_n(musicScratch, frames * 2, 0.0f);
        musicRenderer(musicScratch, frames);
        // The renderer's samples have full scale at 1.0, the buffers' at 32768, hence the factor.
        // Music is added whether or not the application is active.
        for (uint32_t i = 0; i < frames * 2; ++i) mixAccumulator[i] += musicScratch[i] * 32767.0f;
    }
    for (uint32_t i = 0; i < frames * 2; ++i) {
        // Clipping waits until everything is summed, so loud sounds of opposite sign can still
        // cancel out.
        const float value = std::clamp(mixAccumulator[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lrint(value));
    }
}

void DeviceCallback(void*, Uint8* stream, int length) {
    // While held, the device gets silence and no buffer advances, so sounds go on from the same
    // place afterwards.
    if (held) {
        std::memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    // Four bytes are one frame: two channels of 16 bits.
    MixAudio(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(length) / 4);
}

// Without a device the mixer still runs at the device's pace, so that
// music ends and repeats on time; its output goes nowhere.
void SilentClock() {
    using Clock = std::chrono::steady_clock;
    static int16_t discard[kChunkFrames * 2];
    auto start = Clock::now();
    uint64_t framesDone = 0;
    while (silentClockRunning) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        // Counted from the start rather than from the last turn, so rounding and late wake-ups do
        // not add up to a drift.
        const uint64_t due = static_cast<uint64_t>(elapsed) * kDeviceRate / 1000000;
        if (held) {
            // Time spent held is written off; otherwise the release would be followed by a burst
            // of mixing to catch up.
            framesDone = due;
            continue;
        }
        while (framesDone < due) {
            const uint32_t frames =
                static_cast<uint32_t>(std::min<uint64_t>(due - framesDone, kChunkFrames));
            MixAudio(discard, frames);
            framesDone += frames;
        }
    }
}

SoundBuffer* LoadWaveBuffer(const char* cp932Path) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(cp932Path, kMaxWaveFileBytes, &bytes)) return nullptr;
    // The stream reads from bytes without copying, so bytes must outlive the load. The file limit
    // keeps the size within an int.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) return nullptr;
    SDL_AudioSpec loaded;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(stream, 1, &loaded, &samples, &length) == nullptr) return nullptr;
    SoundBuffer* buffer = nullptr;
    if ((loaded.format == AUDIO_U8 || loaded.format == AUDIO_S16LSB) && loaded.channels <= 2) {
        WaveFormat format{};
        format.formatTag = 1;
        format.channels = loaded.channels;
        format.samplesPerSec = static_cast<uint32_t>(loaded.freq);
        format.bitsPerSample = loaded.format == AUDIO_U8 ? 8 : 16;
        format.blockAlign = static_cast<uint16_t>(format.channels * format.bitsPerSample / 8);
        format.avgBytesPerSec = format.blockAlign * format.samplesPerSec;
        buffer = CreateSoundBuffer(format, length, true);
        // No lock is needed for the copy: the new buffer is not playing, so the mixer does not
        // read its data.
        if (buffer != nullptr) std::memcpy(buffer->data->data(), samples, length);
    }
    SDL_FreeWAV(samples);
    return buffer;
}

}  // namespace

bool OpenAudio() {
    // Ends whichever thread an earlier call started; assigning to silentClock while it is still
    // joinable would terminate the program.
    CloseAudio();
    // The mixing thread must be gone before the mixer's state is destroyed
    // at exit, whether or not the program closed the device itself.
    static const bool closesAtExit = std::atexit(CloseAudio) == 0;
    (void)closesAtExit;
    // A new attempt starts from scratch: the driver may have changed.
    if (keptWithoutDevice) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    keptWithoutDevice = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(kDeviceRate);
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = DeviceCallback;
        SDL_AudioSpec have;
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device != 0) {
            // The callback must stop before the mixer's statics are destroyed.
            static const bool closedAtExit = std::atexit(CloseAudio) == 0;
            (void)closedAtExit;
            SDL_PauseAudioDevice(device, 0);
            return true;
        }
        // Left running: quitting waits out the sleep of SDL's ALSA hot-plug
        // thread (100 ms), which a machine without a sound card would pay at
        // every start.
        keptWithoutDevice = true;
    }
    // Set before the thread starts, or its loop could see false and end at once.
    silentClockRunning = true;
    silentClock = std::thread(SilentClock);
    return false;
}

// May be called when nothing is open. It waits for the mixing thread to finish, so the caller must
// not hold a buffer locked: that thread could be waiting for the same mutex.
void CloseAudio() {
    if (device != 0) {
        SDL_CloseAudioDevice(device);
        device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (silentClock.joinable()) {
        silentClockRunning = false;
        silentClock.join();
    }
}

bool AudioDeviceOpen() {
    return device != 0;
}

void HoldAudioThread(bool hold) {
    held = hold;
}

SoundBuffer* CreateSoundBuffer(const WaveFormat& format, uint32_t bytes, bool globalFocus) {
    // The minimum of 4 bytes guarantees at least one frame, since blockAlign is at most 4;
    // MixFrames needs that.
    if (!FormatSupported(format) || bytes < kMinBytes || bytes > kMaxBytes) return nullptr;
    auto* buffer = new SoundBuffer{};
    // Filled with silence, which is 0x80 for unsigned 8-bit samples and 0 for 16-bit ones.
    buffer->data = std::make_shared<std::vector<uint8_t>>(
        bytes, static_cast<uint8_t>(format.bitsPerSample == 8 ? 0x80 : 0));
    buffer->format = format;
    buffer->frames = bytes / format.blockAlign;
    buffer->globalFocus = globalFocus;
    buffer->frequency = format.samplesPerSec;
    UpdateGains(buffer);
    std::lock_guard guard(mixerLock);
    liveBuffers.push_back(buffer);
    return buffer;
}

// The copy shares the samples, so later writes to them are heard in both, and they live until the
// last sharer is released. Volume, pan and frequency carry over; playback starts stopped at frame
// 0.
SoundBuffer* DuplicateSoundBuffer(SoundBuffer* buffer) {
    if (buffer == nullptr) return nullptr;
    std::lock_guard guard(mixerLock);
    auto* copy = new SoundBuffer(*buffer);
    copy->position = 0;
    copy->playing = false;
    copy->looping = false;
    liveBuffers.push_back(copy);
    return copy;
}

void ReleaseSoundBuffer(SoundBuffer* buffer) {
    if (buffer == nullptr) return;
    {
        // Once the buffer is off the list the mixer can no longer reach it, so it can be deleted
        // outside the lock.
        std::lock_guard guard(mixerLock);
        liveBuffers.erase(std::remove(liveBuffers.begin(), liveBuffers.end(), buffer),
                          liveBuffers.end());
    }
    delete buffer;
}

// On success the mixer stays locked until UnlockSoundBuffer, which the same thread must call; on
// false nothing is locked and it must not be called. The range wraps round the end: in 100 bytes,
// offset 80 with 50 bytes gives 20 bytes from 80 and 30 from the start.
bool LockSoundBuffer(SoundBuffer* buffer, uint32_t offset, uint32_t bytes, uint8_t** first,
                     uint32_t* firstBytes, uint8_t** second, uint32_t* secondBytes) {
    if (buffer == nullptr) return false;
    const uint32_t size = static_cast<uint32_t>(buffer->data->size());
    if (offset >= size || bytes > size) return false;
    mixerLock.lock();
    uint8_t* data = buffer->data->data();
    const uint32_t head = std::min(bytes, size - offset);
    *first = data + offset;
    *firstBytes = head;
    *second = head < bytes ? data : nullptr;
    *secondBytes = bytes - head;
    return true;
}

void UnlockSoundBuffer(SoundBuffer* buffer) {
    if (buffer != nullptr) mixerLock.unlock();
}

// Keeps the position: a stopped buffer resumes where it was, and one already playing is not
// restarted.
void PlaySoundBuffer(SoundBuffer* buffer, bool looping) {
    if (buffer == nullptr) return;
    std::lock_guard guard(mixerLock);
    buffer->playing = true;
    buffer->looping = looping;
}

void StopSoundBuffer(SoundBuffer* buffer) {
    if (buffer == nullptr) return;
    std::lock_guard guard(mixerLock);
    buffer->playing = false;
}

void SetSoundPosition(SoundBuffer* buffer, uint32_t offset) {
    if (buffer == nullptr) return;
    std::lock_guard guard(mixerLock);
    // Rounded down to a whole frame: offset 7 with blockAlign 4 is frame 1. An offset past the end
    // goes back to 0.
    const uint32_t frame = offset / buffer->format.blockAlign;
    buffer->position = frame < buffer->frames ? static_cast<uint64_t>(frame) << 32 : 0;
}

uint32_t SoundPlayCursor(const SoundBuffer* buffer) {
    if (buffer == nullptr) return 0;
    std::lock_guard guard(mixerLock);
    return static_cast<uint32_t>(buffer->position >> 32) * buffer->format.blockAlign;
}

uint32_t SoundStatus(const SoundBuffer* buffer) {
    if (buffer == nullptr) return 0;
    std::lock_guard guard(mixerLock);
    if (!buffer->playing) return 0;
    return kStatusPlaying | (buffer->looping ? kStatusLooping : 0);
}

// Needs no lock, as the size is fixed at creation.
uint32_t SoundBufferBytes(const SoundBuffer* buffer) {
    return buffer == nullptr ? 0 : static_cast<uint32_t>(buffer->data->size());
}

void SetSoundFrequency(SoundBuffer* buffer, uint32_t frequency) {
    if (buffer == nullptr) return;
    std::lock_guard guard(mixerLock);
    buffer->frequency = std::clamp(frequency, kMinFrequency, kMaxFrequency);
}

uint32_t SoundFrequency(const SoundBuffer* buffer) {
    if (buffer == nullptr) return 0;
    std::lock_guard guard(mixerLock);
    return buffer->frequency;
}

void SetSoundVolume(SoundBuffer* buffer, int32_t volume) {
    if (buffer == nullptr) return;
    std::lock_guard guard(mixerLock);
    buffer->volume = std::clamp(volume, -10000, 0);
    UpdateGains(buffer);
}

void SetSoundPan(SoundBuffer* buffer, int32_t pan) {
    if (buffer == nullptr) return;
    std::lock_guard guard(mixerLock);
    buffer->pan = std::clamp(pan, -10000, 10000);
    UpdateGains(buffer);
}

void SetAudioFocus(bool active) {
    std::lock_guard guard(mixerLock);
    appActive = active;
}

// Waits for a mix in progress, so another thread's mixer no longer runs the old renderer once this
// returns.
void SetMusicRenderer(MusicRenderer renderer) {
    std::lock_guard guard(mixerLock);
    musicRenderer = renderer;
}

// Does not look at held, which stops just the two threads, so a direct call still mixes. 2500
// frames are done as 1024, 1024 and 452.
void MixAudio(int16_t* stereo, uint32_t frames) {
    std::lock_guard guard(mixerLock);
    while (frames > 0) {
        const uint32_t chunk = std::min(frames, kChunkFrames);
        MixChunk(stereo, chunk);
        stereo += chunk * 2;
        frames -= chunk;
    }
}

SoundBuffer* CreateBeepBuffer() {
    constexpr uint32_t kFrames = kDeviceRate / 10;  // 100 ms
    constexpr uint32_t kFade = kDeviceRate / 200;   // 5 ms in and out, no clicks
    constexpr double kPitch = 880.0;
    constexpr double kLevel = 8000.0;
    WaveFormat format{1, 1, kDeviceRate, kDeviceRate * 2, 2, 16};
    SoundBuffer* buffer = CreateSoundBuffer(format, kFrames * 2, true);
    if (buffer == nullptr) return nullptr;
    auto* samples = buffer->data->data();
    for (uint32_t i = 0; i < kFrames; ++i) {
        const double envelope =
            std::min({1.0, i / double(kFade), (kFrames - 1 - i) / double(kFade)});
        const double phase = 6.283185307179586 * kPitch * i / kDeviceRate;
        const auto value = static_cast<int16_t>(std::lrint(kLevel * envelope * std::sin(phase)));
        std::memcpy(samples + i * 2, &value, 2);
    }
    return buffer;
}

void PlaySoundFile(const char* cp932Path) {
    const bool openedHere = !AudioDeviceOpen();
    if (openedHere && !OpenAudio()) {
        // The failed attempt started the silent clock, which has to be stopped again.
        CloseAudio();
        return;
    }
    SoundBuffer* buffer = LoadWaveBuffer(cp932Path);
    if (buffer == nullptr) buffer = CreateBeepBuffer();
    if (buffer != nullptr) {
        // Bounded by the sound's own length, should the mixer be held.
        const uint64_t lengthMs =
            uint64_t{buffer->frames} * 1000 / buffer->format.samplesPerSec + 1000;
        const uint64_t deadline = SDL_GetTicks64() + lengthMs;
        PlaySoundBuffer(buffer, false);
        while ((SoundStatus(buffer) & kStatusPlaying) != 0 && SDL_GetTicks64() < deadline) {
            SDL_Delay(5);
        }
        ReleaseSoundBuffer(buffer);
    }
    if (openedHere) CloseAudio();
}

}  // namespace platform
