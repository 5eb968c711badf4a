/*
 * Draws with voDraw's effect functions into the 800 × 600 back buffer and checks the pixels read
 * back. Sources hold random or coordinate-coded pixels, and the expected colour is worked out from
 * them and, for blends, from the buffer's old contents. The back buffer, clip window and frame
 * time are shared state, so tests clear or refill the buffer between draws where old pixels would
 * mislead, and take a Snapshot() first where the result depends on them. Return values are checked
 * too: 1 for an accepted call, even if nothing is drawn, and 0 for a refused one.
 */
#include <gtest/gtest.h>

#include <random>

#include "draw/blitters.h"
#include "draw/display_fixture.h"
#include "system/frame_clock.h"

namespace {

constexpr uint16_t kWhite = 0xFFFF;

// Channels must be 0 to 31, since nothing is masked here. Green moves up one bit into its 6-bit
// field and leaves the lowest bit 0, so Rgb5(31, 31, 31) is 0xFFDF, not 0xFFFF.
uint16_t Rgb5(int r, int g, int b) {
    return static_cast<uint16_t>((r << 11) | ((g << 1) << 5) | b);  // 5-bit channels in 5-6-5
}

class Effects : public test::DisplayTest {
protected:
    // An object of random non-zero pixels, some zero, and a random back buffer.
    int RandomPicture(int w, int h, std::mt19937* rng, int zeroEvery = 5) {
        const int id = voDraw::CreateObject(w, h, 2);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Setting the lowest bit keeps the other pixels from being zero by chance, so
                // about one pixel in zeroEvery is zero. Callers that want practically no zeros
                // pass 1000000.
                const uint32_t p = (*rng)() % zeroEvery == 0 ? 0 : ((*rng)() & 0xFFFF) | 1;
                platform::WritePixel(voDraw::ObjectSurface(id), x, y, p);
            }
        }
        return id;
    }
    void RandomBack(std::mt19937* rng) {
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x)
                platform::WritePixel(voDraw::backSurface, x, y, (*rng)() & 0xFFFF);
        }
    }
    uint16_t Src(int id, int x, int y) {
        return static_cast<uint16_t>(platform::ReadPixel(voDraw::ObjectSurface(id), x, y));
    }
    // Rows follow one another, with pixel (x, y) at y * 800 + x. The result is a copy, so later
    // draws leave it as it was.
    std::vector<uint16_t> Snapshot() {
        std::vector<uint16_t> out(800 * 600);
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) out[y * 800 + x] = static_cast<uint16_t>(Back(x, y));
        }
        return out;
    }
};

int R(uint16_t p) {
    return p >> 11;
}
// Drops the lowest of green's six bits, so the result runs from 0 to 31 like R and B and one
// formula can serve all three channels.
int G(uint16_t p) {
    return (p >> 6) & 31;
}
int B(uint16_t p) {
    return p & 31;
}

