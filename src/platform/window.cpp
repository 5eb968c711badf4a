#include "platform/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <clocale>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/gpu_view.h"
#include "platform/pause_overlay.h"
#include "platform/scaler.h"
#include "platform/sdl_internal.h"
#include "platform/window_icon.h"

namespace platform {
namespace {

SDL_Window* window = nullptr;
int clientW = 0;
int clientH = 0;
int cursorCalls = 0;

ScaleMode scaleMode = ScaleMode::kSharp;
bool startFullscreen = false;
PresentPath pathWanted = PresentPath::kSurface;
bool onGpu = false;

// The last picture as given (for screenshots, the pause picture and showing
// it again after a resize), and the pause picture made from it.
std::vector<uint8_t> keptPicture;
int keptBits = 0;
bool pauseShown = false;
std::vector<uint32_t> widened;
std::vector<uint32_t> pausePicture;

// The unscaled surface the last picture went to, and whether the next must
// be whole.
const SDL_Surface* shownSurface = nullptr;
const void* shownPixels = nullptr;
int shownPitch = 0;
bool wholeNext = true;
// At 1 × the window's surface itself holds the last picture, widened, and
// the kept picture is made from it only when it is asked for: a frame is
// not copied a second time on every presentation.
bool keptInSurface = false;

// The surface path's scaling plan, made again when the surface or the mode
// changes; the bars are painted then.
ScalePlan plan;
SDL_Surface* plannedFor = nullptr;
int plannedW = 0, plannedH = 0;

// Both formats keep red, green and blue in the same bits and differ only in the top byte, which
// the table fills with 0xFF as opaque alpha.
bool IsX8R8G8B8(Uint32 format) {
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

bool StartVideoSubsystem() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // Xlib's title texts follow the C library's character locale; a plain
    // "C" would leave the old-style title without its Japanese.
    const char* locale = std::setlocale(LC_CTYPE, "");
    if (!locale || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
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

// SDL writes the old-style WM_NAME as Latin-1 text holding UTF-8 bytes; Xlib
// makes it properly from the locale (compound text for the Japanese).
void SetOldStyleTitle(const std::string& caption) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    char* text = const_cast<char*>(caption.c_str());
    XTextProperty property;
    if (Xutf8TextListToTextProperty(info.info.x11.display, &text, 1, XStdICCTextStyle, &property) !=
        Success) {
        return;
    }
    XSetWMName(info.info.x11.display, info.info.x11.window, &property);
    XFree(property.value);
    XFlush(info.info.x11.display);
}

// Whether an EWMH window manager runs (it is what makes a window full
// screen); a bare X server such as Xvfb has none.
bool HasWindowManager() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return true;
    if (info.subsystem != SDL_SYSWM_X11) return true;  // Wayland's compositor does it
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &left, &data);
    const bool found = status == Success && type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
}

// Without a window manager full screen is the window moved and sized over
// its display, and back.
bool coveringDisplay = false;
SDL_Rect windowedRect{0, 0, 0, 0};

void CoverDisplay(bool cover) {
    if (cover) {
        SDL_GetWindowPosition(window, &windowedRect.x, &windowedRect.y);
        SDL_GetWindowSize(window, &windowedRect.w, &windowedRect.h);
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) return;
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
    } else {
        SDL_SetWindowSize(window, windowedRect.w, windowedRect.h);
        SDL_SetWindowPosition(window, windowedRect.x, windowedRect.y);
    }
    coveringDisplay = cover;
}

void SetFullscreen(bool full) {
    if (HasWindowManager()) {
        SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    } else if (full != coveringDisplay) {
        CoverDisplay(full);
    }
}

// Copies the changed areas into the kept picture (all of it when it holds
// nothing of this depth yet).
void KeepPicture(const void* pixels, int pitch, int bitsPerPixel, const PictureArea* areas,
                 int areaCount) {
    const int bytes = bitsPerPixel / 8;
    const size_t row = static_cast<size_t>(clientW) * bytes;
    const PictureArea whole{0, 0, clientW, clientH};
    if (keptBits != bitsPerPixel || keptPicture.size() != row * clientH) {
        keptPicture.resize(row * clientH);
        keptBits = bitsPerPixel;
        areas = &whole;
        areaCount = 1;
    }
    for (int i = 0; i < areaCount; ++i) {
        const PictureArea& a = areas[i];
        for (int y = a.y; y < a.y + a.height; ++y) {
            std::memcpy(keptPicture.data() + row * y + static_cast<size_t>(a.x) * bytes,
                        static_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch +
                            static_cast<ptrdiff_t>(a.x) * bytes,
                        static_cast<size_t>(a.width) * bytes);
        }
    }
}

