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

// A COLORREF as a pixel of the context's surface.
uint32_t DcPixel(const DeviceContext* dc, uint32_t color);
// Fills the rectangle, clipped to the surface, with a pixel value.
void FillBox(DeviceContext* dc, int left, int top, int right, int bottom, uint32_t pixel);
// Writes `pixel` wherever the 8-bit coverage mask (w x h, `stride` bytes a
// row, placed with its top-left at (x, y)) is at least half set; clipped.
void PaintMask(DeviceContext* dc, int x, int y, const uint8_t* mask, int w, int h, int stride,
               uint32_t pixel);

}  // namespace platform
