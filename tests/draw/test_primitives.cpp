// Pixels, lines, rectangles, polygons, curves and the frame-rate overlay on
// the back buffer, at both display depths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "draw/blitters.h"
#include "draw/draw.h"
#include "draw/primitives.h"
#include "platform/clock.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "system/frame_clock.h"
#include "text/fonts.h"

namespace {

// Runs before every test here that draws. The static initialiser takes over a main window that
// already exists or creates one, and later calls reuse the result. A failed ASSERT leaves just
// this helper; when SetUp called it, gtest then skips the test body.
void UseDisplay(int depth) {
    static bool window =
        platform::HasMainWindow() || platform::CreateMainWindow("primitives", 800, 600);
    ASSERT_TRUE(window);
    // The depth goes in through the environment, so it is set before Screen builds the display
    // again. Anything other than 32 means 16.
    setenv("VO_DISPLAY_DEPTH", depth == 32 ? "32" : "16", 1);
    voDraw::Release();
    ASSERT_EQ(voDraw::Screen(800, 600, 1), 1);
    voDraw::Clear();
}

uint32_t At(int x, int y) {
    return platform::ReadPixel(voDraw::backSurface, x, y);
}

// Colours in these tests hold red in the low byte, as 0xBBGGRR, while the buffer holds pixels in
// its own layout. Mapping through the surface's masks lets one expectation serve both depths:
// 0x0000FF becomes 0xF800 in 5-6-5.
uint32_t PixelOf(uint32_t color) {
    const platform::Surface* s = voDraw::backSurface;
    return platform::MapRgb({s->bitsPerPixel, s->maskR, s->maskG, s->maskB}, color & 0xFF,
                            (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

class Primitives : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { UseDisplay(GetParam()); }
    // The environment variable and the display outlive a test, so a 32-bit run must not leave its
    // depth to the next one.
    void TearDown() override { UseDisplay(16); }
};

TEST_P(Primitives, PixelsRoundTripAtTheDisplaysPrecision) {
    bool wide = GetParam() == 32;
    struct Case {
        uint32_t color;
        // At 16 bits the low bits of a channel are dropped and come back as zero, giving 248
        // rather than 255 for full red. For 0x123456, red 0x56 becomes 0x50, green 0x34 keeps its
        // six bits and blue 0x12 becomes 0x10.
        int red16, green16, blue16;
    } cases[] = {
        {0x0000FF, 248, 0, 0},
        {0x123456, 0x50, 0x34, 0x10},
        {0xFFFFFF, 248, 252, 248},
    };
    for (const Case& c : cases) {
        voDraw::PutPixel(7, 9, c.color);
        int r = -1, g = -1, b = -1;
        voDraw::GetPixelColor(7, 9, &r, &g, &b);
        EXPECT_EQ(r, wide ? int(c.color & 0xFF) : c.red16) << std::hex << c.color;
        EXPECT_EQ(g, wide ? int((c.color >> 8) & 0xFF) : c.green16) << std::hex << c.color;
        EXPECT_EQ(b, wide ? int(c.color >> 16) : c.blue16) << std::hex << c.color;
    }
    // Outside the buffer: nothing written, white read.
    voDraw::Clear();
    voDraw::PutPixel(800, 0, 0x0000FF);
    voDraw::PutPixel(-1, 5, 0x0000FF);
    int r = 0, g = 0, b = 0;
    voDraw::GetPixelColor(0, 600, &r, &g, &b);
    // The variables start at 0, so this also proves they were written. White inside a 16-bit
    // buffer would add up to 748, not 765.
    EXPECT_EQ(r + g + b, 3 * 255);
    // In a buffer without row padding, x = 800 in row 0 would land on (0, 1) and x = -1 in row 5
    // on (799, 4), so both edge columns are searched.
    for (int y = 0; y < 600; ++y) ASSERT_EQ(At(799, y) | At(0, y), 0u);
}

TEST_P(Primitives, LinesRectanglesAndCurves) {
    voDraw::DrawLine(10, 10, 20, 10, 0xFFFFFF, 1);
    EXPECT_EQ(At(10, 10), PixelOf(0xFFFFFF));
    EXPECT_EQ(At(19, 10), PixelOf(0xFFFFFF));
    EXPECT_EQ(At(20, 10), 0u);  // the end point is left out

    voDraw::DrawLine(10, 40, 60, 40, 0x00FF00, 5);  // a wide pen is as wide as asked
    EXPECT_EQ(At(30, 38), PixelOf(0x00FF00));
    EXPECT_EQ(At(30, 42), PixelOf(0x00FF00));
    EXPECT_EQ(At(30, 44), 0u);

    // Fill colour comes before outline colour. Right and bottom are exclusive, which puts the far
    // outline corner at (109, 105).
    voDraw::DrawRect(100, 100, 110, 106, 0x0000FF, 0xFF0000, 1);
    EXPECT_EQ(At(100, 100), PixelOf(0xFF0000));
    EXPECT_EQ(At(109, 105), PixelOf(0xFF0000));
    EXPECT_EQ(At(105, 103), PixelOf(0x0000FF));
    EXPECT_EQ(At(110, 103), 0u);
    EXPECT_EQ(At(105, 106), 0u);

    const voDraw::Point curve[] = {{200, 300}, {220, 200}, {280, 200}, {300, 300},
                                   {320, 400}, {380, 400}, {400, 300}};
    // Seven points make two cubic pieces that share (300, 300), the first bulging up and the
    // second down.
    voDraw::DrawBezier(curve, 7, 0xFFFFFF, 1);
    EXPECT_EQ(At(200, 300), PixelOf(0xFFFFFF));
    // The extremes start crossed, so an empty scan fails both checks. Scanning from x = 190 leaves
    // out the shapes drawn earlier in this test.
    int highest = 600, lowest = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 190; x < 410; ++x)
            if (At(x, y) != 0) highest = std::min(highest, y), lowest = std::max(lowest, y);
    EXPECT_NEAR(highest, 225, 2);  // three quarters of the way to the control points
    EXPECT_NEAR(lowest, 375, 2);
}

TEST_P(Primitives, PolygonFillStyles) {
    const voDraw::Point square[] = {{100, 100}, {132, 100}, {132, 132}, {100, 132}};
    struct Case {
        int style;
        bool hatched;
        bool gapsFilled;
    } cases[] = {{0, false, false}, {1, true, true}, {2, true, false}, {7, true, true}};
    for (const Case& c : cases) {
        // Fill takes a raw pixel, DrawPolygon a colour. The grey differs from both polygon
        // colours, so untouched pixels can be counted, and it wipes the previous style's square.
        voDraw::Fill(voDraw::backSurface, {0, 0, 800, 600}, PixelOf(0x404040));  // underneath
        voDraw::DrawPolygon(square, 4, 0xFFFFFF, 0x0000FF, 1, c.style);
        EXPECT_EQ(At(100, 116), PixelOf(0xFFFFFF)) << c.style;  // the outline
        int lines = 0, gaps = 0, under = 0;
        for (int y = 101; y < 131; ++y)
            for (int x = 101; x < 131; ++x) {
                uint32_t p = At(x, y);
                lines += p == PixelOf(0xFFFFFF);
                gaps += p == PixelOf(0x0000FF);
                under += p == PixelOf(0x404040);
            }
        EXPECT_EQ(lines > 0, c.hatched) << c.style;
        EXPECT_EQ(gaps > 0, c.gapsFilled) << c.style;
        EXPECT_EQ(under > 0, !c.gapsFilled) << c.style;
        // The three counts must add up to the 900 inner pixels, so no fourth colour may appear.
        EXPECT_EQ(lines + gaps + under, 30 * 30) << c.style;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, Primitives, ::testing::Values(16, 32));

uint32_t fakeNow = 0;

std::vector<uint32_t> Snapshot(int width, int height) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(At(x, y));
    return pixels;
}

// The overlay as it should read: the same text in the debug style.
std::vector<uint32_t> Expected(const char* text) {
    // Both sides of the comparisons below draw on the same back buffer. Since each clears first
    // and returns a copy, the order in which they are evaluated does not matter.
    voDraw::Clear();
    DebugText(0, 0, text);
    return Snapshot(400, 12);
}

TEST(FrameRate, CountsTwoSecondsOfFramesAndStopsAt999) {
    UseDisplay(16);
    // Time moves just when a test sets fakeNow. The source is static because its address is handed
    // over.
    static const platform::ClockSource clock{[] { return fakeNow; }, [](uint32_t) {}};
    platform::SetClockSource(&clock);
    fakeNow = voSystem::startTime;
    auto frame = [](uint32_t at) {
        fakeNow = at;
        voDraw::Clear();
        voDraw::DrawFrameRate();
        return Snapshot(400, 12);
    };
    uint32_t t0 = voSystem::startTime;
    // The first call samples nothing.
    EXPECT_EQ(frame(t0), Expected("0.0 fps ( max 0.0 / min 999.9 )"));
    // Frames 16 or 17 ms apart, the last at 1983 ms. With the one at 2000 that makes 120 in two
    // seconds, hence 60.0.
    for (uint32_t k = 1; k < 120; ++k) frame(t0 + k * 50 / 3);
    EXPECT_EQ(frame(t0 + 2000), Expected("60.0 fps ( max 60.0 / min 60.0 )"));
    // 1200 frames within two seconds: the counter stops at 999.
    for (uint32_t k = 1; k < 1200; ++k) frame(t0 + 2000 + k * 1999 / 1200);
    // 999 frames over two seconds give 499.5, where all 1200 would give 600.0. The minimum stays
    // from the first period.
    EXPECT_EQ(frame(t0 + 4000), Expected("499.5 fps ( max 499.5 / min 60.0 )"));
    platform::SetClockSource(nullptr);
}

}  // namespace
