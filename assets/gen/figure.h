// Body-part helpers shared by the character pictures: outlined, shaded
// shapes lit from the top left, a turn model that places parts round a
// figure's upright axis, cell-by-cell drawing and the pale blink copy.
#pragma once

#include <cmath>
#include <functional>

#include "picture.h"

namespace gen::figure {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kOutline = db32::kValhalla;
constexpr uint32_t kBlinkColor = db32::kLightSteel;

// Three tones of one colour.
struct Tones {
    uint32_t light, base, shade;
};

// Adds a closed shape to the current path.
using Path = std::function<void(cairo_t*)>;

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A rounded bar from (x0, y0) to (x1, y1) of the given width.
void Bar(cairo_t* cr, double x0, double y0, double x1, double y1, double width);
void Polygon(cairo_t* cr, std::initializer_list<double> xy);

// Draws `path` with a one-pixel dark outline, its base tone, a shaded rim on
// the lower right and a light rim on the upper left.
void Part(cairo_t* cr, const Path& path, const Tones& tones, double shadeWidth = 2.0);
// The same without the rims, for small details.
void Flat(cairo_t* cr, const Path& path, uint32_t rgb, bool outlined = true);

// Where a point on a figure lands when the figure has turned by `yaw`
// (0 faces the viewer, pi/2 faces screen right, pi faces away): a point at
// angle `phi` round the axis (0 the front, pi/2 the figure's left side) and
// distance `r` lies `X` to the right and `Z` toward the viewer.
struct Turn {
    double yaw;
    double X(double phi, double r) const { return r * std::sin(yaw + phi); }
    double Z(double phi, double r) const { return r * std::cos(yaw + phi); }
    bool Faces(double phi, double limit = 0.0) const { return std::cos(yaw + phi) > limit; }
};

// Runs `draw` with the origin at the cell's top-left corner, clipped to it,
// with crisp (unsmoothed) edges so that no tone blends into another.
void InCell(Picture& picture, int column, int row, int cellWidth, int cellHeight,
            const std::function<void(cairo_t*)>& draw);

// Copies a block of cells as a flat pale silhouette that keeps the outline.
void BlinkCopy(Picture& picture, int fromX, int fromY, int toX, int toY, int width, int height);

// A shadow without blending, as the stage's own: a checkerboard of the
// outline colour in an oval, sparser toward the rim. Pixel-aligned in the cell.
void DitherShadow(cairo_t* cr, double cx, double cy, double rx, double ry);

// Small effects drawn over characters.
void Stars(cairo_t* cr, double cx, double cy, double radius, double turn);
void Sweat(cairo_t* cr, double x, double y);
void SpeedLines(cairo_t* cr, double x, double y, double dx, double dy, double spread, int count);
// How far a stroke from (x, y) along the unit direction (ux, uy) may run
// before it comes within `margin` of the edge of a square cell of `size`.
double RoomAlong(double x, double y, double ux, double uy, double size, double margin);
// A curved eye that is shut tight (> or <), `dir` 1 for >.
void ShutEye(cairo_t* cr, double x, double y, double size, int dir);

}  // namespace gen::figure
