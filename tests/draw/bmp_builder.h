// Builds Windows BMP file images in memory for the loader tests.
#pragma once

#include <cstdint>
#include <vector>

namespace test {

struct Rgb {
    uint8_t r, g, b;
};

// Appends the low byte first, the order BMP headers use, and drops anything above 16 bits: 0x1234
// goes out as 34 12.
inline void Put16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(v & 0xFF);
    out->push_back((v >> 8) & 0xFF);
}

// Sends the low half before the high half, so the four bytes come out little-endian as well.
inline void Put32(std::vector<uint8_t>* out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// bits 1, 4, 8 (palette indices), 16, 24 or 32 (pixels); with `rle` holding
// an already encoded stream, RLE4 (bits 4) or RLE8. 16-bit pixels are stored
// as given, in the default 5-5-5 layout or, with `masks` (red, green, blue
// and, in a version 3 header, alpha), with those bit fields.
inline std::vector<uint8_t> MakeBmp(int width, int height, int bits,
                                    const std::vector<Rgb>& palette,
                                    const std::vector<uint32_t>& pixels,
                                    const std::vector<uint8_t>& rle = {},
                                    const std::vector<uint32_t>& masks = {}) {
    std::vector<uint8_t> data;
    const int rowBytes = ((width * bits + 31) / 32) * 4;
    std::vector<uint8_t> body;
    if (!rle.empty()) {
        body = rle;
    } else {
        for (int y = height - 1; y >= 0; --y) {
            std::vector<uint8_t> row(rowBytes, 0);
            for (int x = 0; x < width; ++x) {
                const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
                if (bits == 16) {
                    row[x * 2] = p & 0xFF;
                    row[x * 2 + 1] = (p >> 8) & 0xFF;
                } else if (bits == 24 || bits == 32) {
                    const int at = x * (bits / 8);
                    row[at] = p & 0xFF;
                    row[at + 1] = (p >> 8) & 0xFF;
                    row[at + 2] = (p >> 16) & 0xFF;
                    if (bits == 32) row[at + 3] = (p >> 24) & 0xFF;
                } else {
                    const int bit = x * bits;
                    row[bit / 8] |= static_cast<uint8_t>(p << (8 - bits - bit % 8));
                }
            }
            body.insert(body.end(), row.begin(), row.end());
        }
    }
    const uint32_t paletteBytes = static_cast<uint32_t>(palette.size() * 4);
    const uint32_t offset = 14 + 40 + static_cast<uint32_t>(masks.size() * 4) + paletteBytes;
    constexpr uint32_t kRle8 = 1, kRle4 = 2, kBitFields = 3;
    const uint32_t compression = !rle.empty()     ? (bits == 4 ? kRle4 : kRle8)
                                 : !masks.empty() ? kBitFields
                                                  : 0;
    data.push_back('B');
    data.push_back('M');
    Put32(&data, offset + static_cast<uint32_t>(body.size()));
    Put32(&data, 0);
    Put32(&data, offset);
    Put32(&data, masks.size() == 4 ? 56 : 40);
    Put32(&data, static_cast<uint32_t>(width));
    Put32(&data, static_cast<uint32_t>(height));
    Put16(&data, 1);
    Put16(&data, static_cast<uint32_t>(bits));
    Put32(&data, compression);
    Put32(&data, static_cast<uint32_t>(body.size()));
    Put32(&data, 2835);
    Put32(&data, 2835);
    Put32(&data, static_cast<uint32_t>(palette.size()));
    Put32(&data, 0);
    for (uint32_t mask : masks) Put32(&data, mask);
    for (const Rgb& c : palette) {
        data.push_back(c.b);
        data.push_back(c.g);
        data.push_back(c.r);
        data.push_back(0);
    }
    data.insert(data.end(), body.begin(), body.end());
    return data;
}

// 0x00RRGGBB pixels as a 24-bit BMP.
inline std::vector<uint8_t> MakeBmp24(int width, int height, const std::vector<uint32_t>& pixels) {
    return MakeBmp(width, height, 24, {}, pixels);
}

inline void Put32At(std::vector<uint8_t>* file, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*file)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Grows the 40-byte info header of a MakeBmp file to `size` bytes (zeros:
// no masks, no colour space), moving the palette and pixels along.
inline void WidenInfoHeader(std::vector<uint8_t>* file, uint32_t size) {
    const uint32_t extra = size - 40;
    file->insert(file->begin() + 14 + 40, extra, 0);
    auto read32 = [&](size_t at) {
        return uint32_t{(*file)[at]} | uint32_t{(*file)[at + 1]} << 8 |
               uint32_t{(*file)[at + 2]} << 16 | uint32_t{(*file)[at + 3]} << 24;
    };
    Put32At(file, 2, read32(2) + extra);
    Put32At(file, 10, read32(10) + extra);
    Put32At(file, 14, size);
}

}  // namespace test
