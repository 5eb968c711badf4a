// BMP pictures through voDraw::LoadObject: the file as the engine loads a
// sprite, decoded by SDL and converted to the display's format.
#include <cstdlib>
#include <cstring>

#include "draw/display.h"
#include "draw/sprites.h"
#include "fuzz/fuzz.h"
#include "platform/surface.h"

namespace {

// One BMP with a header of the given size (40: BITMAPINFOHEADER, 108: V4,
// 124: V5, 12: OS/2 core), its fields listed for the mutations.
fuzz::Seed Bmp(const char* name, int headerSize, int width, int height, int bits, int compression,
               int colours, const fuzz::Bytes& body) {
    fuzz::Seed seed{name, {}, {}};
    fuzz::Bytes& b = seed.bytes;
    const bool core = headerSize == 12;
    const uint32_t paletteBytes = static_cast<uint32_t>(colours * (core ? 3 : 4));
    const bool masks = compression == 3 && headerSize == 40;
    const uint32_t offset = 14 + headerSize + paletteBytes + (masks ? 12 : 0);
    b = {'B', 'M'};
    seed.fields.push_back({b.size(), 4});
    fuzz::Put32(&b, offset + static_cast<uint32_t>(body.size()));
    fuzz::Put32(&b, 0);
    seed.fields.push_back({b.size(), 4});
    fuzz::Put32(&b, offset);
    seed.fields.push_back({b.size(), 4});
    fuzz::Put32(&b, static_cast<uint32_t>(headerSize));
    if (core) {
        seed.fields.push_back({b.size(), 2});
        fuzz::Put16(&b, static_cast<uint32_t>(width));
        seed.fields.push_back({b.size(), 2});
        fuzz::Put16(&b, static_cast<uint32_t>(height));
        fuzz::Put16(&b, 1);
        seed.fields.push_back({b.size(), 2});
        fuzz::Put16(&b, static_cast<uint32_t>(bits));
    } else {
        seed.fields.push_back({b.size(), 4});
        fuzz::Put32(&b, static_cast<uint32_t>(width));
        seed.fields.push_back({b.size(), 4});
        fuzz::Put32(&b, static_cast<uint32_t>(height));
        fuzz::Put16(&b, 1);
        seed.fields.push_back({b.size(), 2});
        fuzz::Put16(&b, static_cast<uint32_t>(bits));
        seed.fields.push_back({b.size(), 4});
        fuzz::Put32(&b, static_cast<uint32_t>(compression));
        seed.fields.push_back({b.size(), 4});
        fuzz::Put32(&b, static_cast<uint32_t>(body.size()));
        fuzz::Put32(&b, 2835);
        fuzz::Put32(&b, 2835);
        seed.fields.push_back({b.size(), 4});
        fuzz::Put32(&b, static_cast<uint32_t>(colours));
        fuzz::Put32(&b, 0);
        if (headerSize > 40 || masks) {
            // Red, green, blue (and alpha) masks of a 5-6-5 picture; the rest of
            // a V4/V5 header stays zero.
            fuzz::Put32(&b, 0xF800);
            fuzz::Put32(&b, 0x07E0);
            fuzz::Put32(&b, 0x001F);
            if (headerSize > 40) {
                fuzz::Put32(&b, 0);
                b.resize(14 + static_cast<size_t>(headerSize), 0);
            }
        }
    }
    for (int i = 0; i < colours; ++i) {
        b.push_back(static_cast<uint8_t>(i * 37));
        b.push_back(static_cast<uint8_t>(i * 91));
        b.push_back(static_cast<uint8_t>(255 - i));
        if (!core) b.push_back(0);
    }
    b.insert(b.end(), body.begin(), body.end());
    return seed;
}

// Rows of a picture, each padded to four bytes, filled with a pattern kept
// inside a palette of `mask` + 1 colours.
fuzz::Bytes Rows(int width, int height, int bits, uint8_t mask = 0xFF) {
    const size_t row = static_cast<size_t>((width * bits + 31) / 32) * 4;
    fuzz::Bytes body(row * static_cast<size_t>(height < 0 ? -height : height));
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 7 + 3) & mask;
    return body;
}

}  // namespace

