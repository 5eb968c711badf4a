// Background music: one standard MIDI file at a time through the sequencer
// "midi", started again from the beginning when it ends unless repeating is
// off. Works with or without the sound device.
#pragma once

#include <cstdint>

extern int32_t midiOpen;    // a piece is open
extern int32_t midiRepeat;  // the piece starts again at its end
extern int32_t midiEnded;   // the piece has ended at least once since MidiPlay

void MidiInit();
// Gets the synthesizer ready ahead of the first piece, while the caller loads
// other things.
void MidiPrepare();
// A file in the program's folder; gives the play command's MCI result
// (0 when it plays).
int MidiPlay(const char* fileName, int repeat);
void MidiStop();
// Sends stop and close whether or not a piece is open; midiOpen stays.
void MidiClose();
// The end of the piece, as the window procedure reports it.
void MidiNotify();
void MidiRepeatOff();
// Whether the sequencer reports the mode "stopped" (the window procedure's
// check before MidiNotify).
int MidiStatusStopped();
