#include "system/engine_links.h"

#include <cstdint>
#include <cstring>

// Weak references: the shell is linked into tests and tools that hold no
// display, sound or text, and is built before those parts exist.
namespace voDraw {
extern int32_t fadeStep __attribute__((weak));
extern int32_t fadeDirection __attribute__((weak));
extern int32_t viewerOn __attribute__((weak));
extern int32_t wipeState __attribute__((weak));
struct Rect {
    int32_t left, top, right, bottom;
};
extern Rect clipWindow __attribute__((weak));
extern Rect wipeSaved __attribute__((weak));
__attribute__((weak)) int Present();
__attribute__((weak)) int Release();
}  // namespace voDraw
namespace voSound {
__attribute__((weak)) int Release();
}  // namespace voSound
__attribute__((weak)) void FreeFontList();
extern int32_t midiOpen __attribute__((weak));
__attribute__((weak)) void MidiNotify();
__attribute__((weak)) int MidiStatusStopped();

namespace voSystem::links {

bool FadeRunning() {
    return &voDraw::fadeStep && voDraw::fadeStep != 0;
}
int FadeDirection() {
    return &voDraw::fadeDirection ? voDraw::fadeDirection : 0;
}
bool ViewerOn() {
    return &voDraw::viewerOn && voDraw::viewerOn != 0;
}

void PresentFadeStep() {
    if (voDraw::Present) voDraw::Present();
}

void EndWipe() {
    if (!&voDraw::wipeState || voDraw::wipeState <= 0) return;
    if (&voDraw::clipWindow && &voDraw::wipeSaved) voDraw::clipWindow = voDraw::wipeSaved;
    voDraw::wipeState = 0;
}

void MidiEnded() {
    if (&midiOpen && midiOpen && MidiStatusStopped && MidiStatusStopped() && MidiNotify) {
        MidiNotify();
    }
}

void ReleaseFonts() {
    if (FreeFontList) FreeFontList();
}
void ReleaseSound() {
    if (voSound::Release) voSound::Release();
}
void ReleaseDisplay() {
    if (voDraw::Release) voDraw::Release();
}

}  // namespace voSystem::links
