/*
 * Builds shapes and small effects in a Cairo context. The shape builders append closed subpaths;
 * Flat strokes and fills whatever a Path callback appends, and Part lays two rims over Flat, so a
 * callback runs several times for one shape and must append the same points each time. Flat and
 * ShutEye leave their colour and pen settings in the context; inside InCell its closing restore
 * drops them. BlinkCopy works on finished pixels instead, so it has to run after its source block
 * is drawn.
 */
#include "figure.h"

#include <cairo.h>

#include <algorithm>

namespace gen::figure {

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A scale of zero would put the context into an error state, hence the floor of 0.01. The
    // restore comes before any stroke, so the pen is not stretched along with the circle.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Keeps neighbouring corners from overlapping: w 10, h 6 and r 5 give min(5, 5, 3) = 3.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    // cairo_arc first draws a line from the current point to its own start, so the straight sides
    // appear only if the corners follow each other round the shape.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void Bar(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
    // The half-circle ends reach width / 2 beyond both points; equal points give angle 0 and a
    // full disc.
    const double angle = std::atan2(y1 - y0, x1 - x0), r = width / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1, y1, r, angle - kPi / 2, angle + kPi / 2);
    cairo_arc(cr, x0, y0, r, angle + kPi / 2, angle + 3 * kPi / 2);
    cairo_close_path(cr);
}

// Needs at least one x, y pair; an odd value at the end is ignored.
void Polygon(cairo_t* cr, std::initializer_list<double> xy) {
    const double* p = xy.begin();
    cairo_move_to(cr, p[0], p[1]);
    for (size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(cr, p[i], p[i + 1]);
    cairo_close_path(cr);
}

namespace {

// Fills the part of `path` that its copy moved by (dx, dy) does not cover.
void Rim(cairo_t* cr, const Path& path, double dx, double dy, uint32_t rgb) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    // Clipping used up the path, so it is built again. Cairo fixes points as they are added, so
    // the translate moves only the second copy. Under the even-odd rule the overlap counts twice
    // and stays empty, and the clip cuts off what the copy adds outside.
    path(cr);
    cairo_translate(cr, dx, dy);
    path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetColor(cr, rgb);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void Part(cairo_t* cr, const Path& path, const Tones& tones, double shadeWidth) {
    Flat(cr, path, tones.base);
    Rim(cr, path, -shadeWidth, -shadeWidth, tones.shade);
    // Drawn last, so light wins where the two rims meet.
    Rim(cr, path, 1, 1, tones.light);
}

void Flat(cairo_t* cr, const Path& path, uint32_t rgb, bool outlined) {
    cairo_new_path(cr);
    path(cr);
    if (outlined) {
        SetColor(cr, kOutline);
        // Half of this pen falls inside the shape and is covered by the fill, which leaves one
        // pixel of outline.
        cairo_set_line_width(cr, 2.0);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColor(cr, rgb);
    cairo_fill(cr);
}

void InCell(Picture& picture, int column, int row, int cellWidth, int cellHeight,
            const std::function<void(cairo_t*)>& draw) {
    cairo_t* cr = picture.cr();
    cairo_save(cr);
    cairo_translate(cr, column * cellWidth, row * cellHeight);
    cairo_rectangle(cr, 0, 0, cellWidth, cellHeight);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    draw(cr);
    cairo_restore(cr);
}

// Positions and sizes are in pixels, not cells, and both blocks must lie inside the picture.
void BlinkCopy(Picture& picture, int fromX, int fromY, int toX, int toY, int width, int height) {
    uint32_t* pixels = picture.Pixels();
    const int stride = picture.width();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t from = pixels[(fromY + y) * stride + fromX + x];
            uint32_t& to = pixels[(toY + y) * stride + toX + x];
            // The outline is recognised by its exact colour, so the source needs unsmoothed edges
            // as InCell gives; a blended outline pixel would turn pale.
            if ((from >> 24) < 128)
                to = 0;
            else if ((from & 0xffffff) == kOutline)
                to = from;
            else
                to = 0xff000000u | kBlinkColor;
        }
    }
    picture.MarkDirty();
}

void DitherShadow(cairo_t* cr, double cx, double cy, double rx, double ry) {
    SetColor(cr, kOutline);
    cairo_new_path(cr);
    for (int y = int(cy - ry); y <= int(cy + ry); ++y) {
        for (int x = int(cx - rx); x <= int(cx + rx); ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            const double d = dx * dx + dy * dy;
            const bool checker = (x + y) % 2 == 0, sparse = x % 2 == 0 && y % 2 == 0;
            // d is 0 at the centre and 1 on the rim. With cx 16, rx 10 and dy 0, x = 22 gives 0.42
            // and takes the checkerboard, while x = 24 gives 0.72 and takes one pixel in four.
            // Sparse pixels also fit the checkerboard, so the two patterns join without a seam.
            if (d < 0.55 ? checker : d < 1.0 && sparse) cairo_rectangle(cr, x, y, 1, 1);
        }
    }
    cairo_fill(cr);
}

void Stars(cairo_t* cr, double cx, double cy, double radius, double turn) {
    for (int i = 0; i < 3; ++i) {
        const double a = turn + i * 2 * kPi / 3;
        // Radius 10 and turn 0 put the stars at about (10, 0), (-5, 3.5) and (-5, -3.5) from the
        // centre; a third of a full turn gives the same places again.
        const double x = cx + radius * std::cos(a), y = cy + radius * 0.4 * std::sin(a);
        Flat(
            cr,
            [&](cairo_t* c) {
                cairo_move_to(c, x, y - 4);
                cairo_line_to(c, x + 1.2, y - 1.2);
                cairo_line_to(c, x + 4, y);
                cairo_line_to(c, x + 1.2, y + 1.2);
                cairo_line_to(c, x, y + 4);
                cairo_line_to(c, x - 1.2, y + 1.2);
                cairo_line_to(c, x - 4, y);
                cairo_line_to(c, x - 1.2, y - 1.2);
                cairo_close_path(c);
            },
            db32::kGoldenFizz);
    }
}

void Sweat(cairo_t* cr, double x, double y) {
    Flat(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, x, y - 4);
            cairo_curve_to(c, x + 3, y, x + 3, y + 3, x, y + 3);
            cairo_curve_to(c, x - 3, y + 3, x - 3, y, x, y - 4);
            cairo_close_path(c);
        },
        db32::kViking);
}

