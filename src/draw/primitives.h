// Pixels, lines, rectangles, polygons and Bezier curves on the back buffer,
// each call self-contained (its own device context, pen and brush), and the
// frame-rate overlay. Colours are COLORREF values (0x00BBGGRR).
#pragma once

#include <cstdint>

#include "platform/device_context.h"

namespace voDraw {

using Point = platform::DcPoint;

void PutPixel(int x, int y, uint32_t color);
// Red, green and blue (0 to 255) of a pixel; 255, 255, 255 outside the buffer.
void GetPixelColor(int x, int y, int* red, int* green, int* blue);
// Leaves out the end point (one-pixel pens).
void DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int penWidth);
void DrawRect(int left, int top, int right, int bottom, uint32_t fillColor, uint32_t outlineColor,
              int penWidth);
// fillStyle 0: outline only; otherwise a diagonal cross hatch in `color`
// whose gaps are `background` (style 2: the gaps are left transparent).
void DrawPolygon(const Point* points, int count, uint32_t color, uint32_t background, int penWidth,
                 int fillStyle);
// count = 1 + 3 x the number of segments.
void DrawBezier(const Point* points, int count, uint32_t color, int penWidth);
// "%3.1f fps ( max %3.1f / min %3.1f )" at (0, 0) in the debug style; call
// once a frame. The rate is the frames of the last two seconds, halved.
void DrawFrameRate();

}  // namespace voDraw