// The kept picture back from the surface: the widening lost nothing, as each
// channel's top bits are its 5-6-5 value.
void TakeKeptFromSurface() {
    if (!keptInSurface) return;
    keptInSurface = false;
    const size_t row = static_cast<size_t>(clientW) * keptBits / 8;
    keptPicture.resize(row * clientH);
    for (int y = 0; y < clientH; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(shownPixels) + static_cast<ptrdiff_t>(y) * shownPitch);
        uint8_t* to = keptPicture.data() + row * y;
        if (keptBits == 32) {
            std::memcpy(to, from, row);
            continue;
        }
        auto* to16 = reinterpret_cast<uint16_t*>(to);
        for (int x = 0; x < clientW; ++x) {
            const uint32_t p = from[x];
            to16[x] = static_cast<uint16_t>(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) |
                                            ((p >> 3) & 0x001F));
        }
    }
}

void WidenKept() {
    TakeKeptFromSurface();
    widened.resize(static_cast<size_t>(clientW) * clientH);
    if (keptBits == 16) {
        WidenRgb565(keptPicture.data(), clientW * 2, widened.data(), clientW * 4, clientW, clientH);
    } else {
        std::memcpy(widened.data(), keptPicture.data(), widened.size() * 4);
    }
}

void FillBlack(SDL_Surface* surface) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
}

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

// 1 ×: straight into the window's own surface, no texture and no second copy,
// and only the areas that changed.
bool ShowUnscaled(SDL_Surface* surface, const void* pixels, int pitch, int bitsPerPixel,
                  const PictureArea* areas, int areaCount) {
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
    shownPitch = surface->pitch;
    return true;
}

bool ShowOnSurface(const void* pixels, int pitch, int bitsPerPixel, const PictureArea* areas,
                   int areaCount) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return false;
    if (surface->w == clientW && surface->h == clientH) {
        return ShowUnscaled(surface, pixels, pitch, bitsPerPixel, areas, areaCount);
    }
    // Scaling writes X8R8G8B8; another desktop format is not scaled.
    if (!IsX8R8G8B8(surface->format->format)) return false;
    // Back at 1 × the whole picture goes out first.
    wholeNext = true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    if (surface != plannedFor || surface->w != plannedW || surface->h != plannedH) {
        FillBlack(surface);
        PlanScale(clientW, clientH, FitPicture(clientW, clientH, surface->w, surface->h, scaleMode),
                  scaleMode, &plan);
        plannedFor = surface;
        plannedW = surface->w;
        plannedH = surface->h;
    }
    ScalePicture(&plan, pixels, pitch, bitsPerPixel, surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return SDL_UpdateWindowSurface(window) == 0;
}

// The whole picture.
bool Show(const void* pixels, int pitch, int bitsPerPixel) {
    if (onGpu) return ShowOnGpu(pixels, pitch, bitsPerPixel, scaleMode);
    wholeNext = true;
    return ShowOnSurface(pixels, pitch, bitsPerPixel, nullptr, 0);
}

bool ShowPausePicture() {
    WidenKept();
    pausePicture = widened;
    DrawPauseOverlay(pausePicture.data(), clientW, clientH, clientW * 4);
    return Show(pausePicture.data(), clientW * 4, 32);
}

// Where the picture lies in the window, in window coordinates (not pixels).
SDL_FRect PictureInWindow() {
    int winW = 0, winH = 0, pixW = 0, pixH = 0;
    SDL_GetWindowSize(window, &winW, &winH);
    SDL_GetWindowSizeInPixels(window, &pixW, &pixH);
    if (pixW <= 0 || pixH <= 0)
        return {0, 0, static_cast<float>(clientW), static_cast<float>(clientH)};
    const PictureRect rect = FitPicture(clientW, clientH, pixW, pixH, scaleMode);
    const float sx = static_cast<float>(winW) / pixW, sy = static_cast<float>(winH) / pixH;
    return {rect.x * sx, rect.y * sy, rect.w * sx, rect.h * sy};
}

// Window coordinates to client pixels, not clamped.
void ToClient(int wx, int wy, int* cx, int* cy) {
    const SDL_FRect r = PictureInWindow();
    *cx = r.w > 0 ? static_cast<int>(SDL_floorf((wx + 0.5f - r.x) * clientW / r.w)) : wx;
    *cy = r.h > 0 ? static_cast<int>(SDL_floorf((wy + 0.5f - r.y) * clientH / r.h)) : wy;
}

