// The audio device and its mixer of DirectSound-like buffers. One SDL device
// (44100 Hz, stereo, 16-bit) pulls from the mixer on SDL's audio thread; the
// mixer's state is the only state shared with another thread and every
// function here takes its lock. Buffers hold PCM samples of their own format
// and are resampled to the device rate as they play; the music source (MIDI)
// is mixed in after them.
#pragma once

#include <cstdint>

namespace platform {

constexpr uint32_t kDeviceRate = 44100;

// The WAVEFORMATEX fields a buffer needs.
struct WaveFormat {
    uint16_t formatTag;  // 1: PCM
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
};

struct SoundBuffer;

// Status bits, as GetStatus gives them.
constexpr uint32_t kStatusPlaying = 1;
constexpr uint32_t kStatusLooping = 4;

// Opens the device. Without one (false) the mixer is still clocked in real
// time with its output discarded, so music keeps its pace.
bool OpenAudio();
// Stops the device or the silent clock; buffers stay valid.
void CloseAudio();
bool AudioDeviceOpen();
// Tests step the mixer themselves: while held, the device gets silence and
// the mixer does not advance.
void HoldAudioThread(bool hold);

// PCM with 1 or 2 channels of 8 or 16 bits at 100 to 100000 Hz, a block
// alignment and byte rate matching them, and 4 bytes to 256 MiB; null otherwise. The
// samples start zeroed (0x80 at 8 bits). A buffer with global focus keeps
// playing while the window is inactive.
SoundBuffer* CreateSoundBuffer(const WaveFormat& format, uint32_t bytes, bool globalFocus);
// A second buffer on the same samples, stopped at position 0, with the
// original's frequency, volume and pan.
SoundBuffer* DuplicateSoundBuffer(SoundBuffer* buffer);
void ReleaseSoundBuffer(SoundBuffer* buffer);

// Writable regions for bytes from offset, wrapping at the buffer's end into
// a second region (null, 0 when not needed). False when offset or bytes do
// not fit the buffer. The mixer waits until Unlock.
bool LockSoundBuffer(SoundBuffer* buffer, uint32_t offset, uint32_t bytes, uint8_t** first,
                     uint32_t* firstBytes, uint8_t** second, uint32_t* secondBytes);
void UnlockSoundBuffer(SoundBuffer* buffer);

void PlaySoundBuffer(SoundBuffer* buffer, bool looping);
void StopSoundBuffer(SoundBuffer* buffer);
// A byte offset, rounded down to the block alignment; beyond the end is 0.
void SetSoundPosition(SoundBuffer* buffer, uint32_t offset);
// The read position in bytes, block-aligned.
uint32_t SoundPlayCursor(const SoundBuffer* buffer);
uint32_t SoundStatus(const SoundBuffer* buffer);
uint32_t SoundBufferBytes(const SoundBuffer* buffer);
// Hz, limited to 100 to 100000.
void SetSoundFrequency(SoundBuffer* buffer, uint32_t frequency);
uint32_t SoundFrequency(const SoundBuffer* buffer);
// Hundredths of a decibel: volume -10000 to 0, pan -10000 (left) to 10000;
// -10000 is exact silence.
void SetSoundVolume(SoundBuffer* buffer, int32_t volume);
void SetSoundPan(SoundBuffer* buffer, int32_t pan);

// While the window is inactive, buffers without global focus are silent.
void SetAudioFocus(bool active);

// The music source: adds its own signal to interleaved stereo floats (full
// scale 1.0) for the given frames. Called on the mixing thread, under the
// mixer's lock; null removes it.
using MusicRenderer = void (*)(float* stereo, uint32_t frames);
void SetMusicRenderer(MusicRenderer renderer);

// Mixes the next frames of every playing buffer and the music into
// interleaved stereo 16-bit samples, advancing them. The device calls it;
// tests call it directly.
void MixAudio(int16_t* stereo, uint32_t frames);

// A short sine blip (the default beep), 16-bit mono at the device rate.
SoundBuffer* CreateBeepBuffer();

// Plays a WAVE file through the mixer and returns when it has ended; a name
// that is no readable WAVE file plays the default beep. Opens the device for
// the time it plays when it is closed; without a device it returns at once.
void PlaySoundFile(const char* cp932Path);

}  // namespace platform
