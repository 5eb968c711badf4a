// The change finder: which rectangles of a picture differ from the one taken
// before, in whole tiles clipped to the picture, runs joined downwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "draw/frame_changes.h"

namespace {

using voDraw::ChangedArea;

// 100 × 40 pixels, so the last tile column and band are cut short; rows padded.
constexpr int kWidth = 100;
constexpr int kHeight = 40;
constexpr int kPitchPixels = 104;

struct Pixel {
    int x;
    int y;
};

struct Case {
    const char* name;
    std::vector<Pixel> changed;
    std::vector<ChangedArea> areas;
};

const Case kCases[] = {
    {"nothing", {}, {}},
    {"top-left corner", {{0, 0}}, {{0, 0, 32, 16}}},
    {"bottom-right corner", {{99, 39}}, {{96, 32, 4, 8}}},
    {"two tiles side by side", {{31, 5}, {32, 5}}, {{0, 0, 64, 16}}},
    {"two tiles with a gap", {{0, 5}, {64, 5}}, {{0, 0, 32, 16}, {64, 0, 32, 16}}},
    {"a column of three bands", {{40, 0}, {40, 20}, {40, 39}}, {{32, 0, 32, 40}}},
    {"bands of different runs", {{0, 0}, {0, 16}, {32, 16}}, {{0, 0, 32, 16}, {0, 16, 64, 16}}},
    {"the last row of a band", {{10, 15}}, {{0, 0, 32, 16}}},
    {"the padding only", {{101, 3}}, {}},
};

}  // namespace

namespace platform {
void PrintTo(const PictureArea& a, std::ostream* out) {
    *out << "{" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << "}";
}
}  // namespace platform

namespace {

TEST(FrameChanges, ListsTheChangedTiles) {
    for (const Case& c : kCases) {
        std::vector<uint16_t> picture(kPitchPixels * kHeight, 0x1111);
        voDraw::FrameChanges changes;
        const auto* bytes = reinterpret_cast<const uint8_t*>(picture.data());
        EXPECT_FALSE(changes.Compare(bytes, kPitchPixels * 2, kWidth, kHeight, 2)) << c.name;
        for (const Pixel& p : c.changed) picture[p.y * kPitchPixels + p.x] ^= 0x0100;
        ASSERT_TRUE(changes.Compare(bytes, kPitchPixels * 2, kWidth, kHeight, 2)) << c.name;
        EXPECT_EQ(changes.Areas(), c.areas) << c.name;
        // What was found is taken: the same picture again shows no change.
        ASSERT_TRUE(changes.Compare(bytes, kPitchPixels * 2, kWidth, kHeight, 2));
        EXPECT_TRUE(changes.Areas().empty()) << c.name;
    }
}

TEST(FrameChanges, StartsAgainAfterForgettingOrANewShape) {
    std::vector<uint32_t> picture(kWidth * kHeight, 7);
    const auto* bytes = reinterpret_cast<const uint8_t*>(picture.data());
    voDraw::FrameChanges changes;
    EXPECT_FALSE(changes.Compare(bytes, kWidth * 4, kWidth, kHeight, 4));
    EXPECT_TRUE(changes.Compare(bytes, kWidth * 4, kWidth, kHeight, 4));
    // Four bytes a pixel: a tile is still 32 pixels wide.
    picture[kWidth * 20 + 33] = 8;
    ASSERT_TRUE(changes.Compare(bytes, kWidth * 4, kWidth, kHeight, 4));
    EXPECT_EQ(changes.Areas(), (std::vector<ChangedArea>{{32, 16, 32, 16}}));
    EXPECT_FALSE(changes.Compare(bytes, kWidth * 4, kWidth, kHeight - 1, 4));
    changes.Forget();
    EXPECT_FALSE(changes.Compare(bytes, kWidth * 4, kWidth, kHeight - 1, 4));
    EXPECT_TRUE(changes.Compare(bytes, kWidth * 4, kWidth, kHeight - 1, 4));
}

}  // namespace

namespace {

// Nearly everything changed: the next eight pictures go out whole and the last
// of them is taken; a change of under three quarters of the tiles asks for
// nothing of the kind.
TEST(FrameChanges, AFullChangeIsFollowedByEightWholePictures) {
    std::vector<uint16_t> picture(kPitchPixels * kHeight, 0);
    const auto* bytes = reinterpret_cast<const uint8_t*>(picture.data());
    voDraw::FrameChanges changes;
    changes.Compare(bytes, kPitchPixels * 2, kWidth, kHeight, 2);
    // 4 x 3 tiles: changing 8 of them is under three quarters.
    for (int x : {0, 32, 64, 96}) picture[x] = 1;
    for (int x : {0, 32, 64, 96}) picture[16 * kPitchPixels + x] = 1;
    ASSERT_TRUE(changes.Compare(bytes, kPitchPixels * 2, kWidth, kHeight, 2));
    EXPECT_FALSE(changes.WantsWhole());
    for (int x : {0, 32, 64}) picture[32 * kPitchPixels + x] = 1;
    for (uint16_t& p : picture) p ^= 2;
    ASSERT_TRUE(changes.Compare(bytes, kPitchPixels * 2, kWidth, kHeight, 2));
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(changes.WantsWhole()) << i;
        // Only the last one is taken: the pictures before it may differ.
        if (i < 7) picture[i] ^= 8;
        changes.PassWhole(bytes, kPitchPixels * 2, kWidth, kHeight, 2);
    }
    EXPECT_FALSE(changes.WantsWhole());
    ASSERT_TRUE(changes.Compare(bytes, kPitchPixels * 2, kWidth, kHeight, 2));
    EXPECT_TRUE(changes.Areas().empty());
    // What was taken whole is compared against exactly.
    picture[kPitchPixels * 39 + 99] ^= 4;
    ASSERT_TRUE(changes.Compare(bytes, kPitchPixels * 2, kWidth, kHeight, 2));
    EXPECT_EQ(changes.Areas(), (std::vector<ChangedArea>{{96, 32, 4, 8}}));
    changes.Compare(bytes, kPitchPixels * 2, kWidth, kHeight, 2);
    changes.Forget();
    EXPECT_FALSE(changes.WantsWhole());
}

}  // namespace
