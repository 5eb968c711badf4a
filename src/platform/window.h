// The game's one window: creation, presentation of the picture, cursor.
#pragma once

#include <cstdint>

namespace platform {

// Creates the window with a client area of the given size, centred on the
// screen, captioned with the CP932 title; false when it cannot be made.
bool CreateMainWindow(const char* cp932Title, int clientWidth, int clientHeight);
void DestroyMainWindow();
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
// the whole picture goes out all the same.
bool PresentChangedPixels(const void* pixels, int pitch, int bitsPerPixel, const PictureArea* areas,
                          int areaCount);

// The widening PresentPixels does for a 5-6-5 picture on a 32-bit desktop:
// rows of RGB 5-6-5 to X8R8G8B8, each channel scaled to 0-255 and rounded
// (31 or 63 becomes 255). Pitches are bytes per row.
void WidenRgb565(const void* from, int fromPitch, void* to, int toPitch, int width, int height);
// The same, writing past the cache (for a whole window the X server reads).
void StreamRgb565(const void* from, int fromPitch, void* to, int toPitch, int width, int height);

// Brings the window to the front (a second copy of the game asked for it).
void RaiseMainWindow();

// The client area's top-left corner in screen coordinates.
void ClientOrigin(int* x, int* y);

// Cursor: visibility, position in screen coordinates, confinement to a
// rectangle of the client area (client coordinates, right/bottom exclusive).
void ShowCursor(bool shown);
int CursorVisibilityCalls();  // how often ShowCursor was called
void CursorPosition(int* x, int* y);
void SetCursorPosition(int screenX, int screenY);
void ConfineCursor(int left, int top, int right, int bottom);
void ReleaseCursor();

// Text input (the input method) on or off.
void EnableTextInput(bool enabled);

}  // namespace platform