// The table-driven members against their formulas on random pixels.
TEST_F(Effects, TableMembersMatchTheirFormulas) {
    std::mt19937 rng(99);
    const int id = RandomPicture(40, 30, &rng);
    // draw runs the call under test; expect gets the source pixel and the back buffer's pixel from
    // before that call.
    struct Case {
        const char* name;
        std::function<int()> draw;
        std::function<uint16_t(uint16_t s, uint16_t d)> expect;
    };
    const int level = 11;
    const Case cases[] = {
        {"crossfade", [&] { return voDraw::CrossfadeDraw(5, 6, level, id, 0, 0, 40, 30); },
         [&](uint16_t s, uint16_t d) {
             const int l = 31 - level;
             // With level 11, l is 20: the source loses 20 and the destination 11, each held at 0.
             // Two full channels give 11 + 20 = 31, so the sum cannot overflow its field.
             auto f = [&](int x, int y) { return std::max(0, x - l) + std::max(0, y - (31 - l)); };
             return Rgb5(f(R(s), R(d)), f(G(s), G(d)), f(B(s), B(d)));
         }},
        {"add", [&] { return voDraw::AddDraw(5, 6, id, 0, 0, 40, 30); },
         [](uint16_t s, uint16_t d) {
             return Rgb5(std::min(31, R(s) + R(d)), std::min(31, G(s) + G(d)),
                         std::min(31, B(s) + B(d)));
         }},
        {"subtract", [&] { return voDraw::SubtractDraw(5, 6, id, 0, 0, 40, 30); },
         [](uint16_t s, uint16_t d) {
             // The source's red is taken from all three channels; its green and blue have no
             // effect on the result.
             return Rgb5(std::max(0, R(d) - R(s)), std::max(0, G(d) - R(s)),
                         std::max(0, B(d) - R(s)));
         }},
        {"level", [&] { return voDraw::LevelDraw(5, 6, level, id, 0, 0, 40, 30); },
         [&](uint16_t s, uint16_t) {
             // The cut is 20 at level 11, so a source channel of 25 becomes 5 and one of 20 or
             // less becomes 0. The old pixel plays no part.
             const int cut = 31 - level;
             return Rgb5(std::max(0, R(s) - cut), std::max(0, G(s) - cut), std::max(0, B(s) - cut));
         }},
        {"grey", [&] { return voDraw::GreyDraw(5, 6, id, 0, 0, 40, 30); },
         [](uint16_t s, uint16_t) {
             const int g = (R(s) + G(s) + B(s)) / 3;
             return Rgb5(g, g, g);
         }},
        {"alpha", [&] { return voDraw::AlphaDraw(5, 6, 0.25f, id, 0, 0, 40, 30); },
         [](uint16_t s, uint16_t d) {
             // Truncation comes after the two parts are added: 31 over 10 is 7.75 + 7.5 = 15.25,
             // so 15, where truncating each part first would give 14. Green is blended at its full
             // 6 bits here, unlike in the cases above.
             auto f = [](int a, int b) { return static_cast<int>(0.25f * a + 0.75f * b); };
             const int g = f((s >> 5) & 63, (d >> 5) & 63);
             return static_cast<uint16_t>((f(s >> 11, d >> 11) << 11) | (g << 5) |
                                          f(s & 31, d & 31));
         }},
        {"half", [&] { return voDraw::HalfDraw(5, 6, id, 0, 0, 40, 30); },
         [](uint16_t s, uint16_t d) {
             // After the shift, the lowest bit of red and of green lands in the top of the next
             // channel; the mask 0x7BEF removes it. Both pixels are halved before adding, so 31
             // and 31 give 30.
             return static_cast<uint16_t>(((s >> 1) & 0x7BEF) + ((d >> 1) & 0x7BEF));
         }},
    };
    for (const Case& c : cases) {
        RandomBack(&rng);
        // Taken after the refill and before the draw, because the blending cases need the
        // destination as it was.
        const std::vector<uint16_t> before = Snapshot();
        ASSERT_EQ(c.draw(), 1) << c.name;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const uint16_t s = Src(id, x, y);
                const uint16_t d = before[(y + 6) * 800 + x + 5];
                // A zero source pixel is transparent: the old pixel must survive whatever the
                // formula would give.
                ASSERT_EQ(Back(x + 5, y + 6), s == 0 ? d : c.expect(s, d))
                    << c.name << " at " << x << "," << y;
            }
        }
        // The pixel just left of the picture's first row must be untouched.
        EXPECT_EQ(Back(4, 6), before[6 * 800 + 4]) << c.name;
    }
}

TEST_F(Effects, EdgeValuesOfTheLightMembers) {
    const int id = voDraw::CreateObject(4, 4, 2);
    voDraw::Fill(voDraw::ObjectSurface(id), {0, 0, 4, 4}, kWhite);
    voDraw::ClearWhite();
    ASSERT_EQ(voDraw::AddDraw(0, 0, id, 0, 0, 4, 4), 1);
    // 31 in every 5-bit channel; green's sixth bit does not survive the tables.
    EXPECT_EQ(Back(1, 1), Rgb5(31, 31, 31));
    voDraw::Fill(voDraw::ObjectSurface(id), {0, 0, 4, 4}, 0xF800);  // a red-31 mask
    ASSERT_EQ(voDraw::SubtractDraw(0, 0, id, 0, 0, 4, 4), 1);
    // The source has no green or blue, yet all three channels reach 0, because its red of 31 is
    // what gets subtracted.
    EXPECT_EQ(Back(1, 1), 0u);
    // Crossfade 31 is the source, 0 the destination.
    voDraw::FillPixel(0, 0, 4, 4, 0x1234);
    ASSERT_EQ(voDraw::CrossfadeDraw(0, 0, 0, id, 0, 0, 4, 4), 1);
    // The destination comes through except for green's lowest bit: 0x1234 has channels 2, 8 and 20
    // and reads back as 0x1214.
    EXPECT_EQ(Back(2, 2), Rgb5(R(0x1234), G(0x1234), B(0x1234)));
    ASSERT_EQ(voDraw::CrossfadeDraw(0, 0, 31, id, 0, 0, 4, 4), 1);
    EXPECT_EQ(Back(2, 2), 0xF800u);
    // Fully clipped: 1, nothing drawn; a source outside its object: 0.
    voDraw::SetClipWindow(100, 100, 200, 200);
    EXPECT_EQ(voDraw::AddDraw(0, 0, id, 0, 0, 4, 4), 1);
    // The position lies inside the clip window, so the 0 comes from asking for 5 columns of an
    // object only 4 wide.
    EXPECT_EQ(voDraw::AddDraw(150, 150, id, 0, 0, 5, 4), 0);
}

