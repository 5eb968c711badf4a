// The engine's copies and fills beside SDL's blitter and plain memory copies
// on the same pictures: CASE/vo, CASE/sdl (RLE), CASE/sdl_norle, CASE/memcpy.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "draw/draw.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "system/shell.h"

namespace {

constexpr int kSprites = 100;  // draws per iteration of the sprite cases
constexpr int kSpriteSize = 96;

// The shapes differ in how the pixels of value 0, the colour key, are laid out: one run per side
// of a disc, single pixels, large blocks or none. The cost of a keyed draw can depend on the
// length of these runs.
enum class Shape { kRound, kChecker, kBackground, kSolid };

// The engine's display, set up once for every case.
struct Display {
    Display() {
        // The hint has to come before the window, because SDL picks its driver when video starts.
        // The dummy driver needs no screen.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        platform::CreateMainWindow("bench", 800, 600);
        voSystem::windowWidth = 800;
        voSystem::windowHeight = 600;
        voDraw::Screen(800, 600, 1);
    }
};

void EnsureDisplay() {
    // Built by the first caller and kept until the program ends. The cases that use only SDL
    // surfaces or plain memory never ask for it.
    static Display display;
}

uint16_t Colour(int x, int y) {
    // The lowest bit is set, so no painted colour equals the key 0: (0, 0) gives 1 and (1, 1)
    // gives 21. Without it some pixels meant to be solid would turn transparent.
    return static_cast<uint16_t>(((x * 7 + y * 13) & 0xFFFE) | 1);
}

bool Transparent(Shape shape, int x, int y, int w, int h) {
    switch (shape) {
        case Shape::kRound: {
            // A disc covering half the square.
            const double r = std::sqrt(w * h / (2 * 3.141592653589793));
            // The half moves the measurement to the pixel's centre, so the disc is symmetric in
            // the square.
            const double dx = x - w / 2.0 + 0.5;
            const double dy = y - h / 2.0 + 0.5;
            return dx * dx + dy * dy > r * r;
        }
        case Shape::kChecker:
            return (x + y) % 2 == 0;
        case Shape::kBackground:
            // Blocks are 48 pixels wide, and every fourth one along a row is empty, shifted by one
            // block per row. 768 x 576 holds 16 x 12 blocks, of which exactly 48 are empty.
            return (x / 48 + y / 48) % 4 == 0;  // a quarter, in blocks
        case Shape::kSolid:
            return false;
    }
    return false;
}

void PaintRaw(uint8_t* pixels, int pitch, Shape shape, int w, int h) {
    for (int y = 0; y < h; ++y) {
        // pitch is in bytes and may exceed w * 2, so the row is found on the byte pointer before
        // the cast.
        auto* row = reinterpret_cast<uint16_t*>(pixels + static_cast<size_t>(y) * pitch);
        for (int x = 0; x < w; ++x) row[x] = Transparent(shape, x, y, w, h) ? 0 : Colour(x, y);
    }
}

// Sets up the display before it creates the object, so a case can call this first. The caller
// gives the id back with ReleaseObject.
int EngineObject(Shape shape, int w, int h) {
    EnsureDisplay();
    const int id = voDraw::CreateObject(w, h, 2);
    platform::Surface* s = voDraw::ObjectSurface(id);
    PaintRaw(platform::Lock(s), s->pitch, shape, w, h);
    platform::Unlock(s);
    return id;
}

// The same pixels as EngineObject paints, in a surface the caller must free. The key is on at
// return, so cases for an opaque copy switch it off themselves.
SDL_Surface* SdlPicture(Shape shape, int w, int h, bool rle) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565);
    PaintRaw(static_cast<uint8_t*>(s->pixels), s->pitch, shape, w, h);
    SDL_SetColorKey(s, SDL_TRUE, 0);
    // This only asks for RLE. SDL encodes the picture when it is first blitted, so that cost falls
    // into the first timed draw.
    SDL_SetSurfaceRLE(s, rle ? 1 : 0);
    return s;
}

SDL_Surface* SdlScreen() {
    return SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
}

int SpriteX(int i) {
    // Stays within 0 to 703, so a sprite is never clipped: i = 19 gives 703 and i = 20 wraps to
    // 36. The places depend on i alone, so each variant draws at the same ones.
    return (i * 37) % (800 - kSpriteSize);
}
int SpriteY(int i) {
    return (i * 53) % (600 - kSpriteSize);
}

