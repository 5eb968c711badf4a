// The window's presentation: the 5-6-5 widening gives each channel scaled to
// 0-255, and what PresentPixels shows is that picture, exact, in both depths.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/sdl_internal.h"
#include "platform/window.h"

namespace {

// Pairs a 5-6-5 pixel with its widened value. Half red, 0x8000, has level 16: 16 × 255 / 31 =
// 131.6, rounded to 132 or 0x84.
struct Case {
    uint16_t pixel;
    uint32_t wide;  // X8R8G8B8, the top byte ignored
};

// Black, white, the pure channels at full and half, and a ramp of grey.
constexpr Case kCases[] = {
    {0x0000, 0x000000}, {0xFFFF, 0xFFFFFF}, {0xF800, 0xFF0000}, {0x07E0, 0x00FF00},
    {0x001F, 0x0000FF}, {0x8000, 0x840000}, {0x0400, 0x008200}, {0x0010, 0x000084},
    {0x0841, 0x080808}, {0x1082, 0x101010}, {0x2104, 0x212021}, {0x4208, 0x424142},
    {0x8410, 0x848284}, {0xC618, 0xC5C2C5}, {0xE71C, 0xE6E3E6}, {0xF79E, 0xF7F3F7},
    {0x18E3, 0x191C19}, {0x39E7, 0x3A3D3A}, {0x07FF, 0x00FFFF}, {0xFFE0, 0xFFFF00},
};

TEST(Widening, GivesEachChannelScaledAndRounded) {
    constexpr int kCount = sizeof kCases / sizeof kCases[0];
    std::vector<uint16_t> from;
    for (const Case& c : kCases) from.push_back(c.pixel);
    // Filled with a pattern so that a pixel left unwritten can't pass for a result. The comparison
    // masks off the top byte.
    std::vector<uint32_t> to(kCount, 0x12345678u);
    platform::WidenRgb565(from.data(), kCount * 2, to.data(), kCount * 4, kCount, 1);
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(to[i] & 0xFFFFFF, kCases[i].wide) << std::hex << kCases[i].pixel;
    }
}

// Through the cache and past it, into aligned and unaligned rows, whole
// blocks of eight and the pixels left over.
TEST(Widening, EveryValueIsTheRoundedScale) {
    using Widener = void (*)(const void*, int, void*, int, int, int);
    const struct {
        const char* name;
        Widener widen;
    } wideners[] = {{"cached", platform::WidenRgb565}, {"streamed", platform::StreamRgb565}};
    std::vector<uint16_t> from(65536);
    for (int p = 0; p < 65536; ++p) from[p] = static_cast<uint16_t>(p);
    for (const auto& w : wideners) {
        for (int shift : {0, 1}) {
            // 256 rows of 256, the target rows padded to check the pitches.
            std::vector<uint32_t> padded(256 * 300 + 1, 0xDEADBEEFu);
            w.widen(from.data(), 512, padded.data() + shift, 1200, 256, 256);
            for (int p = 0; p < 65536; ++p) {
                const uint32_t got = padded[(p / 256) * 300 + p % 256 + shift];
                const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
                const double want[3] = {r * 255.0 / 31, g * 255.0 / 63, b * 255.0 / 31};
                const int have[3] = {int(got >> 16 & 255), int(got >> 8 & 255), int(got & 255)};
                for (int c = 0; c < 3; ++c) {
                    ASSERT_LE(std::abs(have[c] - want[c]), 0.5)
                        << w.name << " " << shift << " " << std::hex << p << " channel " << c;
                }
                ASSERT_EQ(got >> 24, 0xFFu) << w.name;
            }
            EXPECT_EQ(padded[256 + shift], 0xDEADBEEFu) << w.name;  // the padding is left alone
            // A row of 13: one block of eight and five left over.
            std::vector<uint32_t> row(14, 0);
            w.widen(from.data() + 0x1234, 26, row.data() + shift, 52, 13, 1);
            for (int x = 0; x < 13; ++x) {
                uint32_t one = 0;
                platform::WidenRgb565(from.data() + 0x1234 + x, 2, &one, 4, 1, 1);
                ASSERT_EQ(row[x + shift], one) << w.name << " " << x;
            }
        }
    }
}