TEST_F(Effects, MirrorKeepsItsPictureInPlaceWhenClipped) {
    std::mt19937 rng(5);
    const int id = RandomPicture(20, 10, &rng, 1000000);
    voDraw::SetClipWindow(105, 0, 800, 600);
    ASSERT_EQ(voDraw::MirrorDraw(100, 50, 3, id, 0, 0, 20, 10), 1);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Mode 3 flips both ways. Clipping hides the first five columns without shifting the
            // rest: screen column 105 shows source column 19 - 5 = 14, not 19.
            const uint32_t want = x + 100 < 105 ? 0 : Src(id, 19 - x, 9 - y);
            ASSERT_EQ(Back(100 + x, 50 + y), want) << x << "," << y;
        }
    }
}

TEST_F(Effects, RotationByZeroAndHalfATurn) {
    std::mt19937 rng(8);
    const int id = RandomPicture(16, 12, &rng, 1000000);
    // The target corners (10, 10) and (26, 22) span exactly the 16 × 12 source, so no scaling
    // enters and angle 0 must be a plain copy.
    ASSERT_EQ(voDraw::RotateDraw(10, 10, 26, 22, 0, id, 0, 0, 16, 12), 1);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) ASSERT_EQ(Back(10 + x, 10 + y), Src(id, x, y));
    }
    voDraw::Clear();
    // A whole turn is added to the half turn, so angles of 360 and more have to wrap round.
    ASSERT_EQ(voDraw::RotateDraw(10, 10, 26, 22, 180 + 360, id, 0, 0, 16, 12), 1);
    // Half a turn maps pixel (x, y) to source (16 - x, 12 - y). Column 0 and row 0 would need
    // source column 16 and row 12, which do not exist, so they stay black.
    for (int x = 0; x < 16; ++x) EXPECT_EQ(Back(10 + x, 10), 0u);
    for (int y = 0; y < 12; ++y) EXPECT_EQ(Back(10, 10 + y), 0u);
    for (int y = 1; y < 12; ++y) {
        for (int x = 1; x < 16; ++x) ASSERT_EQ(Back(10 + x, 10 + y), Src(id, 16 - x, 12 - y));
    }
    EXPECT_EQ(voDraw::RotoZoomDraw(10, 10, 26, 22, 30, 0.0f, id, 0, 0, 16, 12), 1);  // scale 0
}

TEST_F(Effects, DisplaceAtLevelZeroAndRollOfAHundredRows) {
    std::mt19937 rng(3);
    const int id = RandomPicture(30, 100, &rng, 1000000);
    RandomBack(&rng);
    const std::vector<uint16_t> before = Snapshot();
    ASSERT_EQ(voDraw::DisplaceDraw(0, 0, 0.0f, id, 0, 0, 30, 100), 1);
    EXPECT_EQ(Snapshot(), before);

    voDraw::Clear();
    voSystem::frameTime = 1.0f / 60;
    ASSERT_EQ(voDraw::RollDraw(200, 100, 1, 10, id, 0, 0, 30, 100), 1);
    for (int o = 0; o < 110; ++o) {
        for (int x = 0; x < 30; ++x) {
            // Offsets 0 to 100, which is 101 rows, all show the source's first row; the rows after
            // them stay as cleared.
            const uint32_t want = o <= 100 ? Src(id, x, 0) : 0;
            ASSERT_EQ(Back(200 + x, 100 + o), want) << "row " << o;
        }
    }
}