// Sprite cases: a hundred draws of one 96 × 96 picture.
void SpriteVo(benchmark::State& state, Shape shape) {
    const int id = EngineObject(shape, kSpriteSize, kSpriteSize);
    // One iteration is all hundred draws, so the reported time is for the hundred and not for one
    // sprite. Creating and releasing the picture stay outside the loop.
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i) {
            voDraw::Draw(SpriteX(i), SpriteY(i), id, 0, 0, kSpriteSize, kSpriteSize);
        }
        // Makes the compiler treat the written pixels as read, so it cannot drop or postpone the
        // stores.
        benchmark::ClobberMemory();
    }
    voDraw::ReleaseObject(id);
}

void SpriteSdl(benchmark::State& state, Shape shape, bool rle) {
    SDL_Surface* picture = SdlPicture(shape, kSpriteSize, kSpriteSize, rle);
    SDL_Surface* screen = SdlScreen();
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i) {
            // Built anew for each draw, because SDL_BlitSurface writes the clipped rectangle back
            // into it.
            SDL_Rect to{SpriteX(i), SpriteY(i), kSpriteSize, kSpriteSize};
            SDL_BlitSurface(picture, nullptr, screen, &to);
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(picture);
    SDL_FreeSurface(screen);
}

// A yardstick without any key test: each pixel of the rectangle is copied, row by row, into an 800
// x 600 picture.
void CopyMemcpy(benchmark::State& state, int w, int h, int count) {
    std::vector<uint16_t> from(static_cast<size_t>(w) * h, 1);
    std::vector<uint16_t> to(800 * 600);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            // The sprite places fit only pictures up to kSpriteSize. A single large copy starts at
            // the corner, where 800 x 600 just fits.
            const int x = count > 1 ? SpriteX(i) : 0;
            const int y = count > 1 ? SpriteY(i) : 0;
            for (int row = 0; row < h; ++row) {
                std::memcpy(&to[static_cast<size_t>(y + row) * 800 + x],
                            &from[static_cast<size_t>(row) * w], static_cast<size_t>(w) * 2);
            }
        }
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void BackgroundVo(benchmark::State& state, bool keyed) {
    // The keyed picture is made of whole 48 pixel blocks and drawn at (16, 12), which centres it:
    // (800 - 768) / 2 and (600 - 576) / 2. The opaque one covers the screen.
    const int w = keyed ? 768 : 800;
    const int h = keyed ? 576 : 600;
    const int id = EngineObject(keyed ? Shape::kBackground : Shape::kSolid, w, h);
    for (auto _ : state) {
        if (keyed) {
            voDraw::Draw(16, 12, id, 0, 0, w, h);
        } else {
            voDraw::DrawOpaque(0, 0, id, 0, 0, w, h);
        }
        benchmark::ClobberMemory();
    }
    voDraw::ReleaseObject(id);
}

