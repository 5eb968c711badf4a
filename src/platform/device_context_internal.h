// What the device context's text and shape halves share: the context record
// and the few pixel writers both use. Only src/platform includes this.
#pragma once

#include <cstdint>

#include "platform/device_context.h"

namespace platform {

struct DeviceContext {
    Surface* surface;
    uint32_t textColor;
    uint32_t bkColor;
    int bkMode;
    Font* font;
};

// Surface pixels, right and bottom exclusive.
struct PixelBox {
    int left, top, right, bottom;
};

// The part of [left, right) x [top, bottom) that lies on the surface; false
// when nothing does. Coordinates are 64-bit so that callers can add offsets to
// any int without overflow.
bool ClipToSurface(const Surface* s, int64_t left, int64_t top, int64_t right, int64_t bottom,
                   PixelBox* box);

// A COLORREF as a pixel of the context's surface.
uint32_t DcPixel(const DeviceContext* dc, uint32_t color);
// Fills the rectangle, clipped to the surface, with a pixel value.
void FillBox(DeviceContext* dc, int64_t left, int64_t top, int64_t right, int64_t bottom,
             uint32_t pixel);
// Writes `pixel` wherever the 8-bit coverage mask (w x h, `stride` bytes a
// row, placed with its top-left at (x, y)) is at least half set; clipped.
void PaintMask(DeviceContext* dc, int64_t x, int64_t y, const uint8_t* mask, int w, int h,
               int stride, uint32_t pixel);

}  // namespace platform