TEST_F(Effects, RegionMembersStayInsideTheirRectangle) {
    std::mt19937 rng(4);
    RandomBack(&rng);
    const std::vector<uint16_t> before = Snapshot();
    // All four effects work inside the same 50 × 40 rectangle, so one comparison at the end covers
    // them. The mosaic circle, centre (125, 120) and radius 15, reaches only from 110 to 140
    // across and 105 to 135 down.
    ASSERT_EQ(voDraw::FireDraw(100, 100, 50, 40), 1);
    ASSERT_EQ(voDraw::SmokeDrawRGB(1, 0, 1, 100, 100, 50, 40), 1);
    ASSERT_EQ(voDraw::NoiseDraw(1, 100, 100, 50, 40), 1);
    ASSERT_EQ(voDraw::MosaicCircle(125, 120, 15, 4), 1);
    const std::vector<uint16_t> after = Snapshot();
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            if (x >= 100 && x < 150 && y >= 100 && y < 140) continue;
            ASSERT_EQ(after[y * 800 + x], before[y * 800 + x]) << x << "," << y;
        }
    }
    EXPECT_EQ(voDraw::FireDraw(790, 100, 50, 40), 0);  // reaches outside: refused
    EXPECT_EQ(voDraw::Zoom2(700, 500, 60, 50, 0), 1);
    // This area was not touched by the effects above, so the earlier snapshot still gives the
    // zoom's source. Each source pixel covers 2 × 2: column 701 still shows source column 700, and
    // column 702 starts source column 701.
    const uint16_t corner = before[500 * 800 + 700];
    EXPECT_EQ(Back(701, 501), corner);
    EXPECT_EQ(Back(702, 501), before[500 * 800 + 701]);
}

TEST_F(Effects, TunnelDistancesGiveOneDepth) {
    // Every texture row has one value of its own, y + 1, so a drawn pixel tells which row it came
    // from whatever its column.
    const int texture = voDraw::CreateObject(64, 64, 2);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            platform::WritePixel(voDraw::ObjectSurface(texture), x, y, y + 1);
    }
    voDraw::BuildTunnelTable(64, 64, 40, 40, -1, -1, -1, 0, 0, 0);
    ASSERT_EQ(voDraw::TunnelDraw(0, 0, 0, 0, texture), 1);
    // (20 + 3, 20 + 4), (20 - 5, 20) and (20, 20 + 5) all lie 5 from the centre.
    EXPECT_EQ(Back(23, 24), Back(15, 20));
    EXPECT_EQ(Back(20, 25), Back(15, 20));
    EXPECT_NE(Back(30, 20), Back(15, 20));
    EXPECT_EQ(voDraw::TunnelDraw(790, 0, 0, 0, texture), 0);  // the table does not fit there
}

TEST_F(Effects, ThirtyTwoBitDisplayIsRefused) {
    // The fixture's display is released first, and the depth has to be in the environment before
    // Screen opens the new one.
    voDraw::Release();
    setenv("VO_DISPLAY_DEPTH", "32", 1);
    ASSERT_EQ(voDraw::Screen(800, 600, 1), 1);
    unsetenv("VO_DISPLAY_DEPTH");
    const int id = voDraw::CreateObject(4, 4, 2);
    EXPECT_EQ(voDraw::GreyDraw(0, 0, id, 0, 0, 4, 4), 0);
    EXPECT_EQ(voDraw::FireDraw(0, 0, 10, 10), 0);
}

}  // namespace

namespace {

class MoreEffects : public test::DisplayTest {
protected:
    // A 4 × 3 picture: pixel (x, y) has red x + 1, green y + 1 (5-bit), blue 3.
    int Small() {
        const int id = voDraw::CreateObject(4, 3, 2);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x)
                platform::WritePixel(voDraw::ObjectSurface(id), x, y, Rgb5(x + 1, y + 1, 3));
        }
        return id;
    }
};

