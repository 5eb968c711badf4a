// Every shape and text path of the device context, drawn in boxes wholly off
// the surface, leaves it untouched, and boxes larger than the surface cover
// exactly it. This binary links the engine built with ASan and UBSan, so a
// write past either end of the pixels stops the run where it happens.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "platform/device_context.h"
#include "platform/surface.h"

using namespace platform;

namespace {

constexpr PixelFormat k565{16, 0xF800, 0x07E0, 0x001F};
constexpr PixelFormat k8888{32, 0xFF0000, 0x00FF00, 0x0000FF};
// Rows of 128 and 256 bytes: the pixels end exactly where the allocation does.
constexpr int kWidth = 64;
constexpr int kHeight = 40;
constexpr char kGothic[] = "\x95\x57\x8f\x80\x83\x53\x83\x56\x83\x62\x83\x4e";  // 標準ゴシック
constexpr char kHit[] = "\x82\xa0\x82\xbd\x82\xc1\x82\xbd\x81\x49\x81\x49";  // あたった！！
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kNavy = 0x800000;
constexpr uint32_t kRed = 0x0000FF;
// Wide pens reach half their width outside the shape's points.
constexpr int kWidePen = 3;
constexpr int kInset = 4;

struct Box {
    const char* name;
    int left, top, right, bottom;
};

const Box kOutside[] = {
    {"far left", -600, 5, -450, 35},
    {"just left", -80, 5, 0, 35},
    {"just right", kWidth, 5, kWidth + 80, 35},
    {"far right", 1000000, 5, 1000100, 35},
    {"just above", 5, -40, 60, 0},
    {"just below", 5, kHeight, 60, kHeight + 40},
    {"above left", -100, -100, -1, -1},
    {"below right", kWidth, kHeight, kWidth + 100, kHeight + 100},
    {"wide, below", -5000, kHeight + 1, 5000, kHeight + 60},
    {"tall, left", -200, -5000, -1, 5000},
    {"int min", INT_MIN, INT_MIN, INT_MIN / 2, INT_MIN / 2},
    {"int max", INT_MAX / 2, INT_MAX / 2, INT_MAX, INT_MAX},
    {"int max right", INT_MAX - 1000, 0, INT_MAX, kHeight},
};

struct Canvas {
    Surface* surface;
    DeviceContext* dc;
    Font* font = nullptr;
    explicit Canvas(const PixelFormat& format) {
        surface = CreateSurfaceFormat(kWidth, kHeight, format);
        dc = OpenDeviceContext(surface);
    }
    ~Canvas() {
        CloseDeviceContext(dc);
        DeleteFont(font);
        ReleaseSurface(surface);
    }
    void UseFont(int height, int escapement) {
        LogFont desc{};
        desc.height = height;
        desc.escapement = escapement;
        desc.charSet = 128;
        std::strcpy(desc.faceName, kGothic);
        DeleteFont(font);
        font = CreateFont(desc);
        SelectFont(dc, font);
    }
    int Touched() const {
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) count += ReadPixel(surface, x, y) != 0;
        return count;
    }
};

