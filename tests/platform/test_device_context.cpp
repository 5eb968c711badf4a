// The device context on software surfaces: exact colours, cell placement,
// extents, boxed text, rotation, and the shapes' pixel rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "draw/blitters.h"
#include "platform/device_context.h"
#include "platform/surface.h"

using namespace platform;

namespace {

// Draws text and shapes on small in-memory surfaces and reads the pixels back. Each drawing test
// makes a Canvas, sets font, colours and background mode on its context, draws, then checks single
// pixels or the box around whatever is not 0. That box works because an untouched pixel reads 0,
// so a test that draws several times on one canvas must clear it in between. The font enumeration
// test needs no surface.
constexpr PixelFormat k565{16, 0xF800, 0x07E0, 0x001F};
constexpr PixelFormat k8888{32, 0xFF0000, 0x00FF00, 0x0000FF};
constexpr char kGothic[] = "\x95\x57\x8f\x80\x83\x53\x83\x56\x83\x62\x83\x4e";  // 標準ゴシック
constexpr uint32_t kWhite = 0xFFFFFF;
// Context colours hold red in the low byte and blue in the third, so this is a half-bright blue.
constexpr uint32_t kNavy = 0x800000;

// Owns its surface, context and font, and frees them when the test's scope ends. The font stays
// null until UseFont is called, so shape tests go without one.
struct Canvas {
    Surface* surface;
    DeviceContext* dc;
    Font* font = nullptr;
    Canvas(const PixelFormat& format, int w = 200, int h = 100) {
        surface = CreateSurfaceFormat(w, h, format);
        dc = OpenDeviceContext(surface);
    }
    ~Canvas() {
        CloseDeviceContext(dc);
        DeleteFont(font);
        ReleaseSurface(surface);
    }
    void UseFont(int height, const char* face = kGothic, int escapement = 0, int underline = 0) {
        LogFont desc{};
        desc.height = height;
        desc.escapement = escapement;
        desc.underline = static_cast<uint8_t>(underline);
        // 128 is the Shift-JIS character set of the Windows font structure.
        desc.charSet = 128;
        std::strcpy(desc.faceName, face);
        DeleteFont(font);
        font = CreateFont(desc);
        SelectFont(dc, font);
    }
    // Gives the surface's own value for a context colour, so that expectations hold in both
    // formats. On k8888, kNavy 0x800000 splits into red 0, green 0, blue 0x80 and becomes
    // 0x000080. The blue shift has no mask, so the top byte of the colour must be 0.
    uint32_t Pixel(uint32_t color) const {
        return MapRgb({surface->bitsPerPixel, surface->maskR, surface->maskG, surface->maskB},
                      color & 0xFF, (color >> 8) & 0xFF, color >> 16);
    }
    // Box of every pixel that is not 0, and the set of their values.
    SurfaceRect Drawn(std::set<uint32_t>* values = nullptr) const {
        // Starts inside out, so the first pixel found sets all four edges. With nothing drawn the
        // right edge stays -1, which the measuring test relies on.
        SurfaceRect box{1 << 20, 1 << 20, -1, -1};
        for (int y = 0; y < surface->height; ++y)
            for (int x = 0; x < surface->width; ++x) {
                uint32_t p = ReadPixel(surface, x, y);
                if (p == 0) continue;
                if (values) values->insert(p);
                // Right and bottom lie one past the last pixel, hence the + 1.
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
        return box;
    }
};

TEST(DeviceContextText, OpaqueLineIsExactlyTwoColoursInItsCells) {
    for (const PixelFormat& format : {k565, k8888}) {
        Canvas c(format);
        c.UseFont(12);
        SetTextColor(c.dc, kWhite);
        SetBkColor(c.dc, kNavy);
        SetBkMode(c.dc, kOpaque);
        const char* text = "pi_x=12 \x83\x68\x83\x89\x83\x53\x83\x93";  // pi_x=12 ドラゴン
        TextOut(c.dc, 10, 20, text, static_cast<int>(std::strlen(text)));
        std::set<uint32_t> values;
        SurfaceRect box = c.Drawn(&values);
        EXPECT_EQ(box.left, 10);
        EXPECT_EQ(box.top, 20);
        // Eight half-width characters of 6 pixels and four full-width ones of 12: 10 + 48 + 48 =
        // 106.
        EXPECT_EQ(box.right, 10 + 8 * 6 + 4 * 12);
        EXPECT_EQ(box.bottom, 32);
        // A third value would mean that glyph edges were blended. Navy is not 0, so the filled
        // background counts towards the box and its edges can be checked exactly.
        EXPECT_EQ(values, (std::set<uint32_t>{c.Pixel(kWhite), c.Pixel(kNavy)}));
        // The underscore survives hinting: white pixels in the cell's lower rows under "_".
        int underscore = 0;
        // The underscore is the third character, so its cell covers x from 22 to 27.
        for (int y = 28; y < 32; ++y)
            for (int x = 10 + 12; x < 10 + 18; ++x)
                underscore += ReadPixel(c.surface, x, y) == c.Pixel(kWhite);
        EXPECT_GT(underscore, 2);
    }
}

TEST(DeviceContextText, TransparentLineLeavesTheBackgroundAlone) {
    Canvas c(k565);
    c.UseFont(12);
    SetTextColor(c.dc, 0x0000FF);
    SetBkColor(c.dc, kNavy);
    SetBkMode(c.dc, kTransparent);
    TextOut(c.dc, 5, 5, "Hello", 5);
    std::set<uint32_t> values;
    SurfaceRect box = c.Drawn(&values);
    // Navy among the values would mean that the background had been filled.
    EXPECT_EQ(values, std::set<uint32_t>{c.Pixel(0x0000FF)});
    // Limits instead of exact edges: without a background just the ink counts, and it need not
    // touch the cell's sides.
    EXPECT_GE(box.left, 5);
    EXPECT_GE(box.top, 5);
    EXPECT_LE(box.right, 5 + 30);
    EXPECT_LE(box.bottom, 5 + 12);
}

TEST(DeviceContextText, ExtentIsAdvanceByCellHeight) {
    Canvas c(k565);
    // Half-width characters advance by half the height and full-width ones by all of it: at 24 the
    // mixed text gives 12 + 24 = 36. The literal split before B keeps that letter out of the hex
    // escape, which would otherwise read it as another digit.
    struct Case {
        int height;
        const char* text;
        // -1 stands for the whole string; the loop puts strlen in its place.
        int length;
        int width;
    } cases[] = {
        {12, "A", -1, 6},
        {12, "\x82\xa0", -1, 12},   // あ
        {24, "A\x82\xa0", -1, 36},  // Aあ
        {12, "AB\x81", -1, 12},     // a lead byte with no trail byte ends the text
        {12,
         "A\x85\x40"
         "B",
         -1, 6},                          // not CP932: drawn as far as it converts
        {12, "\x82\xa0\x82\xa0", 3, 12},  // the length cuts the second character
    };
    for (const Case& k : cases) {
        c.UseFont(k.height);
        int cx = 0, cy = 0;
        TextExtent(c.dc, k.text, k.length < 0 ? int(std::strlen(k.text)) : k.length, &cx, &cy);
        EXPECT_EQ(cx, k.width) << k.text;
        EXPECT_EQ(cy, std::abs(k.height)) << k.text;
    }
}

TEST(DeviceContextText, HugeHeightsAreBounded) {
    Canvas c(k565);
    // The lowest int has no positive counterpart in 32 bits, so merely taking its size as a cell
    // height would overflow.
    c.UseFont(INT32_MIN);
    int cx = 0, cy = 0;
    TextExtent(c.dc, "A", 1, &cx, &cy);
    EXPECT_EQ(cy, 2048);
    EXPECT_EQ(cx, 1024);
}

TEST(DeviceContextText, BoxedTextBreaksAlignsAndClips) {
    Canvas c(k8888, 300, 200);
    c.UseFont(12);
    SetTextColor(c.dc, kWhite);
    SetBkMode(c.dc, kTransparent);
    const char* text = "one two three four five six seven";
    // The numbers are the box's edges, not its size: 60 pixels across, room for ten half-width
    // characters. The last argument false asks for the height alone.
    int height = DrawTextBox(c.dc, 20, 10, 80, 200, text, 0, false);
    EXPECT_EQ(height % 12, 0);
    // The text has 33 characters, so lines of ten need at least four: "one two", "three four",
    // "five six", "seven".
    EXPECT_GE(height, 4 * 12);
    EXPECT_EQ(c.Drawn().right, -1);  // measuring draws nothing

    // Left, centred and right: the ink stays in the box and moves right.
    int lefts[3];
    for (int align = 0; align < 3; ++align) {
        // Drawn looks at the whole surface, so ink of the previous alignment must go first.
        voDraw::FillReference(c.surface, {0, 0, 300, 200}, 0);
        EXPECT_EQ(DrawTextBox(c.dc, 20, 10, 80, 200, text, align, true), height);
        SurfaceRect many = c.Drawn();
        EXPECT_GE(many.left, 20);
        EXPECT_LE(many.right, 80);
        EXPECT_GE(many.top, 10);
        EXPECT_LE(many.bottom, 10 + height);
        voDraw::FillReference(c.surface, {0, 0, 300, 200}, 0);
        EXPECT_EQ(DrawTextBox(c.dc, 20, 10, 80, 200, "abc", align, true), 12);
        SurfaceRect box = c.Drawn();
        EXPECT_GE(box.left, 20);
        EXPECT_LE(box.right, 80);
        EXPECT_GE(box.top, 10);
        EXPECT_LE(box.bottom, 22);
        // "abc" is 18 pixels wide and leaves 42 free, enough for the three alignments to start at
        // clearly different places. The long text could not show this as well, since one of its
        // lines fills the box.
        lefts[align] = box.left;
    }
    EXPECT_LT(lefts[0], lefts[1]);
    EXPECT_LT(lefts[1], lefts[2]);

    // A box shorter than the text clips it.
    voDraw::FillReference(c.surface, {0, 0, 300, 200}, 0);
    // The box is now 20 pixels high, less than two lines of 12.
    DrawTextBox(c.dc, 20, 10, 80, 30, text, 0, true);
    EXPECT_LE(c.Drawn().bottom, 30);
    EXPECT_EQ(DrawTextBox(c.dc, 20, 10, 80, 30, "", 0, false), 0);
}

TEST(DeviceContextText, EscapementTurnsCounterClockwise) {
    Canvas c(k565, 200, 200);
    // Escapement counts tenths of a degree, so 900 is a quarter turn.
    c.UseFont(12, kGothic, 900);
    SetTextColor(c.dc, kWhite);
    SetBkMode(c.dc, kTransparent);
    TextOut(c.dc, 100, 150, "ABCDEFGH", 8);
    SurfaceRect box = c.Drawn();
    // Reading upwards from the reference point, the cells to its right.
    EXPECT_GE(box.left, 100);
    EXPECT_LE(box.right, 100 + 13);
    EXPECT_LE(box.bottom, 151);
    // Eight characters of 6 pixels reach about 48 up from the reference point; 40 leaves room for
    // blank space in the last cell.
    EXPECT_LE(box.top, 150 - 40);
}

TEST(DeviceContextShapes, LinesLeaveOutTheirEndPoint) {
    Canvas c(k565, 20, 20);
    Line(c.dc, 2, 3, 7, 3, {kWhite, 1});
    Line(c.dc, 10, 10, 10, 10, {kWhite, 1});  // empty
    // Checks the whole row, so a pixel too many at x = 7 fails as well as a gap.
    for (int x = 0; x < 20; ++x) EXPECT_EQ(ReadPixel(c.surface, x, 3) != 0, x >= 2 && x < 7) << x;
    EXPECT_EQ(ReadPixel(c.surface, 10, 10), 0u);
    Line(c.dc, 0, 0, 5, 5, {kWhite, 0});  // width 0 draws as 1
    EXPECT_NE(ReadPixel(c.surface, 4, 4), 0u);
    EXPECT_EQ(ReadPixel(c.surface, 5, 5), 0u);
}

TEST(DeviceContextShapes, RectangleFillsInsideItsOutline) {
    Canvas c(k8888, 20, 20);
    Rectangle(c.dc, 2, 2, 8, 6, {0x0000FF, 1}, {BrushStyle::kSolid, 0x00FF00});
    SurfaceRect box = c.Drawn();
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, 2);
    EXPECT_EQ(box.right, 8);
    EXPECT_EQ(box.bottom, 6);
    EXPECT_EQ(ReadPixel(c.surface, 2, 4), c.Pixel(0x0000FF));
    // The right and bottom edges are exclusive: for 8 and 6 the outline's far corner is (7, 5).
    EXPECT_EQ(ReadPixel(c.surface, 7, 5), c.Pixel(0x0000FF));
    EXPECT_EQ(ReadPixel(c.surface, 4, 4), c.Pixel(0x00FF00));
}

TEST(DeviceContextShapes, HatchGapsFollowTheBackgroundMode) {
    const DcPoint square[] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
    for (int mode : {kOpaque, kTransparent}) {
        Canvas c(k8888, 16, 16);
        SetBkColor(c.dc, 0x00FF00);
        SetBkMode(c.dc, mode);
        Polygon(c.dc, square, 4, {0x0000FF, 1}, {BrushStyle::kDiagonalCross, 0xFF0000});
        // Inside the outline: hatch on both diagonals of the 8 x 8 cell, gaps elsewhere.
        for (int y = 1; y < 15; ++y)
            for (int x = 1; x < 15; ++x) {
                // The pattern is counted from the surface's corner. (3, 3) is on one diagonal, (3,
                // 4) on the other as 3 + 4 = 7, and (5, 1) is a gap. The mask also works when x -
                // y is negative: -8 & 7 is 0.
                bool line = ((x - y) & 7) == 0 || ((x + y) & 7) == 7;
                uint32_t expected = line              ? c.Pixel(0xFF0000)
                                    : mode == kOpaque ? c.Pixel(0x00FF00)
                                                      : 0;
                // Fatal, so a shifted pattern gives one message instead of up to 196.
                ASSERT_EQ(ReadPixel(c.surface, x, y), expected) << x << "," << y;
            }
        EXPECT_EQ(ReadPixel(c.surface, 0, 7), c.Pixel(0x0000FF));
    }
}

TEST(DeviceContextShapes, PixelsRoundTripAtTheFormatsPrecision) {
    Canvas wide(k8888, 4, 4);
    Canvas narrow(k565, 4, 4);
    for (Canvas* c : {&wide, &narrow}) {
        SetPixel(c->dc, 1, 1, 0x0000FF);
        SetPixel(c->dc, 2, 1, 0x123456);
        EXPECT_EQ(GetPixel(c->dc, 1, 1), 0x0000FFu & (c == &wide ? 0xFFFFFF : 0xF8FCF8));
        // With 5, 6 and 5 bits the low bits are lost: blue 0x12 becomes 0x10, green 0x34 stays,
        // red 0x56 becomes 0x50.
        EXPECT_EQ(GetPixel(c->dc, 2, 1), c == &wide ? 0x123456u : 0x103450u);
        // Reading outside the surface gives 0xFFFFFF, the same value as white.
        EXPECT_EQ(GetPixel(c->dc, -1, 0), 0xFFFFFFu);
        EXPECT_EQ(GetPixel(c->dc, 0, 4), 0xFFFFFFu);
        SetPixel(c->dc, 4, 0, 0x0000FF);  // outside: ignored
    }
    InvertRect(narrow.dc, 0, 0, 2, 2);
    EXPECT_EQ(ReadPixel(narrow.surface, 0, 0), 0xFFFFu);
    // This pixel was set to red above, 0xF800 in this format, so inverting leaves 0x07FF; (2, 2)
    // lies just outside the rectangle.
    EXPECT_EQ(ReadPixel(narrow.surface, 1, 1), 0xFFFFu ^ 0xF800u);
    EXPECT_EQ(ReadPixel(narrow.surface, 2, 2), 0u);
}

TEST(DeviceContextShapes, BezierEndsAtItsEndPoints) {
    Canvas c(k565, 40, 40);
    const DcPoint curve[] = {{2, 30}, {10, 0}, {30, 0}, {37, 30}};
    PolyBezier(c.dc, curve, 4, {kWhite, 1});
    EXPECT_NE(ReadPixel(c.surface, 2, 30), 0u);
    SurfaceRect box = c.Drawn();
    EXPECT_EQ(box.left, 2);
    EXPECT_LE(box.right, 38);
    // Halfway along, the curve is at y = (30 + 0 + 0 + 30) / 8 = 7.5, between these two limits.
    EXPECT_GT(box.top, 3);  // the control points pull it up, not all the way
    EXPECT_LT(box.top, 12);
    PolyBezier(c.dc, curve, 3, {kWhite, 1});  // a bad count draws nothing (no crash)
}

TEST(DeviceContextFonts, EnumerationReportsJapaneseFaces) {
    struct Seen {
        bool gothic = false;
        uint8_t gothicSet = 0;
        int count = 0;
    } seen;
    EnumerateFontFaces(
        [](const char* name, uint8_t charSet, void* user) {
            auto* s = static_cast<Seen*>(user);
            ++s->count;
            // With its terminator such a name fits the 32 bytes of a Windows face name.
            EXPECT_LE(std::strlen(name), 31u);
            // The test needs this font installed on the machine.
            if (std::string(name) == "IPAGothic") {
                s->gothic = true;
                s->gothicSet = charSet;
            }
            return true;
        },
        &seen);
    EXPECT_TRUE(seen.gothic);
    EXPECT_EQ(seen.gothicSet, 128);
    int visits = 0;
    // The callback's result says whether to go on: the second visit returns false and must be the
    // last. A machine with a single face gives one visit, hence the minimum below.
    EnumerateFontFaces(
        [](const char*, uint8_t, void* user) { return ++*static_cast<int*>(user) < 2; }, &visits);
    EXPECT_EQ(visits, std::min(2, seen.count));
}

}  // namespace
