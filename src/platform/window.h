// The game's one window: creation, presentation of the picture (scaled to
// the window's size when it is resized or full screen), the mapping of the
// window's pixels back to the picture's, cursor.
#pragma once

#include <cstdint>
#include <string>

#include "platform/settings.h"

namespace platform {

// Starts the video subsystem (the C library's character locale taken from
// the environment first, for the window's title texts); false with the
// reason when no display can be opened.
bool StartVideo(std::string* failure);

// How the window presents, chosen by the launcher before the window opens;
// the frame runner and the tests keep the defaults (sharp, windowed,
// surface path).
void ConfigureWindow(ScaleMode scale, bool fullscreen, PresentPath path);

// Creates the window with a client area of the given size, centred on the
// screen, captioned with the CP932 title; false when it cannot be made.
// The window can be resized; the client area stays clientWidth × clientHeight
// for the engine whatever its real size.
bool CreateMainWindow(const char* cp932Title, int clientWidth, int clientHeight);
void DestroyMainWindow();
// The window is then made by SDL's dummy video driver: for tools that draw
// without a screen. Call before CreateMainWindow.
void UseOffscreenWindow();
bool HasMainWindow();

// A rectangle of the client area, in pixels.
struct PictureArea {
    int x;
    int y;
    int width;
    int height;
    bool operator==(const PictureArea&) const = default;
};

// Copies one whole client-sized picture into the window and shows it.
// bitsPerPixel 16 is RGB 5-6-5, 32 is X8R8G8B8; pitch is bytes per row.
// False when there is no window or the format is not one of those.
bool PresentPixels(const void* pixels, int pitch, int bitsPerPixel);

// The same for a picture that differs from the one presented before only in
// the given areas: only they are copied and sent (none: nothing is). After the
// window was exposed, its focus or size changed or its surface was made anew,
// the whole picture goes out all the same. A scaled window (or the GPU path)
// takes the whole picture each time.
bool PresentChangedPixels(const void* pixels, int pitch, int bitsPerPixel, const PictureArea* areas,
                          int areaCount);

// The widening PresentPixels does for a 5-6-5 picture on a 32-bit desktop:
// rows of RGB 5-6-5 to X8R8G8B8, each channel scaled to 0-255 and rounded
// (31 or 63 becomes 255). Pitches are bytes per row.
void WidenRgb565(const void* from, int fromPitch, void* to, int toPitch, int width, int height);
// The same, writing past the cache (for a whole window the X server reads).
void StreamRgb565(const void* from, int fromPitch, void* to, int toPitch, int width, int height);

// The last picture presented, as X8R8G8B8 rows of clientWidth pixels; false
// before the first.
bool LastPicture(const uint32_t** pixels, int* width, int* height);

// Full screen on the window's display and back to the earlier window size.
void ToggleFullscreen();
bool IsFullscreen();

// Paused: the last picture dimmed with "PAUSE" over it, drawn here only
// (the engine's picture is left as it is). Shown again whenever the window
// needs it while the pause lasts.
void SetPauseShown(bool shown);
// Presents again what the window shows when it was resized or uncovered
// while no new picture comes (during a pause).
void RefreshWindow();

// Which way the picture reaches the screen: "surface" or "gpu".
const char* PresentPathName();

// Brings the window to the front (a second copy of the game asked for it).
void RaiseMainWindow();

// The client area's top-left corner in screen coordinates.
void ClientOrigin(int* x, int* y);

// A point in window coordinates as client pixels (0 to client size - 1,
// clamped), wherever the picture sits in the window and at whatever size.
void WindowToClient(int windowX, int windowY, int* clientX, int* clientY);

// Cursor: visibility, position in screen coordinates, confinement to a
// rectangle of the client area (client coordinates, right/bottom exclusive).
// Positions are screen coordinates of the unscaled client area: the window's
// origin plus client pixels.
void ShowCursor(bool shown);
int CursorVisibilityCalls();  // how often ShowCursor was called
void CursorPosition(int* x, int* y);
void SetCursorPosition(int screenX, int screenY);
void ConfineCursor(int left, int top, int right, int bottom);
void ReleaseCursor();

// Text input (the input method) on or off.
void EnableTextInput(bool enabled);

}  // namespace platform
