/*
 * Writes an uncompressed 24-bit picture in one pass: the 58 header bytes first, then one row at a
 * time as the caller's function delivers it, so that a single row is held in memory.
 */
#include "draw/bmp_file.h"

#include <cstdio>
#include <vector>

#include "platform/files.h"

namespace voDraw {

namespace {

constexpr int kHeaderBytes = 58;  // file header, information header, 4 zero bytes
constexpr uint32_t kInfoBytes = 40;
constexpr uint32_t kPixelsPerMetre = 2834;

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

std::vector<uint8_t> Header(uint32_t width, uint32_t height, uint32_t rowSize) {
    std::vector<uint8_t> h;
    h.reserve(kHeaderBytes);
    h.push_back('B');
    h.push_back('M');
    Put32(h, kHeaderBytes + rowSize * height);
    Put16(h, 0);
    Put16(h, 0);
    Put32(h, kHeaderBytes);
    Put32(h, kInfoBytes);
    Put32(h, width);
    Put32(h, height);
    Put16(h, 1);   // planes
    Put16(h, 24);  // bits per pixel
    Put32(h, 0);   // no compression
    Put32(h, rowSize * height);
    Put32(h, kPixelsPerMetre);
    Put32(h, kPixelsPerMetre);
    Put32(h, 0);  // colours used
    Put32(h, 0);  // important colours
    Put32(h, 0);  // gap before the pixels
    return h;
}

}  // namespace

bool WriteBmp24(const char* path, int width, int height,
                const std::function<void(int y, uint8_t* bgr)>& row) {
    if (width <= 0 || height <= 0) return false;
    std::FILE* file = platform::OpenFile(path, "wb");
    if (!file) return false;
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    const uint32_t rowSize = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const std::vector<uint8_t> header = Header(width, height, rowSize);
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    // Zero padding at each row's end.
    std::vector<uint8_t> bytes(rowSize, 0);
    // A positive height in the header means that the bottom row is stored first. One buffer serves
    // all rows, so the callback must stay within its width * 3 bytes or the padding stops being
    // zero.
    for (int y = height - 1; y >= 0 && ok; --y) {
        row(y, bytes.data());
        ok = std::fwrite(bytes.data(), 1, rowSize, file) == rowSize;
    }
    // The close comes first in the test so that it also runs after a failed write; its own failure
    // counts, as buffered bytes may reach the disk only then.
    return std::fclose(file) == 0 && ok;
}

}  // namespace voDraw