void BackgroundSdl(benchmark::State& state, bool keyed, bool rle) {
    const int w = keyed ? 768 : 800;
    const int h = keyed ? 576 : 600;
    SDL_Surface* picture = SdlPicture(keyed ? Shape::kBackground : Shape::kSolid, w, h, rle);
    // SdlPicture has set the key, and leaving it on would make SDL test each pixel of a picture
    // that has no transparent ones.
    if (!keyed) SDL_SetColorKey(picture, SDL_FALSE, 0);
    SDL_Surface* screen = SdlScreen();
    for (auto _ : state) {
        SDL_Rect to{keyed ? 16 : 0, keyed ? 12 : 0, w, h};
        SDL_BlitSurface(picture, nullptr, screen, &to);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(picture);
    SDL_FreeSurface(screen);
}

void ClearVo(benchmark::State& state) {
    // This case creates no object, so nothing else would set up the display for it.
    EnsureDisplay();
    for (auto _ : state) {
        voDraw::Clear();
        benchmark::ClobberMemory();
    }
}

void ClearSdl(benchmark::State& state) {
    SDL_Surface* screen = SdlScreen();
    for (auto _ : state) {
        SDL_FillRect(screen, nullptr, 0);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(screen);
}

void ClearMemset(benchmark::State& state) {
    std::vector<uint16_t> to(800 * 600);
    for (auto _ : state) {
        std::memset(to.data(), 0, to.size() * 2);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// Presentation of a frame in which only sprites move, as many and as large
// as on a busy stage screen: one 96 x 96 (the hero) and fifteen 48 x 48 on an
// opaque background, each a pixel off its place of the frame before, drawn
// outside the timing; Present/memcpy copies one frame for comparison.
void PresentVo(benchmark::State& state) {
    constexpr int kSmall = 48;
    constexpr int kMoving = 15;
    const int background = EngineObject(Shape::kSolid, 800, 600);
    const int large = EngineObject(Shape::kRound, kSpriteSize, kSpriteSize);
    const int small = EngineObject(Shape::kRound, kSmall, kSmall);
    // Its parity moves the sprites one pixel right and back again, so each frame differs from the
    // last around them.
    int frame = 0;
    for (auto _ : state) {
        // Building the frame is kept out of the result; only Present and the clobber are timed.
        state.PauseTiming();
        // Covers the sprites of the frame before, which would otherwise stay behind at their old
        // places.
        voDraw::DrawOpaque(0, 0, background, 0, 0, 800, 600);
        // 352 and 252 centre the large sprite: (800 - 96) / 2 and (600 - 96) / 2.
        voDraw::Draw(352 + frame % 2, 252, large, 0, 0, kSpriteSize, kSpriteSize);
        for (int i = 0; i < kMoving; ++i) {
            voDraw::Draw(SpriteX(i) + frame % 2, SpriteY(i), small, 0, 0, kSmall, kSmall);
        }
        ++frame;
        state.ResumeTiming();
        voDraw::Present();
        benchmark::ClobberMemory();
    }
    voDraw::ReleaseObject(small);
    voDraw::ReleaseObject(large);
    voDraw::ReleaseObject(background);
}

// A frame that differs everywhere from the one before (two backgrounds in
// turn): the whole picture is compared, copied and widened.
void PresentWholeVo(benchmark::State& state) {
    // The solid and checker pictures differ in every second pixel of each row, so no row equals
    // the one shown before.
    const int backgrounds[2] = {EngineObject(Shape::kSolid, 800, 600),
                                EngineObject(Shape::kChecker, 800, 600)};
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        voDraw::DrawOpaque(0, 0, backgrounds[frame++ % 2], 0, 0, 800, 600);
        state.ResumeTiming();
        voDraw::Present();
        benchmark::ClobberMemory();
    }
    voDraw::ReleaseObject(backgrounds[0]);
    voDraw::ReleaseObject(backgrounds[1]);
}

// The widening alone: the 5-6-5 back buffer to an 8-8-8 frame.
void PresentConvert(benchmark::State& state) {
    std::vector<uint16_t> from(800 * 600);
    for (int y = 0; y < 600; ++y) {
        // The same colours as a solid picture, so this case and Present/sdl widen equal input.
        for (int x = 0; x < 800; ++x) from[static_cast<size_t>(y) * 800 + x] = Colour(x, y);
    }
    std::vector<uint32_t> to(800 * 600);
    for (auto _ : state) {
        // The pitches are in bytes: 2 per pixel in the source and 4 in the result.
        platform::WidenRgb565(from.data(), 800 * 2, to.data(), 800 * 4, 800, 600);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// SDL's blitter doing the same widening.
void PresentSdl(benchmark::State& state) {
    SDL_Surface* picture = SdlPicture(Shape::kSolid, 800, 600, false);
    // With the key off the blit is a plain format conversion, comparable to WidenRgb565.
    SDL_SetColorKey(picture, SDL_FALSE, 0);
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGB888);
    for (auto _ : state) {
        SDL_BlitSurface(picture, nullptr, window, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(picture);
    SDL_FreeSurface(window);
}

// A 2784 × 864 24-bit BMP file image, the size of the largest sheet.
std::vector<uint8_t> BigBmp() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2784, 864, 24, SDL_PIXELFORMAT_BGR24);
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        // The cast keeps the low 8 bits, which gives varied bytes that are the same on each run.
        for (int x = 0; x < s->w * 3; ++x) row[x] = static_cast<uint8_t>(x * 7 + y);
    }
    // Scratch space far above the need: the pixels take 2784 * 864 * 3 = 7216128 bytes plus the
    // headers. The vector is cut to the real length below.
    std::vector<uint8_t> file(64 * 1024 * 1024);
    SDL_RWops* rw = SDL_RWFromMem(file.data(), static_cast<int>(file.size()));
    // The 0 leaves the stream open. SDL ends at the end of the file it wrote, so the position read
    // next is the file's length.
    SDL_SaveBMP_RW(s, rw, 0);
    file.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return file;
}

void LoadVo(benchmark::State& state) {
    const std::vector<uint8_t> file = BigBmp();
    for (auto _ : state) {
        // Decoding and releasing are both timed, as in LoadSdl, and the file image is made once
        // before the loop.
        platform::Surface* s = platform::LoadBmp(file.data(), file.size());
        benchmark::DoNotOptimize(s);
        platform::ReleaseSurface(s);
    }
}

void LoadSdl(benchmark::State& state) {
    const std::vector<uint8_t> file = BigBmp();
    for (auto _ : state) {
        // The final 1 makes SDL close the memory stream, so no iteration leaves one behind.
        SDL_Surface* s =
            SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
        // SDL's loader gives a 24-bit surface for this file, so the step to 5-6-5 is part of the
        // measured work. Both surfaces are freed in each iteration.
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB565, 0);
        benchmark::DoNotOptimize(converted);
        SDL_FreeSurface(converted);
        SDL_FreeSurface(s);
    }
}

}  // namespace

// The second argument is only turned into text for a default name, which Name then replaces. It is
// not evaluated, so its words need no declaration.
BENCHMARK_CAPTURE(SpriteVo, DrawKeyed96 / vo, Shape::kRound)->Name("DrawKeyed96/vo");
BENCHMARK_CAPTURE(SpriteSdl, DrawKeyed96 / sdl, Shape::kRound, true)->Name("DrawKeyed96/sdl");
BENCHMARK_CAPTURE(SpriteSdl, DrawKeyed96 / sdl_norle, Shape::kRound, false)
    ->Name("DrawKeyed96/sdl_norle");
BENCHMARK_CAPTURE(CopyMemcpy, DrawKeyed96 / memcpy, kSpriteSize, kSpriteSize, kSprites)
    ->Name("DrawKeyed96/memcpy");
BENCHMARK_CAPTURE(SpriteVo, DrawKeyedChecker96 / vo, Shape::kChecker)
    ->Name("DrawKeyedChecker96/vo");
BENCHMARK_CAPTURE(SpriteSdl, DrawKeyedChecker96 / sdl, Shape::kChecker, true)
    ->Name("DrawKeyedChecker96/sdl");
BENCHMARK_CAPTURE(SpriteSdl, DrawKeyedChecker96 / sdl_norle, Shape::kChecker, false)
    ->Name("DrawKeyedChecker96/sdl_norle");
// The same work as DrawKeyed96/memcpy, since a plain copy ignores the pattern; it gives this group
// its own yardstick.
BENCHMARK_CAPTURE(CopyMemcpy, DrawKeyedChecker96 / memcpy, kSpriteSize, kSpriteSize, kSprites)
    ->Name("DrawKeyedChecker96/memcpy");
BENCHMARK_CAPTURE(BackgroundVo, DrawKeyedBackground / vo, true)->Name("DrawKeyedBackground/vo");
BENCHMARK_CAPTURE(BackgroundSdl, DrawKeyedBackground / sdl, true, true)
    ->Name("DrawKeyedBackground/sdl");
BENCHMARK_CAPTURE(BackgroundSdl, DrawKeyedBackground / sdl_norle, true, false)
    ->Name("DrawKeyedBackground/sdl_norle");
BENCHMARK_CAPTURE(CopyMemcpy, DrawKeyedBackground / memcpy, 768, 576, 1)
    ->Name("DrawKeyedBackground/memcpy");
BENCHMARK_CAPTURE(BackgroundVo, DrawOpaque800 / vo, false)->Name("DrawOpaque800/vo");
// RLE is off here, as the picture has no key.
BENCHMARK_CAPTURE(BackgroundSdl, DrawOpaque800 / sdl, false, false)->Name("DrawOpaque800/sdl");
BENCHMARK_CAPTURE(CopyMemcpy, DrawOpaque800 / memcpy, 800, 600, 1)->Name("DrawOpaque800/memcpy");
BENCHMARK(ClearVo)->Name("Clear/vo");
BENCHMARK(ClearSdl)->Name("Clear/sdl");
// The plain-memory row of the Clear group; the work is a memset.
BENCHMARK(ClearMemset)->Name("Clear/memcpy");
BENCHMARK(PresentVo)->Name("Present/vo");
BENCHMARK(PresentWholeVo)->Name("PresentWhole/vo");
BENCHMARK(PresentConvert)->Name("Present/convert");
BENCHMARK(PresentSdl)->Name("Present/sdl");
// Copies one 16-bit frame, 800 * 600 * 2 = 960000 bytes, without widening it.
BENCHMARK_CAPTURE(CopyMemcpy, Present / memcpy, 800, 600, 1)->Name("Present/memcpy");
BENCHMARK(LoadVo)->Name("LoadBmp2784/vo")->Unit(benchmark::kMillisecond);
BENCHMARK(LoadSdl)->Name("LoadBmp2784/sdl")->Unit(benchmark::kMillisecond);
