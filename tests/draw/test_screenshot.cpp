// The screenshot writer: the header layout, row padding, both depths, a
// round trip through the picture loader, and the failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "draw/screenshot.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "system/services.h"

namespace {

// Reopens the display at a given depth and size. The window is made once and keeps its size; just
// the display is released and set up again.
void UseDisplay(int depth, int width, int height) {
    static bool window =
        platform::HasMainWindow() || platform::CreateMainWindow("screenshot", 800, 600);
    ASSERT_TRUE(window);
    setenv("VO_DISPLAY_DEPTH", depth == 32 ? "32" : "16", 1);
    voDraw::Release();
    ASSERT_EQ(voDraw::Screen(width, height, 1), 1);
}

// Reads a file from the module folder, where SaveScreenshot puts relative names. A missing file
// gives an empty vector, which the failure test uses to show that nothing was written.
std::vector<uint8_t> ReadAll(const std::string& name) {
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen((std::string(voSystem::ModuleFolder(0)) + name).c_str(), "rb");
    if (!f) return bytes;
    // An int, since a char could not tell a 0xFF byte, common in these pictures, from EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return bytes;
}

void Remove(const std::string& name) {
    std::remove((std::string(voSystem::ModuleFolder(0)) + name).c_str());
}

// Reads a little-endian number from its highest byte down. The bytes 64 09 (hex) give 9 first,
// then 9 × 256 + 100 = 2404.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

// A picture with every channel varying: red by x, green by y, blue by both.
void PaintPattern() {
    platform::Surface* s = voDraw::backSurface;
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x)
            platform::WritePixel(s, x, y,
                                 platform::MapRgb({s->bitsPerPixel, s->maskR, s->maskG, s->maskB},
                                                  x & 255, y & 255, (x + 3 * y) & 255));
}

class Screenshot : public ::testing::TestWithParam<int> {
protected:
    // The tests change both depth and width, so the usual display is restored for whatever runs
    // next.
    void TearDown() override { UseDisplay(16, 800, 600); }
};

TEST_P(Screenshot, HeaderAndRowsForWidths800And801) {
    struct Case {
        int width;
        // Three bytes per pixel, rounded up to a multiple of four: 801 × 3 = 2403 becomes 2404,
        // while 2400 needs no padding.
        uint32_t rowSize;
    } cases[] = {{800, 2400}, {801, 2404}};
    for (const Case& c : cases) {
        UseDisplay(GetParam(), c.width, 600);
        PaintPattern();
        std::string name = "shot_rows" + std::to_string(GetParam()) + ".bmp";
        ASSERT_EQ(voDraw::SaveScreenshot(name.c_str(), c.width, 600), 1);
        std::vector<uint8_t> b = ReadAll(name);
        Remove(name);
        // An assertion, because the reads below index into the file without checking its length.
        // The pixels start at 58: a 14-byte file header, a 40-byte info header and four zero
        // bytes.
        ASSERT_EQ(b.size(), 58 + c.rowSize * 600) << c.width;
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        struct Field {
            size_t at;
            int size;
            uint32_t value;
        } fields[] = {{2, 4, 58 + c.rowSize * 600},
                      {6, 2, 0},
                      {8, 2, 0},
                      {10, 4, 58},
                      {14, 4, 40},
                      {18, 4, uint32_t(c.width)},
                      {22, 4, 600},
                      {26, 2, 1},
                      {28, 2, 24},
                      {30, 4, 0},
                      {34, 4, c.rowSize * 600},
                      {38, 4, 2834},
                      {42, 4, 2834},
                      {46, 4, 0},
                      {50, 4, 0},
                      {54, 4, 0}};
        for (const Field& f : fields) EXPECT_EQ(Le(b, f.at, f.size), f.value) << f.at;
        if (c.width == 800) {
            EXPECT_EQ(b.size(), 1440058u);
        }
        // Bottom row first; blue, green, red; zero padding.
        int scale = GetParam() == 16 ? 0xF8 : 0xFF;
        for (int row = 0; row < 600; ++row) {
            // The first row in the file is y = 599. There green is 599 & 255 = 87, stored as 80 at
            // 16 bits, and blue is 1797 & 255 = 5, stored as 0.
            int y = 599 - row;
            size_t at = 58 + row * size_t{c.rowSize};
            ASSERT_EQ(b[at + 2], 0) << row;  // red of x = 0
            // Green is cut to five bits at 16-bit depth as well, although the display holds six.
            ASSERT_EQ(b[at + 1], (y & 255) & (GetParam() == 16 ? 0xF8 : 0xFF)) << row;
            ASSERT_EQ(b[at + 0], ((3 * y) & 255) & scale) << row;
            // Runs once per row at width 801, for byte 2403, and not at all at 800.
            for (size_t pad = c.width * 3; pad < c.rowSize; ++pad) ASSERT_EQ(b[at + pad], 0);
        }
    }
}

TEST_P(Screenshot, RoundTripThroughThePictureLoader) {
    UseDisplay(GetParam(), 800, 600);
    PaintPattern();
    std::string name = "shot_round" + std::to_string(GetParam()) + ".bmp";
    // Smaller than the back buffer, so the file holds its top-left part.
    ASSERT_EQ(voDraw::SaveScreenshot(name.c_str(), 320, 200), 1);
    int id = voDraw::LoadObject(name.c_str(), 2);
    // Removed before the assertions, so a failed test leaves no file behind.
    Remove(name);
    ASSERT_NE(id, 0);
    platform::Surface* loaded = voDraw::ObjectSurface(id);
    ASSERT_EQ(loaded->width, 320);
    ASSERT_EQ(loaded->height, 200);
    // At 16 bits the file holds green in 5 bits: its lowest bit is lost.
    uint32_t keep = GetParam() == 16 ? ~0x20u : ~0u;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(platform::ReadPixel(loaded, x, y),
                      platform::ReadPixel(voDraw::backSurface, x, y) & keep)
                << x << "," << y;
    voDraw::ReleaseObject(id);
}

INSTANTIATE_TEST_SUITE_P(Depths, Screenshot, ::testing::Values(16, 32));

TEST(ScreenshotFailures, NothingWrittenIsNotASuccess) {
    UseDisplay(16, 800, 600);
    EXPECT_EQ(voDraw::SaveScreenshot("no_such_folder\\shot.bmp", 800, 600), 0);
    EXPECT_EQ(voDraw::SaveScreenshot("shot_big.bmp", 801, 600), 0);  // past the back buffer
    EXPECT_EQ(voDraw::SaveScreenshot("shot_none.bmp", 0, 600), 0);
    // A refused size must not leave an empty or partial file either.
    EXPECT_TRUE(ReadAll("shot_big.bmp").empty());
    // With the display released there is no back buffer to read, and the call has to return 0.
    voDraw::Release();
    EXPECT_EQ(voDraw::SaveScreenshot("shot_none.bmp", 800, 600), 0);
    // Sets the display up again for the tests that follow.
    UseDisplay(16, 800, 600);
}

}  // namespace
