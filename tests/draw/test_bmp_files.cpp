// BMP files as other tools write them: 16-bit pictures of every channel
// layout, run-length pictures that skip pixels with end-of-line and delta
// codes, and ImageMagick's own 16-bit files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "draw/bmp_builder.h"
#include "platform/surface.h"

namespace {

using platform::PixelFormat;
using platform::Surface;

// Hand-made and ImageMagick-made BMP files go through platform::LoadBmp, and the decoded pixels
// are compared with known colours or index rows. Most cases are decoded twice, through
// LoadAtBothDepths: the 32-bit surface shows the widened channels exactly, and the 5-6-5 one must
// hold the same colour cut to fewer bits. Run-length cases use a grey palette whose levels encode
// the index, so that a decoded picture can be read back as rows of digits. The VO_DISPLAY_DEPTH
// environment variable is shared state: it has to be unset for a plain LoadBmp call to give the
// 5-6-5 layout that the tests expect.
constexpr PixelFormat k565 = {16, 0xF800, 0x07E0, 0x001F};

// Lets unique_ptr own what LoadBmp returns. unique_ptr doesn't call its deleter on null, so a
// refused file never reaches ReleaseSurface.
struct SurfaceDeleter {
    void operator()(Surface* s) const { platform::ReleaseSurface(s); }
};
using SurfacePtr = std::unique_ptr<Surface, SurfaceDeleter>;

// The file decoded for the 5-6-5 desktop and for the 32-bit one.
struct BothDepths {
    // Either pointer is null when that load was refused, so the tests assert both before reading
    // pixels.
    SurfacePtr narrow;
    SurfacePtr wide;
};

BothDepths LoadAtBothDepths(const std::vector<uint8_t>& file) {
    BothDepths loaded;
    // Loaded before the variable is set, since this one relies on the default depth.
    loaded.narrow.reset(platform::LoadBmp(file.data(), file.size()));
    setenv("VO_DISPLAY_DEPTH", "32", 1);
    loaded.wide.reset(platform::LoadBmp(file.data(), file.size()));
    // Unset again so that later loads in this process get the 5-6-5 default back.
    unsetenv("VO_DISPLAY_DEPTH");
    return loaded;
}

uint32_t WidePixel(const Surface* s, int x, int y) {
    // Drops the top byte, which carries no colour, so that results compare directly with 0xRRGGBB
    // values.
    return platform::ReadPixel(s, x, y) & 0xFFFFFF;
}

// A channel narrower than its display field is widened by repeating its high
// bits: full scale stays full scale at both depths.
TEST(BmpFiles, NarrowChannelsWidenByRepeatingTheirHighBits) {
    // With no masks MakeBmp writes compression 0. Three masks follow a 40-byte header, while four
    // make it declare a 56-byte header with the alpha mask inside.
    const std::vector<uint32_t> rgb555 = {};  // the default 16-bit layout
    const std::vector<uint32_t> rgb565 = {0xF800, 0x07E0, 0x001F};
    const std::vector<uint32_t> bgr565 = {0x001F, 0x07E0, 0xF800};
    const std::vector<uint32_t> argb1555 = {0x7C00, 0x03E0, 0x001F, 0x8000};
    const std::vector<uint32_t> argb4444 = {0x0F00, 0x00F0, 0x000F, 0xF000};
    const std::vector<uint32_t> argb2101010 = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000};
    // Expected values follow from the bit patterns. Five-bit 3 is 00011; appending its top three
    // bits gives 00011000, or 0x18, and 30 (11110) gives 11110111, or 0xF7. Six-bit 1 repeats only
    // two bits and gives 0x04. Ten-bit 0x201 is cut to its top eight bits, 0x80.
    const struct {
        const char* what;
        int bits;
        std::vector<uint32_t> masks;
        uint32_t pixel;
        uint32_t wide;  // 0xRRGGBB on the 32-bit desktop
    } cases[] = {
        {"5-5-5 white", 16, rgb555, 0x7FFF, 0xFFFFFF},
        {"5-5-5 magenta", 16, rgb555, 0x7C1F, 0xFF00FF},
        {"5-5-5 black", 16, rgb555, 0x0000, 0x000000},
        {"5-5-5 16, 16, 16", 16, rgb555, 16 << 10 | 16 << 5 | 16, 0x848484},
        {"5-5-5 3, 1, 30", 16, rgb555, 3 << 10 | 1 << 5 | 30, 0x1808F7},
        {"5-6-5 white", 16, rgb565, 0xFFFF, 0xFFFFFF},
        {"5-6-5 magenta", 16, rgb565, 0xF81F, 0xFF00FF},
        {"5-6-5 1, 1, 1", 16, rgb565, 1 << 11 | 1 << 5 | 1, 0x080408},
        {"5-6-5 blue first", 16, bgr565, 0x001F, 0xFF0000},
        {"1-5-5-5 white, alpha ignored", 16, argb1555, 0xFFFF, 0xFFFFFF},
        {"1-5-5-5 transparent 30, 0, 31", 16, argb1555, 30 << 10 | 31, 0xF700FF},
        {"4-4-4-4 white", 16, argb4444, 0xFFFF, 0xFFFFFF},
        {"4-4-4-4 10, 5, 15", 16, argb4444, 0x0A5F, 0xAA55FF},
        {"2-10-10-10 keeps the top 8 bits", 32, argb2101010, 0x3FF00000 | 0x201 << 10 | 0x0FF,
         0xFF803F},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> file = test::MakeBmp(1, 1, c.bits, {}, {c.pixel}, {}, c.masks);
        const BothDepths loaded = LoadAtBothDepths(file);
        ASSERT_NE(loaded.narrow, nullptr) << c.what;
        ASSERT_NE(loaded.wide, nullptr) << c.what;
        EXPECT_EQ(WidePixel(loaded.wide.get(), 0, 0), c.wide) << c.what;
        // The 5-6-5 desktop holds the same colour cut to its fields.
        EXPECT_EQ(platform::ReadPixel(loaded.narrow.get(), 0, 0),
                  platform::MapRgb(k565, c.wide >> 16, (c.wide >> 8) & 0xFF, c.wide & 0xFF))
            << c.what;
    }
}

