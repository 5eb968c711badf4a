// The record of writes into a surface that keeps write marks: a tile it calls
// unchanged must hold exactly the pixels it held at the last look, whatever
// was written in between; and a frame drawn again the same way is found
// unchanged without looking.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "draw/blitters.h"
#include "draw/write_record.h"
#include "platform/surface.h"

namespace {

using platform::kWriteTileHeight;
using platform::kWriteTileWidth;
using platform::Surface;

// Not a whole number of tiles, so the last column and band are cut short.
constexpr int kWidth = 150;
constexpr int kHeight = 70;
constexpr int kColumns = (kWidth + kWriteTileWidth - 1) / kWriteTileWidth;
constexpr int kRows = (kHeight + kWriteTileHeight - 1) / kWriteTileHeight;

class WriteRecord : public ::testing::Test {
protected:
    void SetUp() override {
        back = platform::CreateSurface(kWidth, kHeight);
        ASSERT_NE(back, nullptr);
        platform::KeepWriteMarks(back, true);
        for (Surface*& s : sources) {
            s = platform::CreateSurface(64, 48);
            ASSERT_NE(s, nullptr);
            Paint(s);
        }
        platform::SetColorKey(sources[1], 0, 0);
        Look();
    }
    void TearDown() override {
        platform::ReleaseSurface(back);
        for (Surface* s : sources) platform::ReleaseSurface(s);
    }

    void Paint(Surface* s) {
        for (int y = 0; y < s->height; ++y) {
            for (int x = 0; x < s->width; ++x) {
                platform::WritePixel(s, x, y, random() % 4 == 0 ? 0 : random() & 0xFFFF);
            }
        }
    }

    uint16_t Pixel(int x, int y) const {
        return reinterpret_cast<const uint16_t*>(back->pixels + y * back->pitch)[x];
    }

    // Takes the record and checks every tile it calls unchanged against the
    // picture of the last look; returns how many tiles may have changed.
    int Look() {
        const std::vector<uint8_t>& changed = voDraw::TakeChangedTiles(back);
        EXPECT_EQ(changed.size(), static_cast<size_t>(kColumns * kRows));
        int mayHave = 0;
        for (int t = 0; t < static_cast<int>(changed.size()) && !picture.empty(); ++t) {
            if (changed[t]) {
                ++mayHave;
                continue;
            }
            const int column = t % kColumns;
            const int row = t / kColumns;
            for (int y = row * kWriteTileHeight;
                 y < std::min(kHeight, (row + 1) * kWriteTileHeight); ++y) {
                for (int x = column * kWriteTileWidth;
                     x < std::min(kWidth, (column + 1) * kWriteTileWidth); ++x) {
                    if (Pixel(x, y) != picture[y * kWidth + x]) {
                        ADD_FAILURE() << "tile " << t << " called unchanged, pixel " << x << ","
                                      << y << " differs";
                        return mayHave;
                    }
                }
            }
        }
        picture.resize(kWidth * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) picture[y * kWidth + x] = Pixel(x, y);
        }
        return mayHave;
    }

    // The stage's way: a clear, then copies of the sources.
    void DrawScene(int shift, bool cleared = true) {
        if (cleared) voDraw::Fill(back, {0, 0, kWidth, kHeight}, 0);
        voDraw::Blit(back, 0, 0, sources[0], {0, 0, 64, 48}, false);
        voDraw::Blit(back, 70 + shift, 10, sources[1], {0, 0, 64, 48}, true);
        voDraw::Blit(back, 20, 30, sources[2], {4, 4, 40, 30}, true);
    }

    Surface* back = nullptr;
    Surface* sources[3] = {};
    std::vector<uint16_t> picture;
    std::mt19937 random{7};
};

TEST_F(WriteRecord, TheSameFrameAgainIsUnchangedWithoutLooking) {
    DrawScene(0);
    EXPECT_EQ(Look(), kColumns * kRows) << "the first frame has nothing to match";
    DrawScene(0);
    EXPECT_EQ(Look(), 0);
    // Moved by a pixel: only the tiles the moved copy touches, now or before.
    DrawScene(1);
    const int moved = Look();
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, kColumns * kRows);
    // Nothing written at all.
    EXPECT_EQ(Look(), 0);
}

TEST_F(WriteRecord, UnchangedTilesHoldTheirPixelsWhateverIsWritten) {
    for (int frame = 0; frame < 400; ++frame) {
        const int what = static_cast<int>(random() % 10);
        // Now and then the copies go over what the last frame left.
        if (what != 0) DrawScene(static_cast<int>(random() % 3), what != 7 && what != 8);
        switch (what) {
            case 1:  // a source changes under the same copies
                platform::WritePixel(sources[random() % 3], static_cast<int>(random() % 64),
                                     static_cast<int>(random() % 48),
                                     static_cast<uint32_t>(random() & 0xFFFF));
                break;
            case 2:  // the key changes
                platform::SetColorKey(sources[1], random() & 1, random() & 1);
                break;
            case 3: {  // written straight into memory, its rectangle told
                const int x = static_cast<int>(random() % kWidth);
                const int y = static_cast<int>(random() % kHeight);
                reinterpret_cast<uint16_t*>(back->pixels + y * back->pitch)[x] ^= 0x0421;
                platform::MarkWrittenArea(back, {x, y, x + 1, y + 1});
                break;
            }
            case 4: {  // a small fill, kept or not by the next clear
                const int x = static_cast<int>(random() % (kWidth - 10));
                const int y = static_cast<int>(random() % (kHeight - 10));
                voDraw::Fill(back, {x, y, x + 10, y + 10}, static_cast<uint32_t>(random() & 1));
                break;
            }
            case 5:  // a stretch, and a locked write
                voDraw::StretchBlit(back, {5, 5, 100, 60}, sources[random() % 3], {0, 0, 64, 48},
                                    random() & 1);
                platform::Lock(back)[random() % 100] ^= 1;
                platform::Unlock(back);
                break;
            case 6:  // two frames drawn before one is looked at
                DrawScene(0);
                break;
            default:
                break;
        }
        Look();
    }
}

}  // namespace
