// The device context record, its pixel writers and the shapes. One-pixel
// pens are stepped by hand so that lines leave out their end point exactly;
// wide pens and fills are rasterised by Cairo, without antialiasing, into a
// coverage mask that is then written in the pen's or the brush's colour.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/device_context_internal.h"
#include "platform/surface.h"

namespace platform {

namespace {

// Cairo's 24.8 fixed-point coordinates reach about 8 million pixels; shapes
// beyond a safe part of that are cut or flattened here first.
constexpr double kCairoReach = 1 << 22;
// The far curve flattener stops at pieces this small, or after this many halvings.
constexpr double kFlatEnough = 2;
constexpr int kDeepestHalving = 40;

PixelFormat FormatOf(const Surface* surface) {
    return {surface->bitsPerPixel, surface->maskR, surface->maskG, surface->maskB};
}

void Put(DeviceContext* dc, int x, int y, uint32_t pixel) {
    Surface* s = dc->surface;
    if (x < 0 || y < 0 || x >= s->width || y >= s->height) return;
    MarkWrittenArea(s, {x, y, x + 1, y + 1});
    uint8_t* row = s->pixels + static_cast<std::ptrdiff_t>(y) * s->pitch;
    if (s->bitsPerPixel == 16)
        reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(pixel);
    else
        reinterpret_cast<uint32_t*>(row)[x] = pixel;
}

// Does no bounds check, unlike Put: callers keep x and y inside the surface.
uint32_t Get(const Surface* s, int x, int y) {
    const uint8_t* row = s->pixels + static_cast<std::ptrdiff_t>(y) * s->pitch;
    if (s->bitsPerPixel == 16) return reinterpret_cast<const uint16_t*>(row)[x];
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// 8-bit value of one channel of a pixel, the field's top bits in place.
int Channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = __builtin_ctz(mask);
    int bits = __builtin_popcount(mask);
    uint32_t value = (pixel & mask) >> shift;
    // With mask 0xF800 a pixel of 0xF800 has value 31 in 5 bits and gives 31 << 3 = 248, so a full
    // channel reads back below 255.
    return bits >= 8 ? static_cast<int>(value >> (bits - 8))
                     : static_cast<int>(value << (8 - bits));
}

bool OnSurface(const Surface* s, int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && x < s->width && y < s->height;
}

// Steps a one-pixel line from (x1, y1) towards (x2, y2), leaving out the end.
// A line wholly beyond one edge is skipped, and stepping stops once the line
// has left the surface (it cannot come back); 64-bit steps, as the distance
// between two ints need not fit one.
void ThinLine(DeviceContext* dc, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t pixel) {
    const Surface* s = dc->surface;
    if ((x1 < 0 && x2 < 0) || (y1 < 0 && y2 < 0) || (x1 >= s->width && x2 >= s->width) ||
        (y1 >= s->height && y2 >= s->height))
        return;
    int64_t dx = x2 > x1 ? x2 - x1 : x1 - x2;
    int64_t dy = -(y2 > y1 ? y2 - y1 : y1 - y2);
    int sx = x1 < x2 ? 1 : -1;
    int sy = y1 < y2 ? 1 : -1;
    int64_t error = dx + dy;
    bool entered = false;
    while (x1 != x2 || y1 != y2) {
        if (OnSurface(s, x1, y1)) {
            Put(dc, static_cast<int>(x1), static_cast<int>(y1), pixel);
            entered = true;
        } else if (entered) {
            return;
        }
        int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

// A box in surface coordinates with right and bottom exclusive; it limits the size of the mask, so
// it must enclose all that is drawn.
struct Bounds {
    double left, top, right, bottom;
};

Bounds BoundsOf(const DcPoint* points, int count, double margin) {
    Bounds b{1e18, 1e18, -1e18, -1e18};
    for (int i = 0; i < count; ++i) {
        b.left = std::min(b.left, double(points[i].x) - margin);
        b.top = std::min(b.top, double(points[i].y) - margin);
        // The extra 1 takes in the whole pixel at the point: x 5 with margin 2 spans 3 to 8.
        b.right = std::max(b.right, double(points[i].x) + margin + 1);
        b.bottom = std::max(b.bottom, double(points[i].y) + margin + 1);
    }
    return b;
}

// Rasterises what `draw` builds (in surface coordinates) inside the bounds
// and writes pixelAt(x, y) over the covered pixels; pixelAt returning false
// leaves a pixel alone.
template <typename Draw, typename PixelAt>
void PaintShape(DeviceContext* dc, Bounds bounds, Draw draw, PixelAt pixelAt) {
    Surface* s = dc->surface;
    int left = std::max(0, static_cast<int>(std::max(-1e9, std::floor(bounds.left))));
    int top = std::max(0, static_cast<int>(std::max(-1e9, std::floor(bounds.top))));
    int right = std::min(s->width, static_cast<int>(std::min(1e9, std::ceil(bounds.right))));
    int bottom = std::min(s->height, static_cast<int>(std::min(1e9, std::ceil(bounds.bottom))));
    if (right <= left || bottom <= top) return;
    // Only the visible part of the box gets a mask, one byte per pixel; the translation below lets
    // draw keep using surface coordinates.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, right - left, bottom - top);
    cairo_t* cr = cairo_create(mask);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_translate(cr, -left, -top);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    // Cairo reports failure through the status and not a null pointer; a failed mask paints
    // nothing but is still destroyed below.
    if (cairo_surface_status(mask) == CAIRO_STATUS_SUCCESS) {
        const uint8_t* data = cairo_image_surface_get_data(mask);
        int stride = cairo_image_surface_get_stride(mask);
        for (int y = top; y < bottom; ++y) {
            const uint8_t* row = data + static_cast<std::ptrdiff_t>(y - top) * stride;
            for (int x = left; x < right; ++x) {
                uint32_t pixel;
                if (row[x - left] >= 128 && pixelAt(x, y, &pixel)) Put(dc, x, y, pixel);
            }
        }
    }
    cairo_surface_destroy(mask);
}

// Fills the path that `draw` builds with the brush (even-odd).
template <typename Draw>
void FillWithBrush(DeviceContext* dc, Bounds bounds, const Brush& brush, Draw draw) {
    if (brush.style == BrushStyle::kHollow) return;
    uint32_t color = DcPixel(dc, brush.color);
    // Gaps take the context's background colour and show only in kOpaque mode; otherwise the old
    // pixels stay.
    uint32_t gap = DcPixel(dc, dc->bkColor);
    bool opaqueGaps = dc->bkMode == kOpaque;
    bool hatched = brush.style == BrushStyle::kDiagonalCross;
    PaintShape(
        dc, bounds,
        [&](cairo_t* cr) {
            draw(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_fill(cr);
        },
        [&](int x, int y, uint32_t* pixel) {
            // The 8 x 8 diagonal cross, anchored at the surface's origin.
            bool line = ((x - y) & 7) == 0 || ((x + y) & 7) == 7;
            // A solid brush passes for each covered pixel. For a hatch, row 0 has lines at x 0 and
            // 7, row 3 at x 3 and 4, repeating every 8.
            if (!hatched || line) {
                *pixel = color;
                return true;
            }
            *pixel = gap;
            return opaqueGaps;
        });
}

// Strokes the polyline with a pen wider than one pixel (round caps and joins).
void WideStroke(DeviceContext* dc, const std::vector<DcPoint>& points, bool closed,
                const Pen& pen) {
    uint32_t pixel = DcPixel(dc, pen.color);
    // The full pen width as margin is twice what the stroke reaches from its points, leaving room
    // for round caps.
    PaintShape(
        dc, BoundsOf(points.data(), static_cast<int>(points.size()), pen.width),
        [&](cairo_t* cr) {
            // Half a pixel moves the path to pixel centres. With no current point the first
            // cairo_line_to acts as a move.
            for (const DcPoint& p : points) cairo_line_to(cr, p.x + 0.5, p.y + 0.5);
            if (closed) cairo_close_path(cr);
            cairo_set_line_width(cr, pen.width);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        },
        [&](int, int, uint32_t* out) {
            *out = pixel;
            return true;
        });
}

void Outline(DeviceContext* dc, const std::vector<DcPoint>& points, bool closed, const Pen& pen) {
    if (points.empty()) return;
    if (std::max(pen.width, 1) > 1) {
        WideStroke(dc, points, closed, pen);
        return;
    }
    uint32_t pixel = DcPixel(dc, pen.color);
    // Each segment leaves out its end, which the next one writes as its start, so a joint is
    // written once and the last point of an open line stays out.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        ThinLine(dc, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, pixel);
    if (closed) {
        const DcPoint& last = points.back();
        ThinLine(dc, last.x, last.y, points[0].x, points[0].y, pixel);
    } else if (points.size() == 1) {
        // One point forms no segment; this case arises when a curve in PolyBezier rounds to a
        // single pixel.
        Put(dc, points[0].x, points[0].y, pixel);
    }
}

// Flattens the curve with Cairo, as the one-pixel pen then steps it.
std::vector<DcPoint> FlattenWithCairo(const DcPoint* points, int count) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    cairo_set_tolerance(cr, 0.25);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (int i = 1; i + 2 < count; i += 3)
        cairo_curve_to(cr, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y,
                       points[i + 2].x, points[i + 2].y);
    cairo_path_t* path = cairo_copy_path_flat(cr);
    std::vector<DcPoint> line;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& head = path->data[i];
        if (head.header.type != CAIRO_PATH_MOVE_TO && head.header.type != CAIRO_PATH_LINE_TO)
            continue;
        DcPoint p{static_cast<int32_t>(std::lround(path->data[i + 1].point.x)),
                  static_cast<int32_t>(std::lround(path->data[i + 1].point.y))};
        if (line.empty() || line.back().x != p.x || line.back().y != p.y) line.push_back(p);
    }
    cairo_path_destroy(path);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return line;
}

struct Point2 {
    double x, y;
};

// Curves reaching beyond Cairo's coordinates are halved until each piece is
// tiny or wholly off the surface; such a piece is drawn as its chord.
void FlattenFar(const Surface* s, const Point2 (&p)[4], int depth, std::vector<DcPoint>* line) {
    double left = p[0].x, right = p[0].x, top = p[0].y, bottom = p[0].y;
    for (const Point2& q : p) {
        left = std::min(left, q.x);
        right = std::max(right, q.x);
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y);
    }
    bool off = right < -1 || bottom < -1 || left > s->width + 1 || top > s->height + 1;
    bool small = right - left < kFlatEnough && bottom - top < kFlatEnough;
    if (off || small || depth >= kDeepestHalving) {
        DcPoint end{static_cast<int32_t>(std::lround(p[3].x)),
                    static_cast<int32_t>(std::lround(p[3].y))};
        if (line->back().x != end.x || line->back().y != end.y) line->push_back(end);
        return;
    }
    auto mid = [](Point2 a, Point2 b) { return Point2{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    Point2 ab = mid(p[0], p[1]), bc = mid(p[1], p[2]), cd = mid(p[2], p[3]);
    Point2 abc = mid(ab, bc), bcd = mid(bc, cd), centre = mid(abc, bcd);
    const Point2 first[4] = {p[0], ab, abc, centre};
    const Point2 second[4] = {centre, bcd, cd, p[3]};
    FlattenFar(s, first, depth + 1, line);
    FlattenFar(s, second, depth + 1, line);
}

}  // namespace

// Colours carry red in the low byte: 0x0000FF is pure red and 0xFF0000 pure blue.
uint32_t DcPixel(const DeviceContext* dc, uint32_t color) {
    return MapRgb(FormatOf(dc->surface), static_cast<int>(color & 0xFF),
                  static_cast<int>((color >> 8) & 0xFF), static_cast<int>((color >> 16) & 0xFF));
}

bool ClipToSurface(const Surface* s, int64_t left, int64_t top, int64_t right, int64_t bottom,
                   PixelBox* box) {
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, s->width);
    bottom = std::min<int64_t>(bottom, s->height);
    // A box wholly beyond one edge ends up inverted here: nothing to draw.
    if (right <= left || bottom <= top) return false;
    *box = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
            static_cast<int>(bottom)};
    return true;
}

void FillBox(DeviceContext* dc, int64_t left, int64_t top, int64_t right, int64_t bottom,
             uint32_t pixel) {
    Surface* s = dc->surface;
    PixelBox box;
    if (!ClipToSurface(s, left, top, right, bottom, &box)) return;
    MarkWrittenArea(s, {box.left, box.top, box.right, box.bottom});
    for (int y = box.top; y < box.bottom; ++y) {
        uint8_t* row = s->pixels + static_cast<std::ptrdiff_t>(y) * s->pitch;
        if (s->bitsPerPixel == 16)
            std::fill(reinterpret_cast<uint16_t*>(row) + box.left,
                      reinterpret_cast<uint16_t*>(row) + box.right, static_cast<uint16_t>(pixel));
        else
            std::fill(reinterpret_cast<uint32_t*>(row) + box.left,
                      reinterpret_cast<uint32_t*>(row) + box.right, pixel);
    }
}

void PaintMask(DeviceContext* dc, int64_t x, int64_t y, const uint8_t* mask, int w, int h,
               int stride, uint32_t pixel) {
    Surface* s = dc->surface;
    PixelBox box;
    if (!mask || !ClipToSurface(s, x, y, x + w, y + h, &box)) return;
    MarkWrittenArea(s, {box.left, box.top, box.right, box.bottom});
    // The clipped box lies inside the mask, so these offsets fit an int.
    int maskLeft = static_cast<int>(box.left - x);
    int count = box.right - box.left;
    for (int sy = box.top; sy < box.bottom; ++sy) {
        const uint8_t* bits = mask + static_cast<std::ptrdiff_t>(sy - y) * stride + maskLeft;
        uint8_t* row = s->pixels + static_cast<std::ptrdiff_t>(sy) * s->pitch;
        if (s->bitsPerPixel == 16) {
            uint16_t* out = reinterpret_cast<uint16_t*>(row) + box.left;
            for (int i = 0; i < count; ++i)
                if (bits[i] >= 128) out[i] = static_cast<uint16_t>(pixel);
        } else {
            uint32_t* out = reinterpret_cast<uint32_t*>(row) + box.left;
            for (int i = 0; i < count; ++i)
                if (bits[i] >= 128) out[i] = pixel;
        }
    }
}

DeviceContext* OpenDeviceContext(Surface* surface) {
    // Other depths are refused because the writers here know only 2-byte and 4-byte pixels.
    if (!surface || !surface->pixels ||
        (surface->bitsPerPixel != 16 && surface->bitsPerPixel != 32))
        return nullptr;
    // The old defaults: black text on an opaque white background.
    return new DeviceContext{surface, 0x000000, 0xFFFFFF, kOpaque, nullptr};
}

void CloseDeviceContext(DeviceContext* dc) {
    if (!dc) return;
    // Every pixel writer here marked the area it wrote.
    MarkWrittenRecorded(dc->surface);
    delete dc;
}

void SetTextColor(DeviceContext* dc, uint32_t color) {
    dc->textColor = color;
}
void SetBkColor(DeviceContext* dc, uint32_t color) {
    dc->bkColor = color;
}
void SetBkMode(DeviceContext* dc, int mode) {
    dc->bkMode = mode;
}

void Line(DeviceContext* dc, int x1, int y1, int x2, int y2, const Pen& pen) {
    Outline(dc, {{x1, y1}, {x2, y2}}, false, pen);
}

void Rectangle(DeviceContext* dc, int left, int top, int right, int bottom, const Pen& pen,
               const Brush& brush) {
    if (right <= left || bottom <= top) return;
    // Cut to the surface first: Cairo's fixed-point coordinates do not reach
    // far beyond it, and the pixels covered stay the same.
    const Surface* s = dc->surface;
    double l = std::max(left, -1), t = std::max(top, -1);
    double r = std::min(right, s->width + 1), b = std::min(bottom, s->height + 1);
    if (r > l && b > t)
        FillWithBrush(dc, {l, t, r, b}, brush,
                      [&](cairo_t* cr) { cairo_rectangle(cr, l, t, r - l, b - t); });
    Outline(dc, {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}}, true,
            pen);
}

