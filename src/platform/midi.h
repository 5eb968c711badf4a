// MIDI music: the MCI command strings the engine sends, interpreted for one
// sequencer under the alias "midi" that FluidSynth plays into the mixer.
// The end of a piece played with "notify" posts MM_MCINOTIFY with
// MCI_NOTIFY_SUCCESSFUL to the message queue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// MCI's error numbers for what can go wrong here.
constexpr uint32_t MCIERR_UNRECOGNIZED_COMMAND = 261;
constexpr uint32_t MCIERR_INVALID_DEVICE_NAME = 263;
constexpr uint32_t MCIERR_FILE_NOT_FOUND = 275;
constexpr uint32_t MCIERR_DUPLICATE_ALIAS = 289;
constexpr uint32_t MCIERR_INVALID_FILE = 296;

// Accepts exactly:
//   open "<CP932 path>" type sequencer alias midi
//   seek midi to start          play midi [notify]
//   stop midi                   close midi
//   status midi mode            (reply "playing" or "stopped")
// and gives 0 or an MCI error number. The reply is cut to replySize.
uint32_t MciSendString(const char* command, char* reply, int replySize);

// Makes the synthesizer now and reads its soundfont (tens of milliseconds)
// on a thread of its own, so a game can load its pictures meanwhile; the
// first open waits for the rest.
void PrepareSynth();

// Tests: each command received is appended here while set.
void SetMciTrace(std::vector<std::string>* trace);

// The MIDI bytes a file must hold to be played: a header and its tracks,
// every event inside its track, and a division in ticks a quarter note or in
// SMPTE frames of 24, 25, 29 (drop frame) or 30 a second.
bool ValidMidi(const uint8_t* bytes, uint64_t size);

// The file as the sequencer is handed it, or nothing when it is not valid: a
// header of 6 bytes and the tracks it announces, no other chunk. An SMPTE
// division becomes ticks a quarter note at one fixed tempo, set at the start
// of the first track, and the tracks' own tempo events are made text events.
std::vector<uint8_t> SequencerCopy(const uint8_t* bytes, uint64_t size);

}  // namespace platform