namespace fuzz {

std::vector<Seed> Seeds() {
    // RLE8 of a 4 × 2 picture: a run, literal pixels, end of line, end of picture.
    const Bytes rle8 = {4, 1, 0, 0, 0, 4, 2, 3, 4, 5, 0, 1};
    const Bytes rle4 = {4, 0x12, 0, 0, 0, 4, 0x34, 0x56, 0, 1};
    // Skips of a 6 x 4 picture: delta, end of line over an empty row, an odd
    // literal and its padding, end of picture within the top row.
    const Bytes rle8Skips = {0, 2, 2, 1, 3, 1, 0, 0, 0, 3, 4, 5, 6, 0, 0, 0, 2, 7, 0, 1};
    const Bytes rle4Skips = {0, 2, 2,    1,    3,    0x12, 0, 0,    0, 0,
                             0, 5, 0x34, 0x56, 0x70, 0,    2, 0x77, 0, 1};
    return {
        Bmp("24bit", 40, 5, 3, 24, 0, 0, Rows(5, 3, 24)),
        Bmp("32bit_top_down", 40, 3, -4, 32, 0, 0, Rows(3, -4, 32)),
        Bmp("8bit_palette", 40, 6, 2, 8, 0, 16, Rows(6, 2, 8, 0x0F)),
        Bmp("4bit_palette", 40, 7, 3, 4, 0, 16, Rows(7, 3, 4)),
        Bmp("1bit_palette", 40, 9, 2, 1, 0, 2, Rows(9, 2, 1)),
        Bmp("rle8", 40, 4, 2, 8, 1, 8, rle8),
        Bmp("rle4", 40, 4, 2, 4, 2, 8, rle4),
        Bmp("rle8_skips", 40, 6, 4, 8, 1, 8, rle8Skips),
        Bmp("rle4_skips", 40, 6, 4, 4, 2, 8, rle4Skips),
        Bmp("16bit_555", 40, 3, 2, 16, 0, 0, Rows(3, 2, 16)),
        Bmp("16bit_bitfields", 40, 4, 3, 16, 3, 0, Rows(4, 3, 16)),
        Bmp("v4_header", 108, 4, 2, 16, 3, 0, Rows(4, 2, 16)),
        Bmp("os2_core", 12, 3, 3, 8, 0, 4, Rows(3, 3, 8, 0x03)),
    };
}

std::vector<Bytes> Regressions() {
    // A run-length picture of 30000 x 30000 that ends at once: it was decoded
    // into almost a gigabyte from 60 bytes.
    Bytes rows;
    for (int row = 0; row < 4100; ++row) rows.insert(rows.end(), {0, 0});
    rows.insert(rows.end(), {0, 1});
    return {Bmp("rle8_bomb", 40, 30000, 30000, 8, 1, 1, {0, 1}).bytes,
            // Every row of 65535 x 4100 reached by end-of-line codes, 8 KiB:
            // only the size cap keeps it from a gigabyte.
            Bmp("rle8_rows", 40, 65535, 4100, 8, 1, 1, rows).bytes};
}

}  // namespace fuzz

namespace {

// The same file decoded for a 16-bit and a 32-bit display: both accept it or
// neither, and the 16-bit pixels are the 32-bit colours cut to 5-6-5.
void CompareDepths(const uint8_t* data, size_t size, bool loaded) {
    platform::Surface* narrow = platform::LoadBmp(data, size);
    setenv("VO_DISPLAY_DEPTH", "32", 1);
    platform::Surface* wide = platform::LoadBmp(data, size);
    unsetenv("VO_DISPLAY_DEPTH");
    if ((narrow != nullptr) != loaded || (wide != nullptr) != loaded) {
        fuzz::Fail("the display depths disagree on whether the file is a picture");
    }
    if (loaded) {
        if (narrow->width != wide->width || narrow->height != wide->height) {
            fuzz::Fail("the display depths disagree on the picture's size");
        }
        const platform::PixelFormat format16 = {16, 0xF800, 0x07E0, 0x001F};
        for (int y = 0; y < narrow->height; ++y) {
            for (int x = 0; x < narrow->width; ++x) {
                const uint32_t c = platform::ReadPixel(wide, x, y);
                const uint32_t expected =
                    platform::MapRgb(format16, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
                if (platform::ReadPixel(narrow, x, y) != expected) {
                    fuzz::Fail("the display depths decode a pixel differently");
                }
            }
        }
    }
    platform::ReleaseSurface(narrow);
    platform::ReleaseSurface(wide);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartDisplay();
    const std::string name = fuzz::WriteScratch("p.bmp", data, size);
    const int id = voDraw::LoadObject(name.c_str(), 1);
    if (id != 0) {
        const voDraw::SpriteObject& r = voDraw::objectTable[id];
        if (r.surface == nullptr || r.surface->width != r.width || r.surface->height != r.height) {
            fuzz::Fail("a loaded picture's record does not match its surface");
        }
        fuzz::Accepted();
        voDraw::ReleaseObject(id);
    }
    fuzz::FreeFailedSprites();
    CompareDepths(data, size, id != 0);
    return 0;
}
