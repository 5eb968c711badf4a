/*
 * Drives one MIDI sequencer with text commands under the alias "midi" and keeps three flags about
 * the piece. MidiPlay opens and starts a piece with notification; at its end MidiNotify either
 * rewinds and plays it again or closes it through MidiStop, as midiRepeat says. An open piece is
 * closed before another is opened, since both use the same alias.
 */
#include "sound/midi.h"

#include <cstdio>
#include <cstring>

#include "platform/midi.h"
#include "system/services.h"

int32_t midiOpen;
int32_t midiRepeat;
int32_t midiEnded;

namespace {

constexpr int kCommandSize = 260;
constexpr int kStatusReplySize = 32;

uint32_t Send(const char* command) {
    return platform::MciSendString(command, nullptr, 0);
}

}  // namespace

void MidiInit() {
    midiOpen = 0;
    midiRepeat = 1;
    midiEnded = 0;
}

void MidiPrepare() {
    platform::PrepareSynth();
}

int MidiPlay(const char* fileName, int repeat) {
    if (fileName == nullptr) fileName = "";
    // The path stands in double quotes, so it may hold blanks but no quote;
    // a command that does not fit its buffer is not sent cut short.
    char command[kCommandSize];
    const int length =
        std::snprintf(command, sizeof command, "open \"%s%s\" type sequencer alias midi",
                      voSystem::ModuleFolder(0), fileName);
    // snprintf gives the length the whole command would have: 259 still fits with its NUL, 260 or
    // more means it was cut.
    const bool usable = length > 0 && length < kCommandSize &&
                        std::strchr(fileName, '"') == nullptr &&
                        std::strchr(voSystem::ModuleFolder(0), '"') == nullptr;
    // The old piece ends even when the new name is refused.
    if (midiOpen) MidiStop();
    if (!usable) return static_cast<int>(platform::MCIERR_INVALID_DEVICE_NAME);
    Send(command);
    Send("seek midi to start");
    const uint32_t result = Send("play midi notify");
    midiOpen = 1;
    midiEnded = 0;
    midiRepeat = repeat;
    return static_cast<int>(result);
}

void MidiStop() {
    if (!midiOpen) return;
    Send("stop midi");
    Send("close midi");
    midiOpen = 0;
}

void MidiClose() {
    Send("stop midi");
    Send("close midi");
}

void MidiNotify() {
    if (midiRepeat) {
        Send("seek midi to start");
        // Each play asks for notification anew, so the next end is reported too.
        Send("play midi notify");
    } else {
        MidiStop();
    }
    midiEnded = 1;
}

void MidiRepeatOff() {
    midiRepeat = 0;
}

int MidiStatusStopped() {
    char reply[kStatusReplySize];
    platform::MciSendString("status midi mode", reply, kStatusReplySize);
    return std::strncmp(reply, "st", 2) == 0 ? 1 : 0;
}
