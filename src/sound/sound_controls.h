// Playback controls of a sound object's mix buffers, and its echo. mix: a
// buffer number; -2 the buffer the next rotating play uses; any other
// negative value every buffer. Volume is taken in decibels, pan in units
// of 100, frequency in steps of 100 Hz; each setting is kept in the table,
// so a reload restores it.
#pragma once

namespace voSound {

void ShiftFrequency(int id, int steps, int mix);
void ResetFrequency(int id, int mix);
void SetFrequencyOffset(int id, int steps, int mix);
void ShiftPan(int id, int amount, int mix);
void ResetPan(int id, int mix);
void SetPanLevel(int id, int level, int mix);
void PanLeft(int id, int mix);
void PanRight(int id, int mix);
void ShiftVolume(int id, int decibels, int mix);
void ResetVolume(int id, int mix);
void SetVolumeLevel(int id, int decibels, int mix);

// A playing buffer stops and keeps its place; a stopped one plays on from
// the kept place. A negative mix toggles every buffer.
void Pause(int id, int mix);

// Per-frame echo drivers, after a play with mix -2: every interval
// milliseconds the next buffer replays, each repeat step decibels quieter,
// until repeats have sounded. EchoSweep also swings the repeats' pan.
void Echo(int id, int interval, int repeats, int step);
void EchoSweep(int id, int interval, int repeats, int step, float speed);

}  // namespace voSound
