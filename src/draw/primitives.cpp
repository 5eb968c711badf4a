/*
 * Draws simple shapes on the back buffer through a device context that is opened and closed within
 * each call. The shape functions pass a small callable to WithBackDc, which skips it when no
 * context can be had, so they need no checks of their own. DrawFrameRate stands apart: it counts
 * its own calls in a static record, takes a sample about every two seconds and prints the result
 * as debug text.
 */
#include "draw/primitives.h"

#include <cstdio>

#include "draw/display.h"
#include "platform/clock.h"
#include "system/frame_clock.h"
#include "text/fonts.h"

namespace voDraw {

namespace {

constexpr int kPolygonHollow = 0;
constexpr int kPolygonSeeThrough = 2;
constexpr uint32_t kSamplePeriod = 2000;
constexpr uint32_t kMostFrames = 999;

struct FrameRateOverlay {
    bool started = false;
    uint32_t nextSample = 0;
    uint32_t frames = 0;
    float rate = 0;
    float highest = 0;
    // Higher than the 499.5 that the frame cap allows, so the first positive rate replaces it.
    // Until then the text shows 999.9 as the minimum.
    float lowest = 999.9f;
    char text[80] = {};
};
FrameRateOverlay overlay;

// Runs `draw` with a device context on the back buffer, when there is one.
template <typename Draw>
void WithBackDc(Draw draw) {
    // `draw` runs before this function returns, so the callers' lambdas can hold their locals by
    // reference.
    platform::DeviceContext* dc = platform::OpenDeviceContext(backSurface);
    if (!dc) return;
    draw(dc);
    platform::CloseDeviceContext(dc);
}

}  // namespace

void PutPixel(int x, int y, uint32_t color) {
    WithBackDc([&](platform::DeviceContext* dc) { platform::SetPixel(dc, x, y, color); });
}

void GetPixelColor(int x, int y, int* red, int* green, int* blue) {
    // Stays white when no context opens. Red is in the low byte: 0x00204060 splits into red 96,
    // green 64, blue 32.
    uint32_t color = 0xFFFFFF;
    WithBackDc([&](platform::DeviceContext* dc) { color = platform::GetPixel(dc, x, y); });
    *red = static_cast<int>(color & 0xFF);
    *green = static_cast<int>((color >> 8) & 0xFF);
    *blue = static_cast<int>((color >> 16) & 0xFF);
}

void DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int penWidth) {
    WithBackDc([&](platform::DeviceContext* dc) {
        platform::Line(dc, x1, y1, x2, y2, {color, penWidth});
    });
}

void DrawRect(int left, int top, int right, int bottom, uint32_t fillColor, uint32_t outlineColor,
              int penWidth) {
    WithBackDc([&](platform::DeviceContext* dc) {
        platform::Rectangle(dc, left, top, right, bottom, {outlineColor, penWidth},
                            {platform::BrushStyle::kSolid, fillColor});
    });
}

void DrawPolygon(const Point* points, int count, uint32_t color, uint32_t background, int penWidth,
                 int fillStyle) {
    WithBackDc([&](platform::DeviceContext* dc) {
        platform::Brush brush{fillStyle == kPolygonHollow ? platform::BrushStyle::kHollow
                                                          : platform::BrushStyle::kDiagonalCross,
                              color};
        // The gaps of the hatch take the background colour in opaque mode alone, so style 2 sets
        // no colour.
        if (fillStyle == kPolygonSeeThrough) {
            platform::SetBkMode(dc, platform::kTransparent);
        } else {
            platform::SetBkMode(dc, platform::kOpaque);
            platform::SetBkColor(dc, background);
        }
        platform::Polygon(dc, points, count, {color, penWidth}, brush);
    });
}

void DrawBezier(const Point* points, int count, uint32_t color, int penWidth) {
    WithBackDc([&](platform::DeviceContext* dc) {
        platform::PolyBezier(dc, points, count, {color, penWidth});
    });
}

void DrawFrameRate() {
    if (!overlay.started) {
        overlay.started = true;
        // Once startTime has passed, the first call takes a sample at once. It has counted 0
        // frames, and the rate > 0 test keeps that 0 out of the minimum.
        overlay.nextSample = voSystem::startTime;
    }
    uint32_t now = platform::Milliseconds();
    if (now >= overlay.nextSample) {
        // Divided as float, so an odd count keeps its half: 121 frames give 60.5.
        overlay.rate = static_cast<float>(overlay.frames) / 2;
        if (overlay.rate > overlay.highest) overlay.highest = overlay.rate;
        if (overlay.rate > 0 && overlay.rate < overlay.lowest) overlay.lowest = overlay.rate;
        // Counted from now and not from the missed due time, so a long stall gives one sample
        // instead of several in a row.
        overlay.nextSample = now + kSamplePeriod;
        overlay.frames = 0;
    }
    // Comes after the sampling, so the call that takes a sample is the first frame of the new
    // period.
    if (++overlay.frames > kMostFrames) overlay.frames = kMostFrames;
    std::snprintf(overlay.text, sizeof overlay.text, "%3.1f fps ( max %3.1f / min %3.1f )",
                  overlay.rate, overlay.highest, overlay.lowest);
    DebugText(0, 0, overlay.text);
}

}  // namespace voDraw
