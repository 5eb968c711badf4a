#include "draw/present.h"

#include "draw/display.h"
#include "draw/drawing.h"
#include "draw/frame_changes.h"
#include "draw/sprites.h"
#include "draw/write_record.h"
#include "platform/messages.h"
#include "platform/surface.h"
#include "platform/vertical_blank.h"
#include "platform/window.h"
#include "system/frame_clock.h"
#include "system/input.h"
#include "system/shell_state.h"

namespace voDraw {

int32_t fadeStep = 0;
int32_t fadeDirection = 0;
int32_t fadePatternObject = 0;
int32_t viewerOn = 0;
int32_t viewerPageObject = 0;
int32_t viewerTileObject = 0;
int32_t pageHeight = 0;
float viewY = 0;

namespace {

constexpr int kFadeTileWidth = 64;
constexpr int kFadeTileHeight = 48;
constexpr int kFadeGrid = 10;
constexpr int kFadeSteps = 10;
constexpr int kViewerTiles = 11;
constexpr float kViewerDrift = 10;
constexpr float kViewerLineSpeed = 100;
constexpr float kViewerPageSpeed = 300;

float viewerTileX = 0;
float viewerTileY = 0;

// The picture last presented, so the window is sent only what changed.
FrameChanges presented;

// Input keeps its own copy of what covers the game, so that it need not
// read presentation: told after every change of fadeStep and viewerOn.
void TellInput() {
    voSystem::fadeShown = fadeStep != 0 ? 1 : 0;
    voSystem::viewerShown = viewerOn;
}

void DrawFadeStep() {
    // Before a pattern is set the fade only counts its steps.
    for (int c = 0; c < kFadeGrid && fadePatternObject != 0; ++c) {
        for (int r = 0; r < kFadeGrid; ++r) {
            Draw(kFadeTileWidth * c, kFadeTileHeight * r, fadePatternObject,
                 kFadeTileWidth * (fadeStep - 1), 0, kFadeTileWidth * fadeStep, kFadeTileHeight);
        }
    }
    fadeStep += fadeDirection;
    if ((fadeDirection == -1 && fadeStep < 1) || (fadeDirection == 1 && fadeStep > kFadeSteps)) {
        fadeStep = 0;
        fadeDirection = 0;
    }
    TellInput();
}

void DrawViewer() {
    for (int c = 0; c < kViewerTiles; ++c) {
        for (int r = 0; r < kViewerTiles; ++r) {
            Draw(kFadeTileWidth * c + static_cast<int>(viewerTileX),
                 kFadeTileHeight * r + static_cast<int>(viewerTileY), viewerTileObject, 0, 0,
                 kFadeTileWidth, kFadeTileHeight);
        }
    }
    const float step = voSystem::frameTime * kViewerDrift;
    viewerTileX -= step;
    viewerTileY -= step;
    // Adding a tile size instead of setting 0 keeps the fraction: -64.5 becomes -0.5, where the
    // grid looks the same.
    if (viewerTileX <= -kFadeTileWidth) viewerTileX += kFadeTileWidth;
    if (viewerTileY <= -kFadeTileHeight) viewerTileY += kFadeTileHeight;
    const Rect& c = clipWindow;
    const int top = static_cast<int>(viewY);
    Draw(c.left, c.top, viewerPageObject, 0, top, c.right - c.left, top + (c.bottom - c.top));
    switch (voSystem::viewerKey) {
        case VK_UP:
            viewY -= voSystem::frameTime * kViewerLineSpeed;
            break;
        case VK_LEFT:
            viewY -= voSystem::frameTime * kViewerPageSpeed;
            break;
        case VK_DOWN:
            viewY += voSystem::frameTime * kViewerLineSpeed;
            break;
        case VK_RIGHT:
            viewY += voSystem::frameTime * kViewerPageSpeed;
            break;
        default:
            break;
    }
    // The lower end of the page is tested first. A page of 300 lines in a 480-line window gives
    // lowest = -180, and the test against 0 then brings viewY back to the top.
    const float lowest = static_cast<float>(pageHeight - (c.bottom - c.top));
    if (viewY > lowest) viewY = lowest;
    if (viewY < 0) viewY = 0;
}

}  // namespace

void Present() {
    // Fade and viewer frames change everywhere: nothing to gain by comparing.
    const bool whole = fadeStep != 0 || viewerOn;
    if (fadeStep != 0) DrawFadeStep();
    if (viewerOn) DrawViewer();
    if (backSurface == nullptr) return;
    if (voSystem::limiterOff) platform::WaitForVerticalBlank();
    if (platform::IsLost(backSurface)) {
        RestoreAll();
        presented.Forget();
        return;
    }
    // The window takes a whole client-sized picture: a smaller back buffer
    // would be read past its end.
    if (backSurface->width < voSystem::windowWidth ||
        backSurface->height < voSystem::windowHeight) {
        return;
    }
    const auto* pixels = static_cast<const uint8_t*>(backSurface->pixels);
    const int pitch = backSurface->pitch;
    const int bits = backSurface->bitsPerPixel;
    const int w = voSystem::windowWidth;
    const int h = voSystem::windowHeight;
    // What the writes since the last picture may have changed.
    const std::vector<uint8_t>& mayChange = TakeChangedTiles(backSurface);
    const uint8_t* marks = mayChange.empty() ? nullptr : mayChange.data();
    bool shown;
    if (whole) presented.Forget();
    if (!whole && presented.WantsWhole()) {
        presented.PassWhole(pixels, pitch, w, h, bits / 8);
        shown = platform::PresentPixels(pixels, pitch, bits);
    } else if (whole ||
               !presented.Compare(pixels, pitch, w, h, bits / 8, marks, backSurface->tileColumns)) {
        shown = platform::PresentPixels(pixels, pitch, bits);
    } else {
        const std::vector<ChangedArea>& areas = presented.Areas();
        shown = platform::PresentChangedPixels(pixels, pitch, bits, areas.data(),
                                               static_cast<int>(areas.size()));
    }
    if (!shown) {
        // Whatever the window holds now, the next picture goes out whole.
        presented.Forget();
    }
}

void FadeOut() {
    fadeStep = 1;
    fadeDirection = 1;
    TellInput();
}

void FadeIn() {
    fadeStep = kFadeSteps;
    fadeDirection = -1;
    TellInput();
}

void SetFadePattern(const char* fileName) {
    SetKeyColor(0);
    fadePatternObject = LoadObject(fileName, 2);
}

void SetViewerPages(const char* pageFile, const char* tileFile, int height) {
    SetKeyColor(0);
    bool loaded;
    // The first call takes two slots; later calls replace the pictures inside them, so the object
    // numbers stay the same. If the page fails to swap, the tiles are not touched.
    if (viewerPageObject == 0) {
        viewerPageObject = LoadObject(pageFile, 2);
        viewerTileObject = LoadObject(tileFile, 2);
        loaded = viewerPageObject != 0 && viewerTileObject != 0;
    } else {
        loaded = SwapObject(pageFile, viewerPageObject, 2) != 0 &&
                 SwapObject(tileFile, viewerTileObject, 2) != 0;
    }
    viewY = 0;
    // A page that did not load leaves the viewer without one.
    pageHeight = loaded ? height : 0;
}

void ToggleViewer() {
    if (viewerOn) {
        viewerOn = 0;
    } else if (pageHeight != 0) {
        viewerOn = 1;
    }
    TellInput();
}

}  // namespace voDraw
