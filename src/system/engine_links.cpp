#include "system/engine_links.h"

#include <cstdint>

#include "draw/display.h"
#include "draw/present.h"
#include "text/fonts.h"

// Weak references for the parts not yet in the engine; each is a no-op while
// its part is missing from the program.
namespace voDraw {
extern int32_t wipeState __attribute__((weak));
extern Rect wipeSaved __attribute__((weak));
}  // namespace voDraw
namespace voSound {
__attribute__((weak)) void Release();
}  // namespace voSound
extern int32_t midiOpen __attribute__((weak));
__attribute__((weak)) void MidiNotify();
__attribute__((weak)) int MidiStatusStopped();

namespace voSystem::links {

bool FadeRunning() {
    return voDraw::fadeStep != 0;
}
int FadeDirection() {
    return voDraw::fadeDirection;
}
bool ViewerOn() {
    return voDraw::viewerOn != 0;
}
void PresentFadeStep() {
    voDraw::Present();
}

void EndWipe() {
    if (!&voDraw::wipeState || voDraw::wipeState <= 0) return;
    if (&voDraw::wipeSaved) voDraw::clipWindow = voDraw::wipeSaved;
    voDraw::wipeState = 0;
}

void MidiEnded() {
    if (&midiOpen && midiOpen && MidiStatusStopped && MidiStatusStopped() && MidiNotify) {
        MidiNotify();
    }
}

void ReleaseFonts() { FreeFontList(); }
void ReleaseSound() {
    if (voSound::Release) voSound::Release();
}
void ReleaseDisplay() {
    voDraw::Release();
}

}  // namespace voSystem::links
