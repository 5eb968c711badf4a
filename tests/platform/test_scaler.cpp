// The engine's scaler: where the picture goes in a larger target, and the
// fast scaler against its plain reference over random pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/scaler.h"

namespace {

using platform::PictureRect;
using platform::ScaleMode;

struct FitCase {
    int targetW, targetH;
    ScaleMode mode;
    PictureRect want;
};

constexpr FitCase kFits[] = {
    {800, 600, ScaleMode::kSharp, {0, 0, 800, 600}},
    {1600, 1200, ScaleMode::kSharp, {0, 0, 1600, 1200}},
    {1920, 1080, ScaleMode::kSharp, {240, 0, 1440, 1080}},  // bars left and right
    {1000, 1200, ScaleMode::kSmooth, {0, 225, 1000, 750}},  // bars above and below
    {1920, 1080, ScaleMode::kInteger, {560, 240, 800, 600}},
    {2560, 1440, ScaleMode::kInteger, {480, 120, 1600, 1200}},
    {400, 300, ScaleMode::kInteger, {0, 0, 400, 300}},  // below 1 ×: fitted all the same
    {0, 600, ScaleMode::kSharp, {0, 0, 0, 0}},
};

TEST(Scaler, FitsTheFourByThreePictureCentred) {
    for (const FitCase& c : kFits) {
        const PictureRect got = platform::FitPicture(800, 600, c.targetW, c.targetH, c.mode);
        EXPECT_EQ(got.x, c.want.x) << c.targetW << "x" << c.targetH;
        EXPECT_EQ(got.y, c.want.y) << c.targetW << "x" << c.targetH;
        EXPECT_EQ(got.w, c.want.w) << c.targetW << "x" << c.targetH;
        EXPECT_EQ(got.h, c.want.h) << c.targetW << "x" << c.targetH;
    }
}

struct ScaleCase {
    int sourceW, sourceH, targetW, targetH;
    ScaleMode mode;
    int bits;
};

// Whole factors, fractions above and below two, a shrink, both depths, odd
// widths that leave a remainder after the eight-pixel steps.
constexpr ScaleCase kScales[] = {
    {40, 30, 80, 60, ScaleMode::kSharp, 16},    {40, 30, 100, 75, ScaleMode::kSharp, 16},
    {40, 30, 100, 75, ScaleMode::kSmooth, 32},  {40, 30, 131, 97, ScaleMode::kSharp, 32},
    {40, 30, 131, 97, ScaleMode::kInteger, 16}, {40, 30, 21, 15, ScaleMode::kSmooth, 16},
    {13, 7, 59, 31, ScaleMode::kSharp, 16},     {800, 600, 1440, 1080, ScaleMode::kSharp, 16},
};

TEST(Scaler, MatchesThePlainReference) {
    std::mt19937 random(7);
    for (const ScaleCase& c : kScales) {
        const int bytes = c.bits / 8;
        const int pitch = c.sourceW * bytes + 6;  // padded rows
        std::vector<uint8_t> source(static_cast<size_t>(pitch) * c.sourceH);
        for (uint8_t& b : source) b = static_cast<uint8_t>(random());
        const PictureRect rect =
            platform::FitPicture(c.sourceW, c.sourceH, c.targetW, c.targetH, c.mode);
        platform::ScalePlan plan;
        platform::PlanScale(c.sourceW, c.sourceH, rect, c.mode, &plan);
        std::vector<uint32_t> fast(static_cast<size_t>(c.targetW) * c.targetH, 0xDEADBEEF);
        std::vector<uint32_t> plain = fast;
        platform::ScalePicture(&plan, source.data(), pitch, c.bits, fast.data(), c.targetW * 4);
        platform::ScalePictureReference(plan, source.data(), pitch, c.bits, plain.data(),
                                        c.targetW * 4);
        ASSERT_EQ(fast, plain) << c.targetW << "x" << c.targetH << " from " << c.sourceW;
        // Outside the picture nothing is written.
        if (rect.x > 0) {
            EXPECT_EQ(fast[0], 0xDEADBEEFu);
        }
    }
}

// A whole factor replicates: each source pixel becomes a square of itself.
TEST(Scaler, WholeFactorsReplicateExactly) {
    std::vector<uint32_t> source = {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203};
    platform::ScalePlan plan;
    platform::PlanScale(3, 2, {0, 0, 9, 6}, ScaleMode::kSharp, &plan);
    std::vector<uint32_t> target(9 * 6);
    platform::ScalePicture(&plan, source.data(), 3 * 4, 32, target.data(), 9 * 4);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 9; ++x) {
            EXPECT_EQ(target[y * 9 + x], 0xFF000000u | source[(y / 3) * 3 + x / 3])
                << x << "," << y;
        }
    }
}

// Sharp keeps pixels crisp: at 2.5 × the seam between two source pixels is
// one enlarged pixel wide (1.25 target pixels, so at most two columns), where
// smooth blends nearly everywhere.
TEST(Scaler, SharpBlendsOnlyTheSeams) {
    auto blended = [](ScaleMode mode) {
        platform::ScalePlan plan;
        platform::PlanScale(100, 75, {0, 0, 250, 187}, mode, &plan);
        int count = 0;
        for (uint32_t w : plan.columns.weight) count += w != 0;
        return count;
    };
    EXPECT_LE(blended(ScaleMode::kSharp), 150);
    EXPECT_GT(blended(ScaleMode::kSmooth), 180);
    EXPECT_EQ(blended(ScaleMode::kInteger), blended(ScaleMode::kSharp));  // same plan when fitted
}

}  // namespace
