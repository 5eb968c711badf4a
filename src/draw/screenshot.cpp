/*
 * Saves the top-left area of the back buffer as a BMP file. SaveScreenshot checks the size and
 * depth, locks the surface and hands over to WriteFile, whose callback lets WriteBmp24 fetch one
 * converted row at a time. At 16 bits the conversion reads pixelToRgb5, so that table must already
 * be built for the current format.
 */
#include "draw/screenshot.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "draw/bmp_file.h"
#include "draw/display.h"
#include "draw/pixel_tables.h"
#include "platform/surface.h"
#include "system/services.h"

namespace voDraw {

namespace {

// One row of the back buffer as blue, green, red bytes.
void ConvertRow(const uint8_t* row, int depth, int width, uint8_t* bgr) {
    for (int x = 0; x < width; ++x, bgr += 3) {
        int r, g, b;
        if (depth == 16) {
            const uint8_t* rgb =
                pixelToRgb5 + std::size_t{3} * reinterpret_cast<const uint16_t*>(row)[x];
            // Widening fills the low three bits with zeros, so full white comes out as 248, not
            // 255.
            r = rgb[0] << 3;
            g = rgb[1] << 3;
            b = rgb[2] << 3;
        } else {
            uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
            // The 255 mask takes channels to be 8 bits wide at this depth.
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
    // Rows are found by pitch, in bytes, which may exceed the width of the pixels.
    return WriteBmp24((folder + fileName).c_str(), width, height, [&](int y, uint8_t* bgr) {
        ConvertRow(pixels + static_cast<std::ptrdiff_t>(y) * back->pitch, depth, width, bgr);
    });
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
    // No return may come between Lock and Unlock, so the result is kept until the surface is
    // unlocked.
    bool written = WriteFile(fileName, back, pixels, depth, width, height);
    platform::Unlock(back);
    return written ? 1 : 0;
}

}  // namespace voDraw
