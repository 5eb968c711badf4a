// What the asset tests share: the generated game folder, whole-file reads,
// the project's palette and a reader for the generator's 24-bit BMPs.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string GameDir() {
    const char* dir = std::getenv("VO_GAME_DIR");
    return dir ? dir : ".";
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr uint32_t kPalette[32] = {
    0x000000, 0x222034, 0x45283c, 0x663931, 0x8f563b, 0xdf7126, 0xd9a066, 0xeec39a,
    0xfbf236, 0x99e550, 0x6abe30, 0x37946e, 0x4b692f, 0x524b24, 0x323c39, 0x3f3f74,
    0x306082, 0x5b6ee1, 0x639bff, 0x5fcde4, 0xcbdbfc, 0xffffff, 0x9badb7, 0x847e87,
    0x696a6a, 0x595652, 0x76428a, 0xac3232, 0xd95763, 0xd77bba, 0x8f974a, 0x8a6f30,
};

// Pixels as 0xRRGGBB, top row first.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;
    uint32_t At(int x, int y) const { return rgb[size_t(y) * width + x]; }
};

// A 24-bit uncompressed BMP in the game folder, read bounds-checked; empty
// (width 0) when the file is not one.
inline Bitmap LoadBitmap(const std::string& relative) {
    const std::vector<uint8_t> file = ReadBytes(GameDir() + "/" + relative);
    auto u16 = [&](size_t at) { return uint32_t(file[at] | file[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    Bitmap bmp;
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M' || u16(28) != 24 || u32(30) != 0)
        return bmp;
    const int32_t width = int32_t(u32(18)), height = int32_t(u32(22));
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return bmp;
    const size_t rowBytes = (size_t(width) * 3 + 3) & ~size_t(3), offset = u32(10);
    if (offset > file.size() || (file.size() - offset) / rowBytes < size_t(height)) return bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.rgb.resize(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &file[offset + size_t(height - 1 - y) * rowBytes];
        for (int x = 0; x < width; ++x)
            bmp.rgb[size_t(y) * width + x] =
                row[x * 3] | row[x * 3 + 1] << 8 | row[x * 3 + 2] << 16;
    }
    return bmp;
}