// Every drawing call, each keeping inside the box.
void DrawEverythingIn(Canvas& c, const Box& b) {
    const Pen thin{kRed, 1};
    const Pen wide{kRed, kWidePen};
    const Brush solid{BrushStyle::kSolid, kRed};
    const Brush hatch{BrushStyle::kDiagonalCross, kRed};
    const int length = static_cast<int>(std::strlen(kHit));
    SetTextColor(c.dc, kWhite);
    SetBkColor(c.dc, kNavy);
    SetBkMode(c.dc, kOpaque);

    // One-line text whose cells end at the box's bottom right.
    c.UseFont(12, 0);
    int cx = 0, cy = 0;
    TextExtent(c.dc, kHit, length, &cx, &cy);
    TextOut(c.dc, b.right - cx, b.bottom - cy, kHit, length);
    for (int align = 0; align < 3; ++align)
        DrawTextBox(c.dc, b.left, b.top, b.right, b.bottom, kHit, align, true);
    // Turned half a circle about the box's bottom right: it runs left and up.
    c.UseFont(12, 1800);
    TextOut(c.dc, b.right, b.bottom, kHit, length);

    Rectangle(c.dc, b.left, b.top, b.right, b.bottom, thin, solid);
    Rectangle(c.dc, b.left, b.top, b.right, b.bottom, thin, hatch);
    Rectangle(c.dc, b.left + kInset, b.top + kInset, b.right - kInset, b.bottom - kInset, wide,
              solid);
    const DcPoint corners[] = {
        {b.left, b.top}, {b.right - 1, b.top}, {b.right - 1, b.bottom - 1}, {b.left, b.bottom - 1}};
    Polygon(c.dc, corners, 4, thin, hatch);
    PolyBezier(c.dc, corners, 4, thin);
    Line(c.dc, b.left, b.top, b.right - 1, b.bottom - 1, thin);
    Line(c.dc, b.right - 1, b.top, b.left, b.bottom - 1, thin);
    Line(c.dc, b.left + kInset, b.top + kInset, b.right - kInset, b.bottom - kInset, wide);
    SetPixel(c.dc, b.left, b.top, kRed);
    SetPixel(c.dc, b.right - 1, b.bottom - 1, kRed);
    InvertRect(c.dc, b.left, b.top, b.right, b.bottom);
}

TEST(DeviceContextClipping, BoxesWhollyOffTheSurfaceDrawNothing) {
    for (const PixelFormat& format : {k565, k8888}) {
        for (const Box& box : kOutside) {
            Canvas c(format);
            ASSERT_NE(c.dc, nullptr);
            DrawEverythingIn(c, box);
            EXPECT_EQ(c.Touched(), 0) << box.name << " at " << format.bitsPerPixel << " bits";
        }
    }
}

// Boxes over every edge: fills and inversions cover the surface, no more.
TEST(DeviceContextClipping, BoxesLargerThanTheSurfaceCoverIt) {
    const Box kCovering[] = {
        {"a little larger", -10, -10, kWidth + 10, kHeight + 10},
        {"far larger", -1000000, -1000000, 1000000, 1000000},
        {"all of int", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
    };
    const Brush solid{BrushStyle::kSolid, kRed};
    for (const PixelFormat& format : {k565, k8888}) {
        for (const Box& b : kCovering) {
            Canvas fill(format);
            Rectangle(fill.dc, b.left, b.top, b.right, b.bottom, {kRed, 1}, solid);
            EXPECT_EQ(fill.Touched(), kWidth * kHeight) << b.name;

            Canvas invert(format);
            InvertRect(invert.dc, b.left, b.top, b.right, b.bottom);
            EXPECT_EQ(invert.Touched(), kWidth * kHeight) << b.name;
        }
    }
}

// The text box cells reach into the surface from the left: what shows is the
// part right of x = 0, nothing wraps round to the right edge.
TEST(DeviceContextClipping, TextCellsCrossingTheLeftEdgeShowOnlyTheirRightPart) {
    for (const PixelFormat& format : {k565, k8888}) {
        Canvas c(format);
        c.UseFont(12, 0);
        SetTextColor(c.dc, kWhite);
        SetBkColor(c.dc, kNavy);
        SetBkMode(c.dc, kOpaque);
        int cx = 0, cy = 0;
        const int length = static_cast<int>(std::strlen(kHit));
        TextExtent(c.dc, kHit, length, &cx, &cy);
        TextOut(c.dc, 20 - cx, 10, kHit, length);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                bool inCells = x < 20 && y >= 10 && y < 10 + cy;
                EXPECT_EQ(ReadPixel(c.surface, x, y) != 0, inCells) << x << ", " << y;
            }
    }
}

}  // namespace
