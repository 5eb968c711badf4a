#include "platform/window.h"

#include <SDL.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/cp932.h"
#include "platform/sdl_internal.h"

namespace platform {
namespace {

SDL_Window* window = nullptr;
int clientW = 0;
int clientH = 0;
int cursorCalls = 0;
// The surface the last picture went to, and whether the next must be whole.
const SDL_Surface* shownSurface = nullptr;
const void* shownPixels = nullptr;
bool wholeNext = true;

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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // On X11 the window surface goes out as shared-memory images instead of
    // through an OpenGL texture: without a GPU driver that texture runs on a
    // software rasteriser with a thread per core, and even with one, a few
    // changed rectangles a frame are cheaper to put than a whole texture to
    // upload and draw. Other systems keep SDL's choice (Wayland has no surface
    // of its own). The environment variable still overrides this.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    return true;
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
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    clientW = clientWidth;
    clientH = clientHeight;
    wholeNext = true;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
    return true;
}

void DestroyMainWindow() {
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
}

bool HasMainWindow() {
    return window != nullptr;
}

namespace {

#if defined(__SSE2__)
// Eight pixels at once, with the table's rounding in integer steps:
// (v * 527 + 23) >> 6 for five bits and (v * 259 + 33) >> 6 for six give
// exactly (v * 255 + 15) / 31 and (v * 255 + 31) / 63.
template <bool Stream>
int WidenBlocks(const uint16_t* in, uint32_t* out, int width) {
    const __m128i five = _mm_set1_epi16(31), six = _mm_set1_epi16(63);
    const __m128i scale5 = _mm_set1_epi16(527), round5 = _mm_set1_epi16(23);
    const __m128i scale6 = _mm_set1_epi16(259), round6 = _mm_set1_epi16(33);
    const __m128i opaque = _mm_set1_epi16(static_cast<short>(0xFF00));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i r5 = _mm_srli_epi16(p, 11);
        const __m128i g6 = _mm_and_si128(_mm_srli_epi16(p, 5), six);
        const __m128i b5 = _mm_and_si128(p, five);
        const __m128i r = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(r5, scale5), round5), 6);
        const __m128i g = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(g6, scale6), round6), 6);
        const __m128i b = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(b5, scale5), round5), 6);
        const __m128i gb = _mm_or_si128(b, _mm_slli_epi16(g, 8));
        const __m128i ar = _mm_or_si128(r, opaque);
        auto* to = reinterpret_cast<__m128i*>(out + x);
        if constexpr (Stream) {
            _mm_stream_si128(to, _mm_unpacklo_epi16(gb, ar));
            _mm_stream_si128(to + 1, _mm_unpackhi_epi16(gb, ar));
        } else {
            _mm_storeu_si128(to, _mm_unpacklo_epi16(gb, ar));
            _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(gb, ar));
        }
    }
    return x;
}
#endif

// One row. Streamed rows bypass the cache: a whole window of them is read by
// the X server, not by us, and writing them through the cache would first
// read 1.9 MB for nothing.
void WidenRow(const uint16_t* in, uint32_t* out, int width, bool stream) {
    int x = 0;
#if defined(__SSE2__)
    if (stream) {
        // Streamed stores want 16-byte aligned targets.
        for (; x < width && (reinterpret_cast<uintptr_t>(out + x) & 15) != 0; ++x) {
            out[x] = kWide565[in[x]];
        }
        x += WidenBlocks<true>(in + x, out + x, width - x);
    } else {
        x = WidenBlocks<false>(in, out, width);
    }
#else
    (void)stream;
#endif
    for (; x < width; ++x) out[x] = kWide565[in[x]];
}

void Widen(const void* from, int fromPitch, void* to, int toPitch, int width, int height,
           bool stream) {
    for (int y = 0; y < height; ++y) {
        WidenRow(reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(from) +
                                                   static_cast<ptrdiff_t>(y) * fromPitch),
                 reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to) +
                                             static_cast<ptrdiff_t>(y) * toPitch),
                 width, stream);
    }
#if defined(__SSE2__)
    if (stream) _mm_sfence();
#endif
}

}  // namespace

void WidenRgb565(const void* from, int fromPitch, void* to, int toPitch, int width, int height) {
    Widen(from, fromPitch, to, toPitch, width, height, false);
}

void StreamRgb565(const void* from, int fromPitch, void* to, int toPitch, int width, int height) {
    Widen(from, fromPitch, to, toPitch, width, height, true);
}

namespace {

// Copies one area of the picture into the surface in the surface's format.
bool CopyArea(const void* pixels, int pitch, int bitsPerPixel, SDL_Surface* surface,
              const PictureArea& area) {
    const int bytes = bitsPerPixel / 8;
    const auto* from = static_cast<const uint8_t*>(pixels) +
                       static_cast<ptrdiff_t>(area.y) * pitch + area.x * bytes;
    auto* to = static_cast<uint8_t*>(surface->pixels) +
               static_cast<ptrdiff_t>(area.y) * surface->pitch +
               area.x * surface->format->BytesPerPixel;
    const Uint32 format = surface->format->format;
    if (IsX8R8G8B8(format) && bitsPerPixel == 16) {
        if (area.width == clientW && area.height == clientH) {
            StreamRgb565(from, pitch, to, surface->pitch, area.width, area.height);
        } else {
            WidenRgb565(from, pitch, to, surface->pitch, area.width, area.height);
        }
        return true;
    }
    if (IsX8R8G8B8(format)) {
        for (int y = 0; y < area.height; ++y) {
            std::memcpy(to + static_cast<ptrdiff_t>(y) * surface->pitch,
                        from + static_cast<ptrdiff_t>(y) * pitch,
                        static_cast<size_t>(area.width) * 4);
        }
        return true;
    }
    // Any other desktop format: SDL converts.
    const Uint32 source = bitsPerPixel == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    return SDL_ConvertPixels(area.width, area.height, source, from, pitch, format, to,
                             surface->pitch) == 0;
}

}  // namespace

void PresentWholeNext() {
    wholeNext = true;
}

bool PresentPixels(const void* pixels, int pitch, int bitsPerPixel) {
    wholeNext = true;
    return PresentChangedPixels(pixels, pitch, bitsPerPixel, nullptr, 0);
}

// Straight into the window's own surface: no texture and no second copy.
bool PresentChangedPixels(const void* pixels, int pitch, int bitsPerPixel, const PictureArea* areas,
                          int areaCount) {
    if (!window || !pixels || (bitsPerPixel != 16 && bitsPerPixel != 32)) return false;
    if (pitch < clientW * bitsPerPixel / 8) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->w < clientW || surface->h < clientH) return false;
    // A surface made anew holds nothing of the pictures shown before.
    if (surface != shownSurface || surface->pixels != shownPixels) wholeNext = true;
    const PictureArea whole{0, 0, clientW, clientH};
    if (wholeNext) {
        areas = &whole;
        areaCount = 1;
    }
    if (areaCount == 0) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    bool done = true;
    for (int i = 0; i < areaCount && done; ++i) {
        done = CopyArea(pixels, pitch, bitsPerPixel, surface, areas[i]);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!done) return false;
    static_assert(sizeof(SDL_Rect) == sizeof(PictureArea));
    if (SDL_UpdateWindowSurfaceRects(window, reinterpret_cast<const SDL_Rect*>(areas), areaCount) !=
        0) {
        return false;
    }
    wholeNext = false;
    shownSurface = surface;
    shownPixels = surface->pixels;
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