void Polygon(DeviceContext* dc, const DcPoint* points, int count, const Pen& pen,
             const Brush& brush) {
    // Two points are enough: the outline goes there and back, so both ends are written.
    if (!points || count < 2) return;
    FillWithBrush(dc, BoundsOf(points, count, 0), brush, [&](cairo_t* cr) {
        for (int i = 0; i < count; ++i) cairo_line_to(cr, points[i].x, points[i].y);
        cairo_close_path(cr);
    });
    Outline(dc, std::vector<DcPoint>(points, points + count), true, pen);
}

void PolyBezier(DeviceContext* dc, const DcPoint* points, int count, const Pen& pen) {
    if (!points || count < 4 || (count - 1) % 3 != 0) return;
    // The curve keeps inside its control points' hull.
    Bounds hull = BoundsOf(points, count, std::max(pen.width, 1));
    const Surface* s = dc->surface;
    if (hull.right <= 0 || hull.bottom <= 0 || hull.left >= s->width || hull.top >= s->height)
        return;
    if (-kCairoReach < hull.left && hull.right < kCairoReach && -kCairoReach < hull.top &&
        hull.bottom < kCairoReach) {
        Outline(dc, FlattenWithCairo(points, count), false, pen);
        return;
    }
    std::vector<DcPoint> line;
    for (int i = 0; i + 3 < count; i += 3) {
        const Point2 p[4] = {{double(points[i].x), double(points[i].y)},
                             {double(points[i + 1].x), double(points[i + 1].y)},
                             {double(points[i + 2].x), double(points[i + 2].y)},
                             {double(points[i + 3].x), double(points[i + 3].y)}};
        if (line.empty()) line.push_back(points[i]);
        FlattenFar(s, p, 0, &line);
    }
    Outline(dc, line, false, pen);
}

void SetPixel(DeviceContext* dc, int x, int y, uint32_t color) {
    Put(dc, x, y, DcPixel(dc, color));
}

uint32_t GetPixel(DeviceContext* dc, int x, int y) {
    const Surface* s = dc->surface;
    if (x < 0 || y < 0 || x >= s->width || y >= s->height) return 0xFFFFFF;
    uint32_t pixel = Get(s, x, y);
    return static_cast<uint32_t>(Channel(pixel, s->maskR)) |
           static_cast<uint32_t>(Channel(pixel, s->maskG)) << 8 |
           static_cast<uint32_t>(Channel(pixel, s->maskB)) << 16;
}

void InvertRect(DeviceContext* dc, int left, int top, int right, int bottom) {
    Surface* s = dc->surface;
    PixelBox box;
    if (!ClipToSurface(s, left, top, right, bottom, &box)) return;
    uint32_t bits = s->maskR | s->maskG | s->maskB;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) Put(dc, x, y, Get(s, x, y) ^ bits);
}

}  // namespace platform
