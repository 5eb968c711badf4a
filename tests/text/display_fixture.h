// Brings the display up once for the text tests and offers pixel reads of
// the back buffer.
#pragma once

#include <cstdint>
#include <set>

#include "draw/draw.h"
#include "platform/surface.h"
#include "platform/window.h"

inline void BringUpDisplay() {
    static bool up = (platform::HasMainWindow() || platform::CreateMainWindow("text", 800, 600)) &&
                     voDraw::Screen(800, 600, 1) == 1;
    (void)up;
}

inline uint32_t BackPixel(int x, int y) {
    return platform::ReadPixel(voDraw::backSurface, x, y);
}

inline uint32_t PixelOf(uint32_t color) {
    const platform::Surface* s = voDraw::backSurface;
    return platform::MapRgb({s->bitsPerPixel, s->maskR, s->maskG, s->maskB}, color & 0xFF,
                            (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The box of all pixels of the back buffer that are not 0, and their values.
inline voDraw::Rect DrawnBox(std::set<uint32_t>* values = nullptr) {
    voDraw::Rect box{1 << 20, 1 << 20, -1, -1};
    const platform::Surface* s = voDraw::backSurface;
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) {
            uint32_t p = platform::ReadPixel(s, x, y);
            if (p == 0) continue;
            if (values) values->insert(p);
            if (x < box.left) box.left = x;
            if (y < box.top) box.top = y;
            if (x + 1 > box.right) box.right = x + 1;
            if (y + 1 > box.bottom) box.bottom = y + 1;
        }
    return box;
}
