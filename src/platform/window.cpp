#include "platform/window.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/cp932.h"
#include "platform/sdl_internal.h"

namespace platform {
namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
int textureBits = 0;
int clientW = 0;
int clientH = 0;
int cursorCalls = 0;

// The software renderer takes 5-6-5 textures as they are; asked for by name.
int SoftwareRendererIndex() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "software") == 0) {
            return i;
        }
    }
    return -1;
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
    renderer = SDL_CreateRenderer(window, SoftwareRendererIndex(), SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    clientW = clientWidth;
    clientH = clientHeight;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    return true;
}

void DestroyMainWindow() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    textureBits = 0;
}

bool HasMainWindow() {
    return window != nullptr;
}

bool PresentPixels(const void* pixels, int pitch, int bitsPerPixel) {
    if (!renderer || !pixels || (bitsPerPixel != 16 && bitsPerPixel != 32)) return false;
    if (pitch < clientW * bitsPerPixel / 8) return false;
    if (!texture || textureBits != bitsPerPixel) {
        if (texture) SDL_DestroyTexture(texture);
        Uint32 format = bitsPerPixel == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
        texture =
            SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, clientW, clientH);
        textureBits = texture ? bitsPerPixel : 0;
        if (!texture) return false;
    }
    if (SDL_UpdateTexture(texture, nullptr, pixels, pitch) != 0) return false;
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    return true;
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