class Presenting : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(platform::CreateMainWindow("test", 800, 600)); }
    void TearDown() override { platform::DestroyMainWindow(); }

    // The window's pixel at (x, y) as 0xRRGGBB.
    static uint32_t Shown(int x, int y) {
        // Reads back from SDL's window surface and lets SDL_GetRGB sort out its channel order. The
        // x * 4 step needs 32-bit pixels, which the test asserts before calling this.
        SDL_Surface* s = SDL_GetWindowSurface(platform::MainSdlWindow());
        uint32_t pixel = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            y * s->pitch + x * 4);
        uint8_t r, g, b;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        return uint32_t{r} << 16 | uint32_t{g} << 8 | b;
    }
};

TEST_F(Presenting, ShowsTheWholePictureInEitherDepth) {
    SDL_Surface* s = SDL_GetWindowSurface(platform::MainSdlWindow());
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->format->BitsPerPixel, 32);
    EXPECT_EQ(s->w, 800);
    EXPECT_EQ(s->h, 600);
    // Rows padded beyond the width: the padding never shows.
    std::vector<uint16_t> deep(810 * 600, 0xF800);
    deep[0] = 0xFFFF;
    // The last visible pixel, found through the 810-pixel row. If the pitch were taken as 800
    // pixels, this mark would not appear in the bottom right corner.
    deep[599 * 810 + 799] = 0x0841;
    ASSERT_TRUE(platform::PresentPixels(deep.data(), 810 * 2, 16));
    EXPECT_EQ(Shown(0, 0), 0xFFFFFFu);
    EXPECT_EQ(Shown(400, 300), 0xFF0000u);
    EXPECT_EQ(Shown(799, 599), 0x080808u);

    // The second picture must replace the first entirely. Its rows have no padding, so index 799
    // is the end of the top row.
    std::vector<uint32_t> full(800 * 600, 0x123456);
    full[799] = 0xFEDCBA;
    ASSERT_TRUE(platform::PresentPixels(full.data(), 800 * 4, 32));
    EXPECT_EQ(Shown(0, 0), 0x123456u);
    EXPECT_EQ(Shown(799, 0), 0xFEDCBAu);
    EXPECT_EQ(Shown(799, 599), 0x123456u);
}

TEST_F(Presenting, RefusesOtherFormatsAndShortRows) {
    // Big enough for each format and pitch tried below, so a refusal comes from the arguments and
    // not from a lack of data. A 16-bit row needs 1600 bytes, and 799 × 2 falls one pixel short.
    std::vector<uint32_t> pixels(800 * 600);
    EXPECT_FALSE(platform::PresentPixels(pixels.data(), 800 * 3, 24));
    EXPECT_FALSE(platform::PresentPixels(pixels.data(), 799 * 2, 16));
    EXPECT_FALSE(platform::PresentPixels(nullptr, 800 * 2, 16));
    // Without a window even valid arguments are refused. TearDown calls DestroyMainWindow again
    // after this.
    platform::DestroyMainWindow();
    EXPECT_FALSE(platform::PresentPixels(pixels.data(), 800 * 2, 16));
}