// Client pixels to window coordinates: the centre of the client pixel.
void ToWindow(int cx, int cy, int* wx, int* wy) {
    const SDL_FRect r = PictureInWindow();
    *wx = static_cast<int>(SDL_floorf(r.x + (cx + 0.5f) * r.w / clientW));
    *wy = static_cast<int>(SDL_floorf(r.y + (cy + 0.5f) * r.h / clientH));
}

}  // namespace

SDL_Window* MainSdlWindow() {
    return window;
}

bool StartVideo(std::string* failure) {
    // Left to itself SDL falls back to a console driver where it finds no
    // desktop, and the game would run where nobody sees it. A driver named
    // by the player still goes.
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    if (!named || !named[0]) {
        auto set = [](const char* name) {
            const char* value = SDL_getenv(name);
            return value && value[0];
        };
        std::string drivers = set("DISPLAY") ? "x11" : "";
        if (set("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
        if (drivers.empty()) {
            *failure = "neither DISPLAY nor WAYLAND_DISPLAY is set";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (StartVideoSubsystem()) return true;
    *failure = SDL_GetError();
    return false;
}

void ConfigureWindow(ScaleMode scale, bool fullscreen, PresentPath path) {
    scaleMode = scale;
    startFullscreen = fullscreen;
    pathWanted = path;
}

bool CreateMainWindow(const char* cp932Title, int clientWidth, int clientHeight) {
    if (window || clientWidth <= 0 || clientHeight <= 0 || !StartVideoSubsystem()) return false;
    std::string caption;
    if (!Cp932ToUtf8(cp932Title ? cp932Title : "", &caption)) caption.clear();
    onGpu = pathWanted == PresentPath::kGpu ||
            (pathWanted == PresentPath::kAuto && HasHardwareRenderer());
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (onGpu) flags |= SDL_WINDOW_OPENGL;
    window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              clientWidth, clientHeight, flags);
    if (!window) return false;
    // Without its icon file the window keeps the desktop's default icon.
    SetWindowIconFromPng(window,
                         ResolvePath((ExecutableFolder() + kWindowIconPath).c_str()).c_str());
    clientW = clientWidth;
    clientH = clientHeight;
    if (onGpu && !OpenGpuView(window, clientW, clientH)) onGpu = false;
    wholeNext = true;
    if (!onGpu) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) {
            SDL_DestroyWindow(window);
            window = nullptr;
            return false;
        }
        FillBlack(surface);
        SDL_UpdateWindowSurface(window);
    }
    SetOldStyleTitle(caption);
    if (startFullscreen) SetFullscreen(true);
    return true;
}

void UseOffscreenWindow() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
}

void DestroyMainWindow() {
    CloseGpuView();
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    coveringDisplay = false;
    plannedFor = nullptr;
    keptPicture.clear();
    keptInSurface = false;
    pauseShown = false;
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
void WidenRow(const uint16_t* in, uint32_t* out, int width, bool stream, const uint32_t* table) {
    int x = 0;
#if defined(__SSE2__)
    if (stream) {
        // Streamed stores want 16-byte aligned targets.
        for (; x < width && (reinterpret_cast<uintptr_t>(out + x) & 15) != 0; ++x) {
            out[x] = table[in[x]];
        }
        x += WidenBlocks<true>(in + x, out + x, width - x);
    } else {
        x = WidenBlocks<false>(in, out, width);
    }
#else
    (void)stream;
#endif
    for (; x < width; ++x) out[x] = table[in[x]];
}

void Widen(const void* from, int fromPitch, void* to, int toPitch, int width, int height,
           bool stream) {
    const uint32_t* table = Rgb565Table();
    for (int y = 0; y < height; ++y) {
        WidenRow(reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(from) +
                                                   static_cast<ptrdiff_t>(y) * fromPitch),
                 reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to) +
                                             static_cast<ptrdiff_t>(y) * toPitch),
                 width, stream, table);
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

void PresentWholeNext() {
    wholeNext = true;
}

bool PresentPixels(const void* pixels, int pitch, int bitsPerPixel) {
    wholeNext = true;
    return PresentChangedPixels(pixels, pitch, bitsPerPixel, nullptr, 0);
}

