// voSound: sound effects in numbered sound objects (SoundId 0 to 69), each
// with 1 to 10 identical mix buffers so one effect can sound several times
// at once. Without an audio device every operation returns at once and the
// loaders give -1.
#pragma once

#include <cstdint>

namespace voSound {

// 1 when the device exists, 0 without one.
int Init();
// Empties the object table; display setup calls it right after Init.
void ClearTable();
// Stops and releases every buffer and the device; the table keeps its
// objects, so RestoreAll can bring them back.
void Release();

// A WAVE file in the program's folder. mix: -10 to 10 buffers; above 1 the
// object can echo, a negative count gives buffers without echo; 0 is 1.
int LoadObject(const char* name, int mix);
void ReleaseObject(int id);

// mix: a buffer number; -2 the next buffer in turn, starting an echo; any
// other negative value the next buffer in turn.
void Play(int id, int mix);
void PlayLoop(int id, int mix);
// mix: a buffer number, or negative for all of them.
void Stop(int id, int mix);
// The play cursor of mix buffer 0 in bytes.
uint32_t GetPosition(int id);

// Rate code 8, 11, 22 or 44 (kHz), or the rate in Hz. 1, or 0 after a
// failure message.
int SelectFormat(int channels, int rate, int bits);
// A new device, and every object reloaded into its own slot.
void RestoreAll();
// Plays a WAVE file or a system sound name, waiting for its end.
void PlaySystem(const char* name);

// The default beep, a short tone; silent without a device.
void Beep();

}  // namespace voSound
