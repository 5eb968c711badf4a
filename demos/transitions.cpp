// The screen's transitions: the fade out and in with a pattern picture, the
// nine clip-window wipes opening and closing, and the screen viewer over a
// tall page. Each runs by itself; Space starts it by hand.
#include <cstdio>
#include <string>

#include "draw/draw.h"
#include "platform/messages.h"
#include "skeleton/demo.h"
#include "system/input.h"
#include "system/shell.h"

namespace {

using demo::art;

constexpr int kPages = 3;
constexpr int kWipeTypes = 9;
constexpr float kWipeSpeed = 900;  // pixels a second
constexpr int kWipeSlot = 120;     // the slot of types 8 and 9
constexpr long kAutoPeriod = 150;  // frames between the fades made by themselves
constexpr int kPageHeight = 1600;
constexpr voDraw::Rect kWindow = {80, 70, 720, 560};
constexpr uint32_t kSurround = 0x18E3;  // a dark slate in 5-6-5

int wipeType = 1;
bool typeChosen = false;
int previousWipeState = 0;
long restingSince = 0;
constexpr long kRestOpen = 20, kRestClosed = 8;  // frames
bool fadingOut = false;
int previousViewerKey = 0;

// What the transitions act on: the game's art on its grass.
void Scene() {
    demo::Backdrop();
    voDraw::Draw(310, 170, art.dragon, 0, 0, demo::kCell, demo::kCellHeight);
    for (int i = 0; i < 4; ++i) {
        voDraw::Draw(60 + 170 * i + (i >= 2 ? 180 : 0), 380, art.princess, 96 * i, 0, 96 * i + 96,
                     96);
    }
}

void Fade() {
    // A fade-out runs in the main loop in place of this frame; the fade-in
    // follows it over the scene.
    if (fadingOut && voDraw::fadeDirection == 0) {
        fadingOut = false;
        voDraw::FadeIn();
    }
    if (voDraw::fadeDirection == 0 &&
        (demo::Pushed(VK_SPACE) || demo::PageFrames() % kAutoPeriod == kAutoPeriod / 2)) {
        voSystem::nextScene = voSystem::Scene;
        voDraw::FadeOut();
        fadingOut = true;
    }
    Scene();
    char detail[96];
    std::snprintf(detail, sizeof detail, "fadeStep %d, fadeDirection %d", voDraw::fadeStep,
                  voDraw::fadeDirection);
    demo::Title("voDraw::FadeOut / voDraw::FadeIn", detail);
}

// Wipes run by themselves: closed after a rest, opened after a shorter one,
// the next type after each, until +/- picks one.
void Wipe() {
    const int change = demo::PlusMinus();
    if (change != 0) typeChosen = true;
    wipeType = (wipeType + change + kWipeTypes - 1) % kWipeTypes + 1;
    if (demo::PageFrames() == 0) restingSince = 0;
    if (voDraw::wipeState != previousWipeState) {
        if (previousWipeState == 1 && !typeChosen) wipeType = wipeType % kWipeTypes + 1;
        previousWipeState = voDraw::wipeState;
        restingSince = demo::PageFrames();
    }
    const bool open = voDraw::wipeState == 0;
    const long rest = demo::PageFrames() - restingSince;
    if ((open || voDraw::wipeState == -1) &&
        (demo::Pushed(VK_SPACE) || rest == (open ? kRestOpen : kRestClosed))) {
        voDraw::StartWipe(open ? 1 : 0, wipeType, kWipeSpeed, kWipeSlot);
    }
    voDraw::StepWipe();
    const voDraw::Rect& clip = voDraw::clipWindow;
    Scene();
    char detail[128];
    std::snprintf(detail, sizeof detail, "type %d, %s; clip window %d %d %d %d", wipeType,
                  voDraw::wipeState == 2   ? "closing"
                  : voDraw::wipeState == 1 ? "opening"
                  : voDraw::wipeState < 0  ? "closed"
                                           : "open",
                  clip.left, clip.top, clip.right, clip.bottom);
    demo::Title("voDraw::StartWipe / StepWipe", detail);
}

void Viewer() {
    // While the viewer is on, key-downs go to viewerKey and the latches read 0.
    const int key = voSystem::viewerKey;
    const bool space = demo::Pushed(VK_SPACE) || (key == VK_SPACE && previousViewerKey != VK_SPACE);
    previousViewerKey = key;
    if (space || (demo::PageFrames() == 5 && !voDraw::viewerOn)) voDraw::ToggleViewer();
    Scene();
    char detail[96];
    std::snprintf(detail, sizeof detail, "viewerOn %d, viewY %.0f of %d", voDraw::viewerOn,
                  static_cast<double>(voDraw::viewY), kPageHeight);
    demo::Title("voDraw::SetViewerPages / ToggleViewer", detail);
    // Scrolling on by itself shows the page's length.
    if (voDraw::viewerOn && key == 0) voDraw::viewY += 2;
}

void Load() {
    voDraw::SetFadePattern("demo\\fade.bmp");
    voDraw::SetViewerPages("demo\\page.bmp", "demo\\tile.bmp", kPageHeight);
}

void Frame() {
    // Outside the clip window the screen shows a plain colour.
    const voDraw::Rect clip = voDraw::clipWindow;
    voDraw::SetClipWindow(0, 0, demo::kWidth, demo::kHeight);
    voDraw::FillPixel(0, 0, demo::kWidth, demo::kHeight, kSurround);
    voDraw::clipWindow = clip;
    const int page = voDraw::viewerOn ? 2 : demo::Page(kPages);
    if (page != 1 && voDraw::wipeState != 0) {
        voDraw::clipWindow = voDraw::wipeSaved;
        voDraw::wipeState = 0;
        previousWipeState = 0;
    }
    // The fade covers the whole screen; the wipes and the viewer a window of it.
    if (page == 0) {
        voDraw::SetClipWindow(0, 0, demo::kWidth, demo::kHeight);
    } else if (voDraw::wipeState == 0) {
        voDraw::SetClipWindow(kWindow.left, kWindow.top, kWindow.right, kWindow.bottom);
    }
    if (page == 0) Fade();
    if (page == 1) Wipe();
    if (page == 2) Viewer();
}

}  // namespace

int main(int argc, char** argv) {
    return demo::Run(
        argc, argv,
        {"transitions",
         "←/→ page   Space run (viewer: on/off, arrows scroll)   +/− wipe type   Esc quit", Load,
         Frame, nullptr});
}
