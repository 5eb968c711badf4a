#include "platform/window.h"

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/sdl_internal.h"
#include "platform/window_icon.h"

namespace platform {
namespace {

SDL_Window* window = nullptr;
int clientW = 0;
int clientH = 0;
int cursorCalls = 0;

// Every 5-6-5 value as X8R8G8B8, each channel scaled to 0-255 and rounded.
// One load per pixel.
constexpr std::array<uint32_t, 65536> kWide565 = [] {
    std::array<uint32_t, 65536> table{};
    for (uint32_t p = 0; p < table.size(); ++p) {
        const uint32_t r = ((p >> 11) * 255 + 15) / 31;
        const uint32_t g = (((p >> 5) & 63) * 255 + 31) / 63;
        const uint32_t b = ((p & 31) * 255 + 15) / 31;
        table[p] = 0xFF000000u | r << 16 | g << 8 | b;
    }
    return table;
}();

bool IsX8R8G8B8(Uint32 format) {
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

bool StartVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // No positions from outside the window while a button is held; one close
    // request per click of the close box (no extra quit event).
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, "500");
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

}  // namespace

SDL_Window* MainSdlWindow() {
    return window;
}

bool CreateMainWindow(const char* cp932Title, int clientWidth, int clientHeight) {
    if (window || clientWidth <= 0 || clientHeight <= 0 || !StartVideo()) return false;
    std::string caption;
    if (!Cp932ToUtf8(cp932Title ? cp932Title : "", &caption)) caption.clear();
    window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              clientWidth, clientHeight, SDL_WINDOW_SHOWN);
    if (!window) return false;
    // Without its icon file the window keeps the desktop's default icon.
    SetWindowIconFromPng(window,
                         ResolvePath((ExecutableFolder() + kWindowIconPath).c_str()).c_str());
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    clientW = clientWidth;
    clientH = clientHeight;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
    return true;
}

void UseOffscreenWindow() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

void DestroyMainWindow() {
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
}

bool HasMainWindow() {
    return window != nullptr;
}

void WidenRgb565(const void* from, int fromPitch, void* to, int toPitch, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(from) +
                                                           static_cast<ptrdiff_t>(y) * fromPitch);
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to) +
                                                static_cast<ptrdiff_t>(y) * toPitch);
        for (int x = 0; x < width; ++x) out[x] = kWide565[in[x]];
    }
}

// Straight into the window's own surface: no texture and no second copy.
bool PresentPixels(const void* pixels, int pitch, int bitsPerPixel) {
    if (!window || !pixels || (bitsPerPixel != 16 && bitsPerPixel != 32)) return false;
    if (pitch < clientW * bitsPerPixel / 8) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->w < clientW || surface->h < clientH) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const Uint32 format = surface->format->format;
    bool done = true;
    if (IsX8R8G8B8(format) && bitsPerPixel == 16) {
        WidenRgb565(pixels, pitch, surface->pixels, surface->pitch, clientW, clientH);
    } else if (IsX8R8G8B8(format)) {
        for (int y = 0; y < clientH; ++y) {
            std::memcpy(
                static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch,
                static_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch,
                static_cast<size_t>(clientW) * 4);
        }
    } else {
        // Any other desktop format: SDL converts.
        const Uint32 from = bitsPerPixel == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
        done = SDL_ConvertPixels(clientW, clientH, from, pixels, pitch, format, surface->pixels,
                                 surface->pitch) == 0;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return done && SDL_UpdateWindowSurface(window) == 0;
}

void RaiseMainWindow() {
    if (!window) return;
    SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
}

void ClientOrigin(int* x, int* y) {
    *x = 0;
    *y = 0;
    if (window) SDL_GetWindowPosition(window, x, y);
}

void ShowCursor(bool shown) {
    ++cursorCalls;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

int CursorVisibilityCalls() {
    return cursorCalls;
}

void CursorPosition(int* x, int* y) {
    *x = 0;
    *y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GetGlobalMouseState(x, y);
}

void SetCursorPosition(int screenX, int screenY) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_WarpMouseGlobal(screenX, screenY);
}

void ConfineCursor(int left, int top, int right, int bottom) {
    if (!window) return;
    SDL_Rect rect{left, top, right - left, bottom - top};
    SDL_SetWindowMouseRect(window, &rect);
}

void ReleaseCursor() {
    if (window) SDL_SetWindowMouseRect(window, nullptr);
}

void EnableTextInput(bool enabled) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (enabled) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace platform
