/*
 * Writes the top-left area of the back buffer to a BMP file, converting one row at a time.
 * SaveScreenshot checks size and depth, locks the surface and keeps it locked while WriteFile puts
 * out the header and the rows. At 16 bits the colours come from pixelToRgb5, at 32 bits from the
 * shifts in pixelFormat, so display setup must have filled these in first.
 */
#include "draw/screenshot.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "draw/display.h"
#include "draw/pixel_tables.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "system/services.h"

namespace voDraw {

namespace {

// 14 + 40 + 4 bytes. Header() writes this value as the offset of the pixels too, so it must equal
// the number of bytes pushed there.
constexpr int kHeaderBytes = 58;  // file header, information header, 4 zero bytes
constexpr uint32_t kInfoBytes = 40;
constexpr uint32_t kPixelsPerMetre = 2834;

// BMP fields are little-endian, low byte first: 0x1234 is stored as 34 12.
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

// One row of the back buffer as blue, green, red bytes, padded with zeros.
void ConvertRow(const uint8_t* row, int depth, int width, std::vector<uint8_t>* out) {
    uint8_t* bgr = out->data();
    for (int x = 0; x < width; ++x, bgr += 3) {
        int r, g, b;
        if (depth == 16) {
            // The table has three bytes per pixel value, each channel 0 to 31. The shift by 3
            // scales them to 0 to 248, so full white is stored as 248, not 255.
            const uint8_t* rgb =
                pixelToRgb5 + std::size_t{3} * reinterpret_cast<const uint16_t*>(row)[x];
            r = rgb[0] << 3;
            g = rgb[1] << 3;
            b = rgb[2] << 3;
        } else {
            uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
            r = static_cast<int>((p >> pixelFormat.shiftR) & 255);
            g = static_cast<int>((p >> pixelFormat.shiftG) & 255);
            b = static_cast<int>((p >> pixelFormat.shiftB) & 255);
        }
        bgr[0] = static_cast<uint8_t>(b);
        bgr[1] = static_cast<uint8_t>(g);
        bgr[2] = static_cast<uint8_t>(r);
    }
}

bool WriteFile(const char* fileName, const platform::Surface* back, const uint8_t* pixels,
               int depth, int width, int height) {
    std::string folder = voSystem::ModuleFolder(0);
    if (folder.empty()) return false;
    std::FILE* file = platform::OpenFile((folder + fileName).c_str(), "wb");
    if (!file) return false;
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes, and (15 + 3) & ~3
    // gives 16.
    uint32_t rowSize = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    std::vector<uint8_t> header = Header(width, height, rowSize);
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    // One buffer serves for the whole picture. ConvertRow writes width × 3 bytes and never the
    // padding, which keeps the zeros set here.
    std::vector<uint8_t> row(rowSize, 0);
    // A positive height in the header means the bottom row comes first. Rows are found by pitch,
    // which can be larger than the bytes of a row.
    for (int y = height - 1; y >= 0 && ok; --y) {
        ConvertRow(pixels + static_cast<std::ptrdiff_t>(y) * back->pitch, depth, width, &row);
        ok = std::fwrite(row.data(), 1, rowSize, file) == rowSize;
    }
    // fclose stands before ok so that the file is closed after a failed write as well. Its own
    // result counts because buffered data may be written only now.
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int SaveScreenshot(const char* fileName, int width, int height) {
    platform::Surface* back = backSurface;
    if (!back || !fileName) return 0;
    int depth = ColorDepth();
    // Only the back buffer's own pixels, at the depths that have a conversion.
    if (width <= 0 || height <= 0 || width > back->width || height > back->height ||
        (depth != 16 && depth != 32) || back->bitsPerPixel != depth)
        return 0;
    uint8_t* pixels = platform::Lock(back);
    if (!pixels) return 0;
    // The result is kept until after Unlock, so a failed write also releases the lock.
    bool written = WriteFile(fileName, back, pixels, depth, width, height);
    platform::Unlock(back);
    return written ? 1 : 0;
}

}  // namespace voDraw
