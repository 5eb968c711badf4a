/*
 * Draws small objects through the basic voDraw members and reads the back buffer or the target
 * object pixel by pixel, to check where clipping cuts and which calls are refused. Most tests use
 * a picture whose pixel values encode their own column and row, so a value read back tells which
 * source pixel arrived. The fixture opens a new 800 by 600 screen with key colour 0 before each
 * test, and the tests clear or whiten it again between draws. Members that animate are run after
 * setting voSystem::frameTime, which they share with the rest of the engine.
 */
#include <gtest/gtest.h>

#include "draw/display_fixture.h"
#include "system/frame_clock.h"

namespace {

// A 48 × 16 object whose pixel (x, y) is 1 + x + 64 y: never the black key.
int MakePicture() {
    // The largest value is 1 + 47 + 64 * 15 = 1008, which fits a 16-bit pixel. Subtracting 1 gives
    // the column as the remainder by 64 and the row as the quotient; later tests decode pixels
    // that way.
    const int id = voDraw::CreateObject(48, 16, 2);
    platform::Surface* s = voDraw::ObjectSurface(id);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 48; ++x) platform::WritePixel(s, x, y, 1 + x + 64 * y);
    }
    return id;
}

// Ties a screen position to a source rectangle. For the left edge case, column 0 of the screen
// shows source column 10, because the picture starts at x = -10.
struct Expect {
    int x, y;                    // where source column/row `from` lands
    int fromX, fromY, toX, toY;  // source pixels copied (right/bottom exclusive)
};

class Clipping : public test::DisplayTest {};

