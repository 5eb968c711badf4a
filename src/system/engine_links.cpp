#include "system/engine_links.h"

#include <cstdint>

#include "draw/display.h"
#include "draw/present.h"
#include "sound/midi.h"
#include "sound/sound.h"
#include "text/fonts.h"

// The clip-window wipe is not in the engine yet: weak references, a no-op
// while it is missing.
namespace voDraw {
extern int32_t wipeState __attribute__((weak));
extern Rect wipeSaved __attribute__((weak));
}  // namespace voDraw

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
    if (midiOpen && MidiStatusStopped()) MidiNotify();
}

void ReleaseFonts() {
    FreeFontList();
}
void ReleaseSound() {
    voSound::Release();
}
void ReleaseDisplay() {
    voDraw::Release();
}

}  // namespace voSystem::links