void SpeedLines(cairo_t* cr, double x, double y, double dx, double dy, double spread, int count) {
    const double length = std::hypot(dx, dy);
    // Unit normal to the stroke, so (dx, dy) must not be zero.
    const double nx = -dy / length, ny = dx / length;
    for (int i = 0; i < count; ++i) {
        // Runs from -1 to 1 across the lines: -1, 0, 1 for a count of 3. A single line takes 0,
        // which avoids 0 / 0. The outermost lines shrink to 0.65 of the length.
        const double t = count == 1 ? 0 : (i / double(count - 1) - 0.5) * 2;
        const double shrink = 1.0 - 0.35 * std::abs(t);
        const double sx = x + nx * spread * t, sy = y + ny * spread * t;
        Flat(
            cr, [&](cairo_t* c) { Bar(c, sx, sy, sx + dx * shrink, sy + dy * shrink, 2); },
            db32::kWhite);
    }
}

double RoomAlong(double x, double y, double ux, double uy, double size, double margin) {
    double room = 1e9;
    auto limit = [&](double p, double u) {
        // With size 48, margin 2, p 30 and u 1 the room is (47 - 2 - 30) / 1 = 15. A component
        // near zero never reaches its edges and sets no limit.
        if (u > 1e-9) room = std::min(room, (size - 1 - margin - p) / u);
        if (u < -1e-9) room = std::min(room, (margin - p) / u);
    };
    limit(x, ux);
    limit(y, uy);
    // A start already past the margin gives a negative distance, returned as 0.
    return std::max(0.0, room);
}

void ShutEye(cairo_t* cr, double x, double y, double size, int dir) {
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 2.0);
    cairo_new_path(cr);
    cairo_move_to(cr, x - size * dir, y - size);
    cairo_line_to(cr, x + size * dir, y);
    cairo_line_to(cr, x - size * dir, y + size);
    cairo_stroke(cr);
}

}  // namespace gen::figure
