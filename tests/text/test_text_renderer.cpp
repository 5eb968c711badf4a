// The glyph-by-glyph renderer: line breaking, hanging marks, effects, the
// colour floor, the reveal, and the 2:1 smoothing arithmetic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/frame_clock.h"
#include "text/display_fixture.h"
#include "text/fonts.h"
#include "text/text_renderer.h"

namespace {

constexpr char kA[] = "\x82\xa0";       // あ, 12 pixels wide at height 12
constexpr char kPeriod[] = "\x81\x42";  // 。

std::string Repeat(const char* s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class Renderer : public ::testing::Test {
protected:
    void SetUp() override {
        BringUpDisplay();
        ASSERT_NE(voDraw::backSurface, nullptr);
        EnumerateFonts();
        voDraw::Clear();
        voDraw::ClearObject(voDraw::fontObject);
    }
    void TearDown() override {
        EndFont();
        EndBufferFont();
    }
    // A hard-edged render of `text` in 12-pixel Gothic, white on navy.
    void Layer(int x, int y, int right, int bottom, const std::string& text, int flags = 0) {
        SetFont(1, 12, 0, 0, 0, 0);
        SetTextColors(0xFFFFFF, 0x800000, 1);
        DrawTextLayer(x, y, right, bottom, text.c_str(), flags);
        EndFont();
    }
    static GlyphRect Entry(int i) { return glyphRects[i]; }
};

void ExpectRect(const GlyphRect& r, int left, int top, int right, int bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

TEST_F(Renderer, AFullStopHangsPastTheEdgeWithoutAnEntry) {
    // Three glyphs fill the 36-pixel line; the "。" hangs, the next glyph wraps.
    Layer(100, 50, 136, 300, Repeat(kA, 3) + kPeriod + kA);
    ASSERT_EQ(glyphCount, 5);
    ExpectRect(Entry(3), 124, 50, 136, 62);
    ExpectRect(Entry(4), 100, 62, 112, 74);
    // The hanging mark is drawn past the right edge and shown.
    int inked = 0;
    for (int y = 50; y < 62; ++y)
        for (int x = 136; x < 148; ++x) inked += BackPixel(x, y) != 0;
    EXPECT_GT(inked, 0);
    EXPECT_GE(Entry(0).right, 148);
}

TEST_F(Renderer, ATwoByteGlyphMovesWholeToTheNextLine) {
    Layer(0, 0, 12, 300, std::string("A") + kA + "B");
    ASSERT_EQ(glyphCount, 4);
    ExpectRect(Entry(1), 0, 0, 6, 12);
    ExpectRect(Entry(2), 0, 12, 12, 24);
    ExpectRect(Entry(3), 0, 24, 6, 36);
}

TEST_F(Renderer, NewlinesBreakLinesAndGetNoEntry) {
    Layer(10, 10, 400, 300, "A\n\nB");
    ASSERT_EQ(glyphCount, 3);
    ExpectRect(Entry(1), 10, 10, 16, 22);
    ExpectRect(Entry(2), 10, 34, 16, 46);  // an empty line between them
}

TEST_F(Renderer, ALeadByteWithoutATrailIsAnEmptyGlyph) {
    Layer(0, 0, 400, 300, "A\x81\nB\x81");
    ASSERT_EQ(glyphCount, 5);
    ExpectRect(Entry(1), 0, 0, 6, 12);
    ExpectRect(Entry(2), 6, 0, 6, 0);  // the newline after it still breaks the line
    ExpectRect(Entry(3), 0, 12, 6, 24);
    ExpectRect(Entry(4), 6, 12, 6, 12);  // nothing is read past the end
}

TEST_F(Renderer, SpacingAndShadowFlagsGrowLinesAndGlyphs) {
    Layer(0, 0, 12, 300, "ABC", 0x0104);
    ASSERT_EQ(glyphCount, 4);
    ExpectRect(Entry(1), 0, 0, 7, 13);
    ExpectRect(Entry(2), 0, 16, 7, 29);  // 12 + 4 per line
    ExpectRect(Entry(3), 0, 32, 7, 45);
    // The shadow is in the background colour, one pixel down and right.
    std::set<uint32_t> values;
    DrawnBox(&values);
    EXPECT_EQ(values, (std::set<uint32_t>{PixelOf(0xFFFFFF), PixelOf(0x800000)}));
}

TEST_F(Renderer, LayoutStopsAtTheBottom) {
    Layer(0, 0, 12, 24, "ABCDEF");
    EXPECT_EQ(glyphCount, 3);  // the second line would reach the bottom
}

TEST_F(Renderer, AGlyphWiderThanTheBoxGetsItsOwnLine) {
    Layer(0, 0, 5, 300, std::string(kA) + kA);
    ASSERT_EQ(glyphCount, 3);
    ExpectRect(Entry(1), 0, 0, 12, 12);
    ExpectRect(Entry(2), 0, 12, 12, 24);
}

TEST_F(Renderer, TheColourFloorKeepsTextOffTheKey) {
    struct Case {
        uint32_t color;
        uint32_t after;
    } cases[] = {
        {0x000008, 0x101010}, {0x000010, 0x000010}, {0x0F0F0F, 0x101010}, {0x100000, 0x100000}};
    for (const Case& c : cases) {
        SetFont(1, 12, 0, 0, 0, 0);
        SetTextColors(c.color, c.color, 1);
        DrawTextLayer(0, 0, 100, 100, "A", 0);
        EndFont();
        EXPECT_EQ(currentTextColor, c.after) << std::hex << c.color;
        EXPECT_EQ(currentBackColor, c.after) << std::hex << c.color;
    }
}

TEST_F(Renderer, ManyGlyphsStopAtTheListsCapacity) {
    Layer(0, 0, 800, 600, std::string(1500, 'i'));
    EXPECT_EQ(glyphCount, kGlyphCapacity + 1);
    EXPECT_GT(Entry(0).bottom, 100);  // glyphs past the list are still laid out
}

TEST_F(Renderer, RevealShowsOneGlyphPerDelay) {
    SetFont(1, 12, 0, 0, 0, 0);
    SetTextColors(0xFFFFFF, 0, 1);
    PrepareText(0, 0, 400, 100, "ABC", 0);
    EndFont();
    EXPECT_EQ(DrawnBox().right, -1);  // prepared, not shown
    voSystem::frameTime = 0.1f;
    // Index goes up every third call (0.3 s >= 0.25 s); glyph n shows from
    // index n + 1; one delay after the last glyph the whole text is drawn.
    std::vector<int> shownRight;
    std::vector<int> results;
    for (int call = 0; call < 18; ++call) {
        voDraw::Clear();
        results.push_back(RevealText(0.25f));
        shownRight.push_back(DrawnBox().right);
    }
    for (int call = 0; call < 18; ++call) {
        int index = call / 3;  // revealIndex during the call
        int glyphs = std::max(0, std::min(index - 1, 3));
        int right = glyphs == 0 ? -1 : glyphs * 6;
        if (call >= 15) right = 18;
        EXPECT_EQ(results[call], call >= 15 ? 1 : 0) << call;
        EXPECT_LE(shownRight[call], right) << call;
        EXPECT_GT(shownRight[call], right - 6) << call;
    }
    EXPECT_EQ(RevealText(0), 1);
}

TEST_F(Renderer, SmoothTextLongerThanTheBufferContinuesOnTheSameLine) {
    SetBufferFont(1, 12);  // 24-pixel glyphs in the buffer, 12 on screen
    SetTextColors(0xFFFFFF, 0x800000, 1);
    DrawSmoothText(0, 100, 800, 600, Repeat(kA, 40).c_str(), 0);
    EndBufferFont();
    ASSERT_EQ(glyphCount, 41);
    for (int i = 1; i <= 40; ++i) ExpectRect(Entry(i), (i - 1) * 12, 100, i * 12, 112);
    voDraw::Rect box = DrawnBox();
    EXPECT_GE(box.top, 100);
    EXPECT_LE(box.bottom, 112);
    EXPECT_GT(box.right, 470);  // ink past the first strip's 400 pixels
}

TEST(ReduceStrip, SixteenBitArithmetic) {
    voDraw::pixelFormat.shift5R = 11;
    voDraw::pixelFormat.shift5G = 6;
    voDraw::pixelFormat.shift5B = 0;
    struct Case {
        int textPixels;  // how many of the 3 x 3 source pixels are text of red 31
        int backRed;     // the back buffer's red under the output pixel
        int red;         // the composed red
    } cases[] = {
        {9, 0, 31},   // (9 x 31 + 31) / 8 = 38, limited to 31
        {1, 0, 7},    // (31 + 31) / 8
        {4, 0, 19},   // (4 x 31 + 31) / 8
        {1, 31, 31},  // (31 + 31 + 7 x 31) / 8 = 34, limited
        {2, 8, 17},   // (62 + 31 + 6 x 8) / 8
        {8, 31, 31},  // 8 or 9 text pixels: the back buffer does not count
        {0, 31, -1},  // no text: the layer keeps its 0
    };
    for (const Case& c : cases) {
        // Output (1, 1) of a 4 x 4 source rectangle: its centre (2, 2) has
        // all 8 neighbours inside.
        uint16_t source[4][4] = {};
        for (int i = 0; i < c.textPixels; ++i) source[1 + i / 3][1 + i % 3] = 31 << 11;
        uint16_t layer[2][2] = {};
        uint16_t back[2][2] = {};
        back[1][1] = static_cast<uint16_t>(c.backRed << 11);
        ReduceStripPixels(16, {reinterpret_cast<uint8_t*>(source), sizeof source[0]},
                          {reinterpret_cast<uint8_t*>(layer), sizeof layer[0]},
                          {reinterpret_cast<uint8_t*>(back), sizeof back[0]}, 0, 0, 0, 0, 4, 4, 2,
                          2);
        // Green and blue hold no text, but the added full scale gives 31 / 8.
        int expected = c.red < 0 ? 0 : c.red << 11 | 3 << 6 | 3;
        EXPECT_EQ(layer[1][1], expected) << c.textPixels << " " << c.backRed;
    }
}

TEST(ReduceStrip, EightBitChannelsAndNeighboursOutsideTheRectangle) {
    voDraw::pixelFormat.shiftR = 16;
    voDraw::pixelFormat.shiftG = 8;
    voDraw::pixelFormat.shiftB = 0;
    // Top-left output pixel of a rectangle at (0, 0): only 4 neighbours count.
    uint32_t source[2][2] = {{0xFF0000, 0xFF0000}, {0xFF0000, 0x0000FF}};
    uint32_t layer[1] = {0};
    uint32_t back[1] = {0x00FF00};
    ReduceStripPixels(32, {reinterpret_cast<uint8_t*>(source), 8},
                      {reinterpret_cast<uint8_t*>(layer), 4}, {reinterpret_cast<uint8_t*>(back), 4},
                      0, 0, 0, 0, 2, 2, 1, 1);
    // red (3 x 255 + 255) / 8, green (255 + 4 x 255) / 8, blue (255 + 255) / 8
    EXPECT_EQ(layer[0], (127u << 16) | (159u << 8) | 63u);

    uint8_t source3[2][6] = {{0, 0, 200, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
    uint8_t layer3[3] = {};
    uint8_t back3[3] = {8, 16, 24};
    ReduceStripPixels(24, {&source3[0][0], 6}, {layer3, 3}, {back3, 3}, 0, 0, 0, 0, 2, 2, 1, 1);
    EXPECT_EQ(layer3[0], (255 + 7 * 8) / 8);
    EXPECT_EQ(layer3[1], (255 + 7 * 16) / 8);
    EXPECT_EQ(layer3[2], (200 + 255 + 7 * 24) / 8);
}

}  // namespace

namespace {

// The box of the text layer's pixels that are not 0.
voDraw::Rect LayerInk() {
    const platform::Surface* s = voDraw::ObjectSurface(voDraw::fontObject);
    voDraw::Rect box{1 << 20, 1 << 20, -1, -1};
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x)
            if (platform::ReadPixel(s, x, y) != 0) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

TEST_F(Renderer, SmoothStripsStayInsideTheClipWindowAndTheBox) {
    struct Case {
        voDraw::Rect clip;
        int bottom;
        voDraw::Rect inside;  // where the layer's ink may be
    } cases[] = {
        {{50, 0, 120, 600}, 600, {50, 100, 120, 112}},
        {{0, 105, 800, 600}, 600, {0, 105, 240, 112}},
        {{0, 0, 800, 600}, 106, {0, 100, 240, 106}},
    };
    for (const Case& c : cases) {
        voDraw::SetClipWindow(c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        SetBufferFont(1, 12);
        SetTextColors(0xFFFFFF, 0, 1);
        DrawSmoothText(0, 100, 800, c.bottom, Repeat(kA, 20).c_str(), 0);
        EndBufferFont();
        voDraw::Rect ink = LayerInk();
        EXPECT_GE(ink.left, c.inside.left);
        EXPECT_GE(ink.top, c.inside.top);
        EXPECT_LE(ink.right, c.inside.right);
        EXPECT_LE(ink.bottom, c.inside.bottom);
        EXPECT_GT(ink.right, ink.left);  // something was drawn
    }
    voDraw::SetClipWindow(0, 0, 800, 600);
    EXPECT_EQ(Entry(0).bottom, 106);  // the last strip was cut at the box's bottom
}

}  // namespace