TEST_F(MoreEffects, ChannelMembers) {
    const int id = Small();
    voDraw::Clear();
    ASSERT_EQ(voDraw::MaskDraw(0, 0, 1, 0, 1, id, 0, 0, 4, 3), 1);
    EXPECT_EQ(Back(2, 1), Rgb5(3, 0, 3));
    // Source pixel (3, 2) has red 4, 6-bit green 6 and blue 3; blue times 100 would be 300, far
    // past its field.
    ASSERT_EQ(voDraw::DimDrawRGB(0, 0, 0.5f, 2.0f, 100.0f, id, 0, 0, 4, 3), 1);
    // Red halved, green doubled in its 6-bit field, blue held at its maximum.
    EXPECT_EQ(Back(3, 2), static_cast<uint32_t>((2 << 11) | (12 << 5) | 31));
    voDraw::FillWhite(0, 0, 10, 10);
    ASSERT_EQ(voDraw::GradientAlphaDraw(0, 0, 0.0f, 0.0f, 0.0f, 0, 1, 1, id, 0, 0, 4, 3), 1);
    // Alpha 0: column 0 keeps the white; later columns lose 1/32 per column.
    EXPECT_EQ(Back(0, 0), 0xFFFFu);
    EXPECT_EQ(Back(1, 0) >> 11, static_cast<uint32_t>(31 * 31 / 32));
    EXPECT_EQ(voDraw::GradientAlphaDraw(0, 0, 0.5f, 0.5f, 0.5f, 0, 0, 0, id, 0, 0, 4, 3),
              1);  // step 0
    voDraw::Clear();
    ASSERT_EQ(voDraw::BlurDraw(0, 0, 2, id, 0, 0, 4, 3), 1);
    // The block runs right and down from its pixel: the reds 1, 2, 1, 2 sum to 6 and give 1 by
    // integer division, and so do the greens.
    EXPECT_EQ(Back(0, 0), Rgb5((1 + 2 + 1 + 2) / 4, (1 + 1 + 2 + 2) / 4, 3));
    EXPECT_EQ(Back(3, 2), Rgb5(4, 3, 3));  // the block's others lie outside
}

TEST_F(MoreEffects, SmearRepeatsItsColumnToTheEdge) {
    const int id = Small();
    voDraw::Clear();
    ASSERT_EQ(voDraw::SmearDraw(700, 10, 0, 1, id, 0, 0, 4, 3), 1);
    EXPECT_EQ(Back(700, 0 + 10), Rgb5(1, 1, 3));
    EXPECT_EQ(Back(701, 10), Rgb5(2, 1, 3));
    // Column 1 is repeated from 701 to the screen's last column; each row keeps its own green,
    // here 3 for row 2.
    EXPECT_EQ(Back(799, 12), Rgb5(2, 3, 3));
    voDraw::Clear();
    ASSERT_EQ(voDraw::SmearDraw(50, 100, 3, 0, id, 0, 0, 4, 3), 1);
    EXPECT_EQ(Back(51, 0), Rgb5(2, 1, 3));    // above the picture: row 0
    EXPECT_EQ(Back(51, 101), Rgb5(2, 2, 3));  // rows past 0 keep their own
}

TEST_F(MoreEffects, GlowLightsAboveWithinTheClipWindow) {
    const int id = voDraw::CreateObject(1, 1, 2);
    platform::WritePixel(voDraw::ObjectSurface(id), 0, 0, Rgb5(31, 31, 31));
    voDraw::Clear();
    voDraw::SetClipWindow(0, 95, 800, 600);
    ASSERT_EQ(voDraw::GlowDraw(100, 100, 0, 0, 0, 0x40, 1, id, 0, 0, 1, 1), 1);
    EXPECT_EQ(Back(100, 100), Rgb5(31, 31, 31));
    EXPECT_GT(Back(100, 99), 0u);
    // Whole 16-bit values are compared, so red, in the top bits, decides first. The light must be
    // weaker further up.
    EXPECT_GT(Back(100, 99), Back(100, 95));
    EXPECT_EQ(Back(100, 94), 0u);  // outside the clip window
    EXPECT_EQ(Back(101, 99), 0u);  // only straight up
    EXPECT_EQ(Back(100, 101), 0u);
}