// Index rows, top row first, of a decoded palette picture whose palette
// entry i is grey level 10 * i.
std::vector<std::string> Indices(const Surface* s) {
    std::vector<std::string> rows;
    for (int y = 0; y < s->height; ++y) {
        std::string row;
        for (int x = 0; x < s->width; ++x) {
            // The low byte is the blue channel only on a 32-bit surface; in 5-6-5 it would mix
            // blue with part of green. Pass the wide surface here.
            const uint32_t grey = platform::ReadPixel(s, x, y) & 0xFF;
            // Grey 30 becomes '3'. This stays a digit only for indices 0 to 9.
            row += static_cast<char>('0' + grey / 10);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<test::Rgb> GreyPalette(int colours) {
    std::vector<test::Rgb> palette;
    for (int i = 0; i < colours; ++i) {
        // Levels have to fit a byte, so 25 is the highest index that works; the tests ask for 10
        // colours.
        const auto level = static_cast<uint8_t>(10 * i);
        palette.push_back({level, level, level});
    }
    return palette;
}

// Run-length codes: a run, end of line, delta, literal pixels, end of picture.
// What the stream skips stays at index 0. Rows are coded bottom row first.
TEST(BmpFiles, RunLengthSkipsLeaveTheBackground) {
    // In the first stream, 3,1 draws 111 on the bottom row and 0,0 moves up one. The delta 0,2,2,1
    // then goes two right and one up, where 0,3 copies 2,3,2 and a padding byte keeps the literal
    // at an even length. After another 0,0, the run 1,3 starts the top row and 0,1 ends the
    // picture. Pixels outside the picture are dropped, not wrapped into the next row.
    const struct {
        const char* what;
        int width, height, bits;
        std::vector<uint8_t> stream;
        std::vector<std::string> rows;
    } cases[] = {
        {"RLE8 runs, end of line, delta, literal",
         5,
         4,
         8,
         {3, 1, 0, 0, 0, 2, 2, 1, 0, 3, 2, 3, 2, 0, 0, 0, 1, 3, 0, 1},
         {"30000", "00232", "00000", "11100"}},
        {"RLE4 the same picture",
         5,
         4,
         4,
         {3, 0x11, 0, 0, 0, 2, 2, 1, 0, 3, 0x23, 0x20, 0, 0, 1, 0x30, 0, 1},
         {"30000", "00232", "00000", "11100"}},
        {"RLE4 runs alternate their two indices", 5, 1, 4, {5, 0x12, 0, 1}, {"12121"}},
        {"RLE4 odd literal, padded, then a delta along the row",
         6,
         2,
         4,
         {0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 0, 2, 4, 0, 2, 0x66, 0, 1},
         {"000066", "123450"}},
        {"RLE8 end of picture within the top row",
         4,
         2,
         8,
         {4, 2, 0, 0, 1, 5, 0, 1},
         {"5000", "2222"}},
        {"RLE8 delta past the picture's corner",
         3,
         2,
         8,
         {2, 4, 0, 2, 9, 9, 1, 7, 0, 1},
         {"000", "440"}},
        {"RLE8 a run past the row's end, as row padding is coded",
         3,
         2,
         8,
         {4, 6, 0, 0, 4, 8, 0, 0, 0, 1},
         {"888", "666"}},
    };
    for (const auto& c : cases) {
        // The pixel list can be empty because a non-empty stream makes MakeBmp ignore it.
        const std::vector<uint8_t> file =
            test::MakeBmp(c.width, c.height, c.bits, GreyPalette(10), {}, c.stream);
        const BothDepths loaded = LoadAtBothDepths(file);
        ASSERT_NE(loaded.narrow, nullptr) << c.what;
        ASSERT_NE(loaded.wide, nullptr) << c.what;
        EXPECT_EQ(Indices(loaded.wide.get()), c.rows) << c.what;
    }
}

// A wide sheet that is mostly empty codes each empty row as one end-of-line
// code: far more pixels than its bytes could hold as runs.
TEST(BmpFiles, RunLengthRowsOfEndOfLineLoad) {
    constexpr int kWidth = 2784, kHeight = 600;
    for (const int bits : {8, 4}) {
        // The picture has 1,670,400 pixels but its stream only 1,208 bytes, which as runs of at
        // most 255 could cover about 154,000. A size check based on run length alone would wrongly
        // refuse it.
        std::vector<uint8_t> stream = {2, static_cast<uint8_t>(bits == 8 ? 3 : 0x33)};
        // One code fewer than there are rows: 599 steps lead from the bottom row to the top one.
        for (int row = 0; row < kHeight - 1; ++row) stream.insert(stream.end(), {0, 0});
        // A delta of 200 right and 0 up, then a single pixel of index 4, so x 199 must still be
        // background.
        stream.insert(stream.end(),
                      {0, 2, 200, 0, 1, static_cast<uint8_t>(bits == 8 ? 4 : 0x44), 0, 1});
        const std::vector<uint8_t> file =
            test::MakeBmp(kWidth, kHeight, bits, GreyPalette(10), {}, stream);
        SurfacePtr s(platform::LoadBmp(file.data(), file.size()));
        ASSERT_NE(s, nullptr) << bits << "-bit";
        EXPECT_EQ(s->width, kWidth);
        const uint32_t background = platform::MapRgb(k565, 0, 0, 0);
        const uint32_t three = platform::MapRgb(k565, 30, 30, 30);
        const uint32_t four = platform::MapRgb(k565, 40, 40, 40);
        EXPECT_EQ(platform::ReadPixel(s.get(), 1, kHeight - 1), three);
        EXPECT_EQ(platform::ReadPixel(s.get(), 2, kHeight - 1), background);
        EXPECT_EQ(platform::ReadPixel(s.get(), 200, 0), four);
        EXPECT_EQ(platform::ReadPixel(s.get(), 199, 0), background);
        EXPECT_EQ(platform::ReadPixel(s.get(), kWidth - 1, kHeight / 2), background);
    }
}

// A stream that stops before its picture's last row claims pixels it does
// not hold; one that reaches them all still may not pass the size cap.
TEST(BmpFiles, RunLengthPicturesBeyondTheirStreamOrTheCapAreRefused) {
    // 4,099 codes already reach the top row of the 4,100-row case, so its refusal must come from
    // the size, 33,587,200 pixels, and not from missing rows.
    std::vector<uint8_t> eolRows;
    for (int row = 0; row < 4100; ++row) eolRows.insert(eolRows.end(), {0, 0});
    eolRows.insert(eolRows.end(), {0, 1});
    // The cut literal comes after three end-of-line codes, so it is already on the top of four
    // rows; what it lacks is pixel data, not rows.
    const struct {
        const char* what;
        int width, height, bits;
        std::vector<uint8_t> stream;
    } cases[] = {
        {"end of picture in the first of four rows", 5, 4, 8, {5, 1, 0, 1}},
        {"RLE4 end of picture in the first of four rows", 5, 4, 4, {5, 0x11, 0, 1}},
        {"a delta cut short", 5, 4, 8, {0, 0, 0, 2, 1}},
        {"literal pixels cut short", 5, 4, 8, {0, 0, 0, 0, 0, 0, 0, 5, 1, 2}},
        {"every row reached, 8192 x 4100 pixels", 8192, 4100, 8, eolRows},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> file =
            test::MakeBmp(c.width, c.height, c.bits, GreyPalette(10), {}, c.stream);
        SurfacePtr s(platform::LoadBmp(file.data(), file.size()));
        EXPECT_EQ(s, nullptr) << c.what;
    }
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    // A file that can't be opened yields an empty vector, which the caller's size check catches.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ImageMagick's 16-bit files: white, magenta and black stay exactly those.
TEST(BmpFiles, ImageMagicksSixteenBitFilesKeepFullScale) {
    const std::string folder = "bmp_files_imagemagick";
    std::filesystem::create_directories(folder);
    for (const char* subtype : {"RGB555", "RGB565", "ARGB1555", "ARGB4444"}) {
        const std::string path = folder + "/" + subtype + ".bmp";
        // The command needs ImageMagick's convert on the path. Alpha is switched off for the RGB
        // subtypes and left alone for those starting with 'A'.
        const std::string command =
            std::string(
                "convert -size 3x1 xc:white -fill magenta -draw 'point 1,0' -fill black "
                "-draw 'point 2,0' ") +
            (subtype[0] == 'A' ? "" : "-alpha off ") + "-define bmp:subtype=" + subtype + " " +
            path;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::vector<uint8_t> file = ReadFile(path);
        // The bit count is at byte 28, after the 14-byte file header and 14 bytes of the info
        // header, so at least 30 bytes are needed to hold it.
        ASSERT_GE(file.size(), 30u) << subtype;
        // Guards against a file written at another depth, which could pass the colour checks
        // without testing 16-bit decoding.
        ASSERT_EQ(file[28], 16) << subtype << ": not written with 16 bits a pixel";
        const BothDepths loaded = LoadAtBothDepths(file);
        ASSERT_NE(loaded.narrow, nullptr) << subtype;
        ASSERT_NE(loaded.wide, nullptr) << subtype;
        const uint32_t colours[] = {0xFFFFFF, 0xFF00FF, 0x000000};
        for (int x = 0; x < 3; ++x) {
            const uint32_t c = colours[x];
            EXPECT_EQ(WidePixel(loaded.wide.get(), x, 0), c) << subtype << " pixel " << x;
            EXPECT_EQ(platform::ReadPixel(loaded.narrow.get(), x, 0),
                      platform::MapRgb(k565, c >> 16, (c >> 8) & 0xFF, c & 0xFF))
                << subtype << " pixel " << x;
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