TEST_F(Clipping, DrawCopiesExactlyTheClippedPart) {
    const int id = MakePicture();
    // Clip and source rectangles exclude their right and bottom edges. In the narrow window case
    // the picture starts at (90, 95) and the window at (100, 100), so 10 columns and 5 rows are
    // cut and source pixel (10, 5) lands on the window's corner.
    const struct {
        const char* name;
        int x, y;
        voDraw::Rect clip;
        voDraw::Rect source;
        bool drawn;
        Expect expect;
    } cases[] = {
        {"left edge", -10, 5, {0, 0, 800, 600}, {0, 0, 48, 16}, true, {0, 5, 10, 0, 48, 16}},
        {"bottom right", 790, 595, {0, 0, 800, 600}, {0, 0, 48, 16}, true, {790, 595, 0, 0, 10, 5}},
        {"past the right", 800, 0, {0, 0, 800, 600}, {0, 0, 48, 16}, false, {}},
        {"one column", 799, 0, {0, 0, 800, 600}, {0, 0, 48, 16}, true, {799, 0, 0, 0, 1, 16}},
        {"narrow window",
         90,
         95,
         {100, 100, 200, 200},
         {0, 0, 48, 16},
         true,
         {100, 100, 10, 5, 48, 16}},
        {"inside window",
         180,
         190,
         {100, 100, 200, 200},
         {0, 0, 48, 16},
         true,
         {180, 190, 0, 0, 20, 10}},
        {"sub-rectangle", 5, 7, {0, 0, 800, 600}, {8, 2, 20, 9}, true, {5, 7, 8, 2, 20, 9}},
        {"source past its edge", 5, 7, {0, 0, 800, 600}, {0, 0, 49, 16}, false, {}},
        {"source above its top", 5, 7, {0, 0, 800, 600}, {0, -1, 48, 16}, false, {}},
        {"window beyond the screen", 790, 0, {0, 0, 1000, 600}, {0, 0, 48, 16}, false, {}},
    };
    for (const auto& c : cases) {
        voDraw::Clear();
        voDraw::SetClipWindow(c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        voDraw::Draw(c.x, c.y, id, c.source.left, c.source.top, c.source.right, c.source.bottom);
        const Expect& e = c.expect;
        // Compares the whole screen, not just the picture, so a stray write outside the clipped
        // part fails too.
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                // Works back from the screen to the source. In the left edge case, screen (0, 5)
                // gives sx = 10 and sy = 0, so the value wanted is 11.
                const int sx = x - e.x + e.fromX;
                const int sy = y - e.y + e.fromY;
                const bool inside =
                    c.drawn && sx >= e.fromX && sx < e.toX && sy >= e.fromY && sy < e.toY;
                const uint32_t want = inside ? static_cast<uint32_t>(1 + sx + 64 * sy) : 0;
                ASSERT_EQ(Back(x, y), want) << c.name << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(Clipping, DrawToOntoASmallObjectKeepsInsideIt) {
    const int id = MakePicture();
    const int target = voDraw::CreateObject(40, 20, 2);
    voDraw::DrawTo(target, 0, 0, id, 0, 0, 48, 16);  // wider than the target: refused
    EXPECT_EQ(platform::ReadPixel(voDraw::ObjectSurface(target), 0, 0), 0u);
    // This one just fits: 2 + 38 = 40 columns, and 3 + 16 = 19 of the 20 rows. The last source
    // pixel (37, 15) lands on (39, 18).
    voDraw::DrawToOpaque(target, 2, 3, id, 0, 0, 38, 16);
    EXPECT_EQ(platform::ReadPixel(voDraw::ObjectSurface(target), 2, 3), 1u);
    EXPECT_EQ(platform::ReadPixel(voDraw::ObjectSurface(target), 39, 18), 1u + 37 + 64 * 15);
    // An object drawn onto itself moves as memmove would.
    voDraw::DrawToOpaque(target, 3, 3, target, 2, 3, 39, 19);
    EXPECT_EQ(platform::ReadPixel(voDraw::ObjectSurface(target), 3, 3), 1u);
    // The two rectangles overlap by all but one column. A plain left-to-right copy would read back
    // the 1 it had just written at column 3 and put 1 here instead of 2.
    EXPECT_EQ(platform::ReadPixel(voDraw::ObjectSurface(target), 4, 3), 2u);
}

TEST_F(Clipping, KeyedPixelsStayTransparentAndGrabCopiesBack) {
    const int id = voDraw::CreateObject(4, 1, 2);  // key black
    platform::Surface* s = voDraw::ObjectSurface(id);
    platform::WritePixel(s, 1, 0, 0x1234);
    // White below the picture makes a skipped pixel (white stays) distinguishable from a black one
    // that was written.
    voDraw::FillWhite(0, 0, 4, 1);
    voDraw::Draw(0, 0, id, 0, 0, 4, 1);
    EXPECT_EQ(Back(0, 0), 0xFFFFu);
    EXPECT_EQ(Back(1, 0), 0x1234u);
    voDraw::DrawOpaque(0, 0, id, 0, 0, 4, 1);
    EXPECT_EQ(Back(0, 0), 0u);
    const int grab = voDraw::CreateObject(3, 1, 2);
    // The rectangle starts at screen column 1, so that column becomes column 0 of the grabbed
    // object.
    voDraw::GrabScreen(grab, 1, 0, 4, 1);
    EXPECT_EQ(platform::ReadPixel(voDraw::ObjectSurface(grab), 0, 0), 0x1234u);
}

TEST_F(Clipping, FillsAndBlendAndInvert) {
    voDraw::ClearWhite();
    EXPECT_EQ(Back(799, 599), 0xFFFFu);
    // The right and bottom edges are exclusive, so the frame's last column and row are 19, and the
    // inside keeps its white.
    voDraw::FrameBlack(10, 10, 20, 20);
    EXPECT_EQ(Back(10, 15), 0u);
    EXPECT_EQ(Back(19, 15), 0u);
    EXPECT_EQ(Back(15, 19), 0u);
    EXPECT_EQ(Back(15, 15), 0xFFFFu);
    EXPECT_EQ(voDraw::BlendRect(0, 0, 5, 5, 0xFFFF), 1);
    // Each side is halved with the low bit of every channel lost: 0x7BEF + 0x7BEF = 0xF7DE,
    // slightly below white.
    EXPECT_EQ(Back(2, 2), 0xF7DEu);
    voDraw::FillPixel(0, 0, 2, 2, 0x12345678);
    // Only the low 16 bits of the colour reach a 16-bit pixel.
    EXPECT_EQ(Back(1, 1), 0x5678u);
    voDraw::FillWhite(0, 0, 4, 4);
    // Unlike the fills, a blend reaching outside the screen is clipped and still returns 1. Its
    // exclusive edge at 2 leaves pixel (2, 2) white.
    EXPECT_EQ(voDraw::BlendRect(-5, -5, 2, 2, 0), 1);  // colour 0 halves
    EXPECT_EQ(Back(1, 1), 0x7BEFu);
    EXPECT_EQ(Back(2, 2), 0xFFFFu);
    voDraw::InvertRect(0, 0, 1, 1);
    // The inverse of the halved white left by the blend above: 0xFFFF - 0x7BEF = 0x8410.
    EXPECT_EQ(Back(0, 0), 0x8410u);
    voDraw::FillBlack(790, 590, 801, 600);  // reaches outside: refused
    EXPECT_EQ(Back(795, 595), 0xFFFFu);
}

TEST_F(Clipping, RowEffectsStayInsideTheirRectangles) {
    const int id = MakePicture();
    voSystem::frameTime = 1.0f / 60;
    // Amplitude 0: unchanged picture.
    voDraw::Clear();
    voDraw::WaveDraw(100, 100, 0, 4, 90, id, 0, 0, 48, 16, 1);
    EXPECT_EQ(Back(100, 100), 1u);
    EXPECT_EQ(Back(147, 115), 1u + 47 + 64 * 15);
    // A huge scroll speed still reads rows of the rectangle only.
    for (int frame = 0; frame < 20; ++frame) {
        voDraw::Clear();
        voDraw::WaveScrollDraw(0, 0, 3, 2, 45, 123456.0f, id, 0, 4, 48, 12);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 60; ++x) {
                const uint32_t p = Back(x, y);
                if (p == 0) continue;
                // Recovers the source row from the pixel: column 5 of row 4 is 262, and 261 / 64 =
                // 4. Rows 4 to 11 belong to the source rectangle; zeros are the cleared screen.
                const int row = static_cast<int>((p - 1) / 64);
                ASSERT_GE(row, 4);
                ASSERT_LT(row, 12);
            }
        }
    }
    // Blocks repeat their first row; a height of 0 draws nothing.
    voDraw::Clear();
    voDraw::BlockDraw(0, 0, 4, id, 0, 0, 48, 16);
    // With blocks of 4, screen rows 0 to 3 all show source row 0, and row 4 starts the next block
    // with source row 4.
    EXPECT_EQ(Back(5, 3), 1u + 5);
    EXPECT_EQ(Back(5, 4), 1u + 5 + 64 * 4);
    voDraw::Clear();
    voDraw::BlockDraw(0, 0, 0, id, 0, 0, 48, 16);
    EXPECT_EQ(Back(5, 0), 0u);
}

TEST_F(Clipping, TileScrollMovesLeftAndKeepsItsOffsetInRange) {
    const int id = MakePicture();
    voSystem::frameTime = 1.0f / 60;
    // -1 marks the first frame, which has no earlier column to compare with.
    int previous = -1;
    for (int frame = 0; frame < 200; ++frame) {
        voDraw::Clear();
        voDraw::TileScroll(-60, 0, id, 0, 0, 48, 16);
        // Screen column 0 shows the picture column (-offset) mod 48.
        const int column = static_cast<int>((Back(0, 0) - 1) % 64);
        if (previous >= 0) {
            // A speed of -60 at 1/60 per frame is one pixel a frame. Adding 48 before the
            // remainder lets the wrap from column 47 to 0 count as 1, while a step backwards
            // counts as 47 and fails.
            const int moved = (column - previous + 48) % 48;
            ASSERT_LE(moved, 1) << "frame " << frame;
        }
        previous = column;
        // The tiling covers the whole screen every frame.
        ASSERT_NE(Back(799, 599), 0u);
    }
}

TEST_F(Clipping, StretchScalesWithoutClippingAndRefusesOutside) {
    const int id = MakePicture();
    voDraw::Clear();
    // Doubles a 2 by 1 source into 4 by 2, so source column 0 fills screen columns 10 and 11,
    // column 1 fills 12 and 13, and 14 stays black.
    voDraw::StretchDraw(10, 10, id, 0, 0, 2, 1, 4, 2);
    EXPECT_EQ(Back(10, 10), 1u);
    EXPECT_EQ(Back(11, 11), 1u);
    EXPECT_EQ(Back(12, 10), 2u);
    EXPECT_EQ(Back(14, 10), 0u);
    voDraw::StretchDrawOpaque(790, 10, id, 0, 0, 48, 16, 20, 20);  // past the right edge
    // The target would end at column 810. This pixel lies on the screen, so its zero shows that
    // the draw was refused whole and not cut at the edge.
    EXPECT_EQ(Back(795, 15), 0u);
}

}  // namespace