TEST_F(MoreEffects, RowMembers) {
    const int id = Small();
    voDraw::Clear();
    ASSERT_EQ(voDraw::ScanlineDraw(0, 0, 2, id, 0, 0, 4, 3), 1);
    EXPECT_EQ(Back(0, 0), 0u);
    EXPECT_EQ(Back(0, 1), 0u);
    EXPECT_EQ(Back(0, 2), Rgb5(1, 3, 3));
    voDraw::Clear();
    ASSERT_EQ(voDraw::JitterDraw(10, 10, 0, id, 0, 0, 4, 3), 1);
    EXPECT_EQ(Back(13, 12), Rgb5(4, 3, 3));
    voDraw::Clear();
    ASSERT_EQ(voDraw::JitterDraw(10, 10, 3, id, 0, 0, 4, 3), 1);
    for (int row = 0; row < 3; ++row) {
        int first = -1;
        for (int x = 0; x < 20 && first < 0; ++x) {
            if (Back(x, 10 + row) != 0) first = x;
        }
        // Each row may start from 3 left to 2 right of column 10. A row with nothing drawn leaves
        // first at -1 and fails here.
        EXPECT_GE(first, 7);
        EXPECT_LE(first, 12);
    }
    // Ripple with no amplitude, scale 1 and no shear is a plain copy.
    voDraw::Clear();
    ASSERT_EQ(voDraw::RippleDraw(20, 20, 0, 3, 1, 1.0f, 0.0f, id, 0, 0, 4, 3), 1);
    EXPECT_EQ(Back(23, 22), Rgb5(4, 3, 3));
    EXPECT_EQ(voDraw::RippleDraw(20, 20, 0, 3, 0, 1.0f, 0.0f, id, 0, 0, 4, 3), 1);  // step 0
}

}  // namespace

namespace {

class RegionEffects : public test::DisplayTest {};

TEST_F(RegionEffects, SmokeAveragesInPlaceAsWritten) {
    std::mt19937 rng(21);
    std::vector<uint16_t> expect(40 * 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const uint16_t p = static_cast<uint16_t>(rng() & 0xFFFF);
            platform::WritePixel(voDraw::backSurface, 200 + x, 100 + y, p);
            expect[y * 40 + x] = p;
        }
    }
    // In place, row by row: later pixels see the new left and upper values.
    for (int y = 1; y < 29; ++y) {
        for (int x = 1; x < 39; ++x) {
            // The left and upper neighbours already hold their new averages, the right and lower
            // ones their old values. Averaging from a separate copy would give other colours.
            const uint16_t n[4] = {expect[y * 40 + x - 1], expect[y * 40 + x + 1],
                                   expect[(y - 1) * 40 + x], expect[(y + 1) * 40 + x]};
            int r = 0, g = 0, b = 0;
            for (uint16_t p : n) {
                r += R(p);
                g += G(p);
                b += B(p);
            }
            expect[y * 40 + x] = Rgb5(r >> 2, g >> 2, b >> 2);
        }
    }
    ASSERT_EQ(voDraw::SmokeDraw(200, 100, 40, 30), 1);
    for (int y = 0; y < 30; ++y) {
        // The one-pixel border is never averaged, so it must come back unchanged, including
        // green's lowest bit.
        for (int x = 0; x < 40; ++x) ASSERT_EQ(Back(200 + x, 100 + y), expect[y * 40 + x]);
    }
}

TEST_F(RegionEffects, MosaicAndSparseZoom) {
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            platform::WritePixel(voDraw::backSurface, x, y, static_cast<uint32_t>(x + y * 3) | 1);
        }
    }
    ASSERT_EQ(voDraw::MosaicCircle(400, 300, 20, 8), 1);
    EXPECT_EQ(Back(403, 303), Back(396, 300));  // one block: (396, 296) to (403, 303)
    // 19 left of and 19 above the centre is inside the circle's square but outside the circle: 19²
    // + 19² = 722, more than 20² = 400.
    EXPECT_EQ(Back(381, 281), static_cast<uint32_t>(381 + 281 * 3) | 1);  // a corner outside
    // Both pixels are read before the zoom, which writes its enlarged blocks over its own source
    // area.
    const uint32_t before = Back(10, 10);
    const uint32_t right = Back(11, 10);
    ASSERT_EQ(voDraw::Zoom4(10, 10, 20, 20, 1), 1);
    EXPECT_EQ(Back(11, 11), before);  // the written 2 × 2 of the block
    EXPECT_EQ(Back(14, 10), right);
    EXPECT_EQ(voDraw::Zoom4(10, 10, 201, 20, 0), 0);  // 804 wide: past object 0
}

}  // namespace
