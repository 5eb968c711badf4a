// Display setup and release: the back buffer every frame is drawn into, the
// four screen-sized internal objects, the pixel-format values and tables, and
// the start of the other engine services.
#pragma once

#include <cstdint>

namespace platform {
struct Surface;
struct DeviceContext;
}  // namespace platform

namespace voDraw {

struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

extern int32_t screenWidth;
extern int32_t screenHeight;
extern Rect clipWindow;
extern int32_t displayDepth;
extern int32_t hardwareDevice;
extern int32_t stretchSupported;
extern Rect presentSource;

// The display and its back buffer exist.
extern bool displayReady;
extern platform::Surface* backSurface;

int Screen(int width, int height, int memoryMode);
void Release();
void SetClipWindow(int left, int top, int right, int bottom);
void SetDisplayDepth(int depth, int fallback1, int fallback2);
int ColorDepth();
int IsWindowed();
int CheckColorDepth(const char* settingsFile);

// One shared device context on the back buffer, taken and given back in pairs.
extern platform::DeviceContext* backDC;
void GetBackDC();
void ReleaseBackDC();

}  // namespace voDraw