// A resized window: the picture scaled with its aspect kept, black bars,
// and window positions mapped back to the picture's pixels.
TEST_F(Presenting, ScalesIntoAResizedWindowWithBars) {
    std::vector<uint16_t> picture(800 * 600, 0x07E0);  // green
    picture[0] = 0xFFFF;                               // white top-left pixel
    picture[599 * 800 + 799] = 0xF800;                 // red bottom-right pixel
    SDL_SetWindowSize(platform::MainSdlWindow(), 1600, 1200);
    ASSERT_TRUE(platform::PresentPixels(picture.data(), 800 * 2, 16));
    SDL_Surface* s = SDL_GetWindowSurface(platform::MainSdlWindow());
    ASSERT_EQ(s->w, 1600);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) EXPECT_EQ(Shown(x, y), 0xFFFFFFu);
    EXPECT_EQ(Shown(2, 0), 0x00FF00u);
    EXPECT_EQ(Shown(1599, 1199), 0xFF0000u);
    EXPECT_EQ(Shown(1598, 1198), 0xFF0000u);

    SDL_SetWindowSize(platform::MainSdlWindow(), 1920, 1080);
    ASSERT_TRUE(platform::PresentPixels(picture.data(), 800 * 2, 16));
    EXPECT_EQ(Shown(0, 540), 0x000000u);
    EXPECT_EQ(Shown(239, 540), 0x000000u);
    EXPECT_EQ(Shown(240, 540), 0x00FF00u);
    EXPECT_EQ(Shown(1679, 540), 0x00FF00u);
    EXPECT_EQ(Shown(1680, 540), 0x000000u);

    struct Point {
        int windowX, windowY, clientX, clientY;
    };
    constexpr Point kPoints[] = {
        {240, 0, 0, 0},     {1679, 1079, 799, 599}, {960, 540, 400, 300}, {100, 500, 0, 278},
        {1900, -5, 799, 0}, {241, 1, 0, 0},         {242, 2, 1, 1},
    };
    for (const Point& p : kPoints) {
        int x = -1, y = -1;
        platform::WindowToClient(p.windowX, p.windowY, &x, &y);
        EXPECT_EQ(x, p.clientX) << p.windowX << "," << p.windowY;
        EXPECT_EQ(y, p.clientY) << p.windowX << "," << p.windowY;
    }
}

TEST_F(Presenting, AtOneTimesPositionsAreTheWindowsOwn) {
    for (auto [x, y] : {std::pair{0, 0}, {799, 599}, {123, 456}}) {
        int cx = -1, cy = -1;
        platform::WindowToClient(x, y, &cx, &cy);
        EXPECT_EQ(cx, x);
        EXPECT_EQ(cy, y);
    }
}

// The pause picture is drawn at presentation: the window dims, the kept
// picture (what screenshots save) does not.
TEST_F(Presenting, PauseDimsTheWindowOnly) {
    std::vector<uint32_t> picture(800 * 600, 0x806040);
    ASSERT_TRUE(platform::PresentPixels(picture.data(), 800 * 4, 32));
    platform::SetPauseShown(true);
    EXPECT_EQ(Shown(5, 5), 0x403020u);
    int white = 0;  // "PAUSE" in white across the middle
    for (int y = 250; y < 350; ++y) {
        for (int x = 200; x < 600; ++x) white += Shown(x, y) == 0xFFFFFFu;
    }
    EXPECT_GT(white, 2000);
    const uint32_t* kept = nullptr;
    int w = 0, h = 0;
    ASSERT_TRUE(platform::LastPicture(&kept, &w, &h));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(kept[5 * 800 + 5] & 0xFFFFFF, 0x806040u);
    platform::SetPauseShown(false);
    EXPECT_EQ(Shown(5, 5), 0x806040u);
}

// At 1 x the kept picture is read back from the window only when asked for:
// every 5-6-5 value must come back as it was given, after a whole picture
// and after changed areas, and the pause must dim that picture.
TEST_F(Presenting, TheKeptPictureIsEveryPixelAsGiven) {
    std::vector<uint16_t> picture(800 * 600);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint16_t>(i * 40503u >> 3);
    ASSERT_TRUE(platform::PresentPixels(picture.data(), 800 * 2, 16));
    const platform::PictureArea area{96, 32, 64, 48};
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) picture[y * 800 + x] ^= 0xFFFF;
    }
    ASSERT_TRUE(platform::PresentChangedPixels(picture.data(), 800 * 2, 16, &area, 1));
    for (bool paused : {false, true}) {
        platform::SetPauseShown(paused);
        const uint32_t* kept = nullptr;
        int w = 0, h = 0;
        ASSERT_TRUE(platform::LastPicture(&kept, &w, &h));
        std::vector<uint32_t> wide(800 * 600);
        platform::WidenRgb565(picture.data(), 800 * 2, wide.data(), 800 * 4, 800, 600);
        int wrong = 0;
        for (size_t i = 0; i < wide.size(); ++i)
            wrong += (kept[i] & 0xFFFFFF) != (wide[i] & 0xFFFFFF);
        EXPECT_EQ(wrong, 0) << (paused ? "paused" : "running");
    }
    platform::SetPauseShown(false);
}

}  // namespace
