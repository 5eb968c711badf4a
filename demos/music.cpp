// A jukebox over the game's MIDI pieces and a short one of its own: play,
// stop, repeat on and off, and the notice of a piece's end as the window
// procedure passes it on.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "skeleton/demo.h"
#include "sound/midi.h"
#include "system/services.h"

namespace {

constexpr char kFolder[] = "MIDI";
constexpr char kJingle[] = "demo\\jingle.mid";  // two seconds: its end comes soon
constexpr int kRowHeight = 40;
// Converts frame counts to seconds, so the times shown are right only while the demo runs at this
// rate.
constexpr float kFramesPerSecond = 60;

// Paths as MidiPlay receives them, with backslashes; selected and playing are indexes into this
// list.
std::vector<std::string> pieces;
int selected = 0;
// Index of the piece last started, or -1 before the first Play and after S. It is not cleared when
// a piece ends by itself, so Frame also checks midiOpen.
int playing = -1;
long startedAt = 0;
bool repeat = true;
int lastResult = 0;
// Stays -1 until an end is seen; Play resets it.
long endedAt = -1;  // the frame the end notice came

void Load() {
    // The folder name is joined on without a separator, so the text from ModuleFolder has to end
    // with one.
    platform::ListFiles((std::string(voSystem::ModuleFolder(0)) + kFolder).c_str(), &pieces);
    pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                [](const std::string& name) {
                                    // The length test must come first: size() is unsigned, and
                                    // subtracting 4 from a shorter name would wrap round. The
                                    // comparison is case-sensitive, so a name ending in ".MID" is
                                    // dropped.
                                    return name.size() < 4 ||
                                           name.compare(name.size() - 4, 4, ".mid") != 0;
                                }),
                 pieces.end());
    // Sorting comes before the jingle is appended, which keeps it last and the list from being
    // empty, even with no files found.
    std::sort(pieces.begin(), pieces.end());
    for (std::string& piece : pieces) piece = std::string(kFolder) + "\\" + piece;
    pieces.push_back(kJingle);
}

// An engine path as the screen shows it.
std::string Shown(std::string path) {
    // Works on its own copy, so the stored path keeps its backslashes.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The index must be valid. The clock and the end mark are reset together, so the times shown
// belong to this piece.
void Play(int index) {
    playing = index;
    startedAt = demo::Frames();
    endedAt = -1;
    lastResult = MidiPlay(pieces[index].c_str(), repeat ? 1 : 0);
}

void Frame() {
    const int count = static_cast<int>(pieces.size());
    if (count > 0) {
        if (demo::Pushed(VK_DOWN)) selected = (selected + 1) % count;
        // Adding count - 1 steps back without going negative: with 5 pieces, 0 becomes (0 + 4) % 5
        // = 4.
        if (demo::Pushed(VK_UP)) selected = (selected + count - 1) % count;
        if (demo::Pushed(VK_RETURN) || demo::Pushed(VK_SPACE)) Play(selected);
    }
    if (demo::Pushed('S')) {
        MidiStop();
        playing = -1;
    }
    if (demo::Pushed('R')) {
        // The flag serves the next Play; the branches below pass the change on to the piece
        // already playing.
        repeat = !repeat;
        // Switching off takes effect at the piece's end; switching on, too.
        if (repeat) {
            midiRepeat = 1;
        } else {
            MidiRepeatOff();
        }
    }
    // Keeps only the first end after a Play: a repeating piece that ends again does not move the
    // mark.
    if (midiEnded && endedAt < 0) endedAt = demo::Frames();

    demo::Backdrop();
    voDraw::BlendRect(40, 80, 760, 100 + kRowHeight * std::max(count, 1), 0);
    for (int i = 0; i < count; ++i) {
        const bool here = i == playing && midiOpen;
        const std::string line = std::string(i == selected ? "→ " : "   ") + Shown(pieces[i]) +
                                 (here ? "   playing" : "");
        demo::Text(60, 96 + kRowHeight * i, line, 20, here ? 0x60FF80 : 0xF0F0F0);
    }
    // startedAt means something only once a piece has been started, so without one the clock shows
    // 0.
    const float seconds =
        playing >= 0 ? static_cast<float>(demo::Frames() - startedAt) / kFramesPerSecond : 0;
    char state[160];
    std::snprintf(state, sizeof state, "midiOpen %d   midiRepeat %d   midiEnded %d   mode %s",
                  midiOpen, midiRepeat, midiEnded,
                  !midiOpen             ? "closed"
                  : MidiStatusStopped() ? "stopped"
                                        : "playing");
    demo::Text(60, 360, state, 17, 0xFFE080);
    std::snprintf(state, sizeof state, "MidiPlay gave %d; %.1f s since it started", lastResult,
                  static_cast<double>(seconds));
    demo::Text(60, 388, state, 17, 0xE0E0E0);
    if (endedAt >= 0) {
        // Both marks are frame numbers: 120 frames apart shows as 2.0 s.
        std::snprintf(state, sizeof state, "the piece ended after %.1f s (MM_MCINOTIFY)%s",
                      static_cast<double>(endedAt - startedAt) / kFramesPerSecond,
                      midiRepeat ? ": playing again" : "");
        demo::Text(60, 416, state, 17, 0x60F0FF);
    }
    demo::Title("MidiPlay: a jukebox over the game's music and a jingle",
                repeat ? "repeat on: a piece starts again at its end"
                       : "repeat off: a piece stops at its end");
}

}  // namespace

int main(int argc, char** argv) {
    return demo::Run(argc, argv,
                     {"music", "↑/↓ choose   Return play   S stop   R repeat on/off   Esc quit",
                      Load, Frame, nullptr});
}
