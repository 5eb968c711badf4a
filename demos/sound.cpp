// Sound objects on mix buffers: sounds synthesised at build time played,
// looped and overlapped, their volume, pan and frequency changed, paused,
// echoed and swept, and a long one streamed from a sound pack.
#include "sound/sound.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "draw/draw.h"
#include "platform/messages.h"
#include "skeleton/demo.h"
#include "sound/sound_controls.h"
#include "sound/sound_pack.h"

namespace {

constexpr int kEveryBuffer = -1;    // mix: every buffer, or the next one in turn for a play
constexpr int kEchoPlay = -2;       // mix: the next buffer in turn, starting an echo
constexpr int kVolumeStep = 3;      // dB
constexpr int kPanStep = 20;        // of -100 to 100
constexpr int kFrequencyStep = 20;  // of 100 Hz
constexpr int kEchoInterval = 180, kEchoRepeats = 5, kEchoStep = 6;  // ms, times, dB
constexpr float kSweepSpeed = 8;

// One row of the table: the fixed description first, then the state the keys change. The defaults
// let the rows below leave that state out.
struct Sound {
    const char* name;
    const char* file;  // in the program's folder, or the pack's entry
    int mix;           // mix buffers
    char key;          // plays it
    const char* action;
    int id = -1;
    // Running totals kept for the display and the limits: volume in dB, at most 0; pan from -100
    // to 100; frequency in units of 100 Hz, so 20 means 2000 Hz.
    int volume = 0, pan = 0, frequency = 0;  // as set here
    bool looping = false;
};

// The order matters: kHum and kTune are indexes into this table, and echoing picks bell as 0 and
// chirp as 1.
Sound sounds[] = {
    {"bell", "demo\\wav\\bell.wav", 4, '1', "play; again to overlap (4 mix buffers)"},
    {"chirp", "demo\\wav\\chirp.wav", 4, '2', "play; again to overlap (4 mix buffers)"},
    {"drum", "demo\\wav\\drum.wav", 3, '3', "play; again to overlap (3 mix buffers)"},
    {"hum", "demo\\wav\\hum.wav", 1, '4', "loop on / off; P pauses it"},
    {"tune", "TUNE.WAV", 1, '5', "stream from demo/sounds.pak on / off"},
};
constexpr int kHum = 3, kTune = 4;
int selected = 0;
std::string lastAction = "nothing played yet";
// -1 until E or W is first pushed, then 0 or 1; it does not go back to -1.
int echoing = -1;  // the sound whose echo runs, and how
bool sweeping = false;

void Load() {
    for (Sound& s : sounds) {
        // The tune is an entry of the pack, so it is skipped here and opened as a stream once the
        // pack file is set.
        if (&s - sounds == kTune) continue;
        s.id = voSound::LoadObject(s.file, s.mix);
    }
    voSound::SetPackFile("demo\\sounds.pak");
    sounds[kTune].id = voSound::LoadStream(sounds[kTune].file, 0);
}

// Hum and tune toggle between looping and stopped; the others play once more on each push. Either
// way the sound becomes the one Adjust works on, even when the push stopped it.
void Trigger(int index) {
    Sound& s = sounds[index];
    selected = index;
    if (index == kHum || index == kTune) {
        s.looping = !s.looping;
        if (s.looping) {
            if (index == kTune) voSound::ResetStream(s.id);
            voSound::PlayLoop(s.id, 0);
        } else {
            voSound::Stop(s.id, kEveryBuffer);
        }
        lastAction = std::string(s.looping ? "PlayLoop " : "Stop ") + s.name;
        return;
    }
    voSound::Play(s.id, kEveryBuffer);
    lastAction = std::string("Play ") + s.name + " on its next mix buffer";
}

// Acts on the selected sound and keeps its totals in step with the engine. ShiftVolume takes the
// change itself, while SetPanLevel and SetFrequencyOffset take the new total.
void Adjust() {
    Sound& s = sounds[selected];
    const int volume = demo::Pushed(VK_UP) ? kVolumeStep : demo::Pushed(VK_DOWN) ? -kVolumeStep : 0;
    const int pan = demo::Pushed(VK_RIGHT) ? kPanStep : demo::Pushed(VK_LEFT) ? -kPanStep : 0;
    const int frequency = demo::PlusMinus() * kFrequencyStep;
    // A step that would pass 0 dB is dropped: from 0, Up does nothing and Down gives -3. There is
    // no lower limit here.
    if (volume != 0 && s.volume + volume <= 0) {
        s.volume += volume;
        voSound::ShiftVolume(s.id, volume, kEveryBuffer);
    }
    // Five pushes reach 100 exactly; a sixth would make 120 and is ignored.
    if (pan != 0 && std::abs(s.pan + pan) <= 100) {
        s.pan += pan;
        voSound::SetPanLevel(s.id, s.pan, kEveryBuffer);
    }
    if (frequency != 0) {
        s.frequency += frequency;
        voSound::SetFrequencyOffset(s.id, s.frequency, kEveryBuffer);
    }
    // Runs after the steps above, so a reset wins over an arrow pushed in the same frame.
    if (demo::Pushed('0')) {
        s.volume = s.pan = s.frequency = 0;
        voSound::ResetVolume(s.id, kEveryBuffer);
        voSound::ResetPan(s.id, kEveryBuffer);
        voSound::ResetFrequency(s.id, kEveryBuffer);
    }
}

// Keys are handled before Adjust, so a sound triggered in this frame is already the selected one
// when the arrows are read. Drawing comes last and shows the values just set.
void Frame() {
    for (int i = 0; i < static_cast<int>(std::size(sounds)); ++i) {
        // The virtual-key codes of digits and letters equal their ASCII characters, so the table's
        // key can be passed directly.
        if (demo::Pushed(sounds[i].key)) Trigger(i);
    }
    if (demo::Pushed('E') || demo::Pushed('W')) {
        // An echo starts with a play on the next buffer in turn.
        echoing = demo::Pushed('E') ? 0 : 1;
        sweeping = demo::Pushed('W');
        voSound::Play(sounds[echoing].id, kEchoPlay);
        lastAction = std::string("Play ") + sounds[echoing].name + " on mix -2, then " +
                     (sweeping ? "EchoSweep" : "Echo") + " every frame";
    }
    // The echo is driven from here, one call a frame with the same settings, for as long as
    // echoing names a sound.
    if (echoing >= 0 && sweeping) {
        voSound::EchoSweep(sounds[echoing].id, kEchoInterval, kEchoRepeats, kEchoStep, kSweepSpeed);
    } else if (echoing >= 0) {
        voSound::Echo(sounds[echoing].id, kEchoInterval, kEchoRepeats, kEchoStep);
    }
    if (demo::Pushed('P')) {
        // Pausing leaves the hum's looping flag alone, so pushing 4 while it is paused stops it
        // rather than starting a new loop.
        voSound::Pause(sounds[kHum].id, kEveryBuffer);
        lastAction = "Pause hum (again to play on)";
    }
    Adjust();
    // Called every frame, whether or not the tune is looping.
    voSound::Streaming();

    demo::Backdrop();
    voDraw::BlendRect(30, 70, 770, 440, 0);
    for (int i = 0; i < static_cast<int>(std::size(sounds)); ++i) {
        const Sound& s = sounds[i];
        char line[160];
        std::snprintf(line, sizeof line, "%c  %-6s %s", s.key, s.name, s.action);
        // Rows are 64 pixels apart: the tune's, the fifth, starts at 340 with its values at 364,
        // clear of the last action's line at 400. A sixth row would run into that line.
        const int y = 84 + 64 * i;
        demo::Text(50, y, line, 17, i == selected ? 0x60F0FF : 0xF0F0F0);
        std::snprintf(line, sizeof line,
                      "object %d   volume %d dB   pan %d   frequency %+d Hz   position %u", s.id,
                      s.volume, s.pan, s.frequency * 100, voSound::GetPosition(s.id));
        demo::Text(80, y + 24, line, 14, 0xB0B0B0);
    }
    demo::Text(50, 400, "last: " + lastAction, 16, 0x80FF80);
    demo::Text(50, 460, "E bell echoed, W chirp echoed with a pan sweep (after a play on mix -2)",
               15, 0xE0E0E0);
    demo::Text(50, 484, "↑/↓ volume, ←/→ pan, +/− frequency, 0 reset: of the sound last played", 15,
               0xE0E0E0);
    demo::Title("voSound: objects, mix buffers, controls, echo, a streamed pack entry",
                sounds[0].id < 0 ? "no sound device: every operation returns at once" : "");
}

}  // namespace

int main(int argc, char** argv) {
    // Run keeps only a pointer to this temporary Demo, which is enough because it lives until Run
    // returns. The null means there is nothing to release.
    return demo::Run(
        argc, argv,
        {"sound", "1-5 play   E/W echo, sweep   P pause   ↑↓ volume  ←→ pan  +/− pitch   Esc quit",
         Load, Frame, nullptr});
}