bool PresentChangedPixels(const void* pixels, int pitch, int bitsPerPixel, const PictureArea* areas,
                          int areaCount) {
    if (!window || !pixels || (bitsPerPixel != 16 && bitsPerPixel != 32)) return false;
    if (pitch < clientW * bitsPerPixel / 8) return false;
    const PictureArea whole{0, 0, clientW, clientH};
    SDL_Surface* surface = onGpu ? nullptr : SDL_GetWindowSurface(window);
    // A surface made anew holds nothing of the last picture: this one is
    // kept whole.
    if (keptInSurface && (surface != shownSurface || surface->pixels != shownPixels)) {
        keptInSurface = false;
        keptPicture.clear();
    }
    if (!pauseShown && surface != nullptr && surface->w == clientW && surface->h == clientH &&
        IsX8R8G8B8(surface->format->format)) {
        const bool shown = ShowUnscaled(surface, pixels, pitch, bitsPerPixel, areas, areaCount);
        keptInSurface = shown;
        keptBits = bitsPerPixel;
        if (!shown) keptPicture.clear();
        return shown;
    }
    TakeKeptFromSurface();
    KeepPicture(pixels, pitch, bitsPerPixel, wholeNext ? &whole : areas, wholeNext ? 1 : areaCount);
    if (pauseShown) return ShowPausePicture();
    if (onGpu) return ShowOnGpu(pixels, pitch, bitsPerPixel, scaleMode);
    return ShowOnSurface(pixels, pitch, bitsPerPixel, areas, areaCount);
}

bool LastPicture(const uint32_t** pixels, int* width, int* height) {
    if (!window || (keptPicture.empty() && !keptInSurface)) return false;
    WidenKept();
    *pixels = widened.data();
    *width = clientW;
    *height = clientH;
    return true;
}

void ToggleFullscreen() {
    if (!window) return;
    SetFullscreen(!IsFullscreen());
    RefreshWindow();
}

bool IsFullscreen() {
    if (!window) return false;
    return coveringDisplay || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SetPauseShown(bool shown) {
    if (shown == pauseShown) return;
    pauseShown = shown;
    RefreshWindow();
}

void RefreshWindow() {
    TakeKeptFromSurface();
    if (!window || keptPicture.empty()) return;
    if (pauseShown) {
        ShowPausePicture();
    } else {
        Show(keptPicture.data(), clientW * keptBits / 8, keptBits);
    }
}

const char* PresentPathName() {
    return onGpu ? "gpu" : "surface";
}

void RaiseMainWindow() {
    if (!window) return;
    // Raising alone need not bring back a minimised window, so it is restored first.
    SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
}

void ClientOrigin(int* x, int* y) {
    *x = 0;
    *y = 0;
    if (window) SDL_GetWindowPosition(window, x, y);
}

void WindowToClient(int windowX, int windowY, int* clientX, int* clientY) {
    if (!window) {
        *clientX = windowX;
        *clientY = windowY;
        return;
    }
    ToClient(windowX, windowY, clientX, clientY);
    *clientX = SDL_clamp(*clientX, 0, clientW - 1);
    *clientY = SDL_clamp(*clientY, 0, clientH - 1);
}

void ShowCursor(bool shown) {
    // Counted even when video is not started and SDL is not called.
    ++cursorCalls;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

int CursorVisibilityCalls() {
    return cursorCalls;
}

void CursorPosition(int* x, int* y) {
    *x = 0;
    *y = 0;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_GetGlobalMouseState(x, y);
    if (!window) return;
    int originX = 0, originY = 0, cx = 0, cy = 0;
    SDL_GetWindowPosition(window, &originX, &originY);
    ToClient(*x - originX, *y - originY, &cx, &cy);
    *x = originX + cx;
    *y = originY + cy;
}

void SetCursorPosition(int screenX, int screenY) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (!window) {
        SDL_WarpMouseGlobal(screenX, screenY);
        return;
    }
    int originX = 0, originY = 0, wx = 0, wy = 0;
    SDL_GetWindowPosition(window, &originX, &originY);
    ToWindow(screenX - originX, screenY - originY, &wx, &wy);
    SDL_WarpMouseGlobal(originX + wx, originY + wy);
}

void ConfineCursor(int left, int top, int right, int bottom) {
    if (!window) return;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ToWindow(left, top, &x0, &y0);
    ToWindow(right - 1, bottom - 1, &x1, &y1);
    SDL_Rect rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    SDL_SetWindowMouseRect(window, &rect);
}

void ReleaseCursor() {
    // A null rectangle lifts the confinement.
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
