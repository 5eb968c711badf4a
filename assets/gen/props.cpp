/*
 * Paints the scenery with cairo and turns it into sprites of colours plus a mask that tells solid,
 * shadow and clear pixels apart. GetPropSprite looks in its cache first; on a miss it finds the
 * prop's row in kPropArt and has Render run that row's drawing function. The drawing functions
 * share a few shape helpers and work in the pixels of their own sprite. They paint from back to
 * front without any depth, so the order of their calls decides what covers what.
 */
#include "props.h"

#include <cmath>
#include <map>
#include <utility>

#include "picture.h"

namespace gen {
namespace {

using namespace db32;

void Disc(cairo_t* cr, double x, double y, double r, uint32_t rgb) {
    SetColor(cr, rgb);
    // cairo_arc joins its start to any current point with a line, so the path is cleared first.
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
}

// A unit circle under a stretched matrix. Neither radius may be 0, because cairo rejects such a
// scale and the context then stays in an error state.
void Oval(cairo_t* cr, double x, double y, double rx, double ry, uint32_t rgb) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    SetColor(cr, rgb);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Box(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb) {
    SetColor(cr, rgb);
    // There is no cairo_new_path here: this relies on earlier shapes having been filled or
    // stroked, which clears the path. An outline left open before a call would be painted along
    // with the box.
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// Leafy clumps: a dark mass, a lit body up-left, and a few highlights.
struct Clump {
    double x, y, r;
};
// Four tones from the dark rim to the small glint, used by Foliage in this order.
struct Leaves {
    uint32_t shade, body, light, shine;
};
constexpr Leaves kGreenLeaves = {kDell, kElfGreen, kChristi, kAtlantis};
constexpr Leaves kBlossom = {kClairvoyant, kPlum, kPancho, kWhite};
constexpr Leaves kDarkLeaves = {kOpal, kDell, kElfGreen, kChristi};

// Goes over all clumps once per tone instead of finishing them one at a time. Otherwise the dark
// disc of a later clump would cover the lit part of its neighbour, and the crown would fall apart
// into balls.
void Foliage(cairo_t* cr, const std::vector<Clump>& clumps, const Leaves& leaves = kGreenLeaves) {
    for (const Clump& c : clumps) Disc(cr, c.x, c.y, c.r, leaves.shade);
    for (const Clump& c : clumps)
        Disc(cr, c.x - c.r * 0.15, c.y - c.r * 0.2, c.r * 0.8, leaves.body);
    for (const Clump& c : clumps)
        Disc(cr, c.x - c.r * 0.32, c.y - c.r * 0.38, c.r * 0.45, leaves.light);
    for (const Clump& c : clumps)
        Disc(cr, c.x - c.r * 0.45, c.y - c.r * 0.5, c.r * 0.16, leaves.shine);
}

// Leaf marks: small dark crescents that break up the crown's surfaces.
void LeafMarks(cairo_t* cr, const std::vector<Clump>& marks, uint32_t rgb = kDell) {
    for (const Clump& m : marks) {
        SetColor(cr, rgb);
        cairo_new_path(cr);
        cairo_arc(cr, m.x, m.y, m.r, 0.2 * M_PI, 0.8 * M_PI);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
}

// Trunk with roots; the crown goes over it.
void Trunk(cairo_t* cr) {
    SetColor(cr, kOiledCedar);
    cairo_new_path(cr);
    cairo_move_to(cr, 25, 50);
    cairo_line_to(cr, 39, 50);
    cairo_line_to(cr, 40, 70);
    cairo_curve_to(cr, 42, 74, 46, 76, 48, 77);
    cairo_line_to(cr, 16, 77);
    cairo_curve_to(cr, 19, 76, 23, 74, 24, 70);
    cairo_close_path(cr);
    cairo_fill(cr);
    Box(cr, 27, 50, 5, 24, kRope);
    Box(cr, 29, 56, 1, 5, kOiledCedar);
    Box(cr, 35, 62, 1, 6, kLoulou);
}

// The two crown shapes are each used by two trees, so a change here alters both. The vectors are
// built while the program starts, so start-up code in another file could run before they are
// filled.
const std::vector<Clump> kRoundCrown = {{32, 26, 22}, {14, 36, 13}, {50, 36, 13},
                                        {20, 16, 13}, {44, 16, 13}, {32, 10, 13},
                                        {32, 46, 13}, {8, 26, 8},   {56, 26, 8}};
const std::vector<Clump> kTallCrown = {{32, 28, 19}, {18, 40, 12}, {46, 40, 12},
                                       {22, 20, 12}, {42, 20, 12}, {32, 8, 11},
                                       {32, 44, 12}, {26, 12, 8},  {40, 30, 9}};

void DrawTree(cairo_t* cr) {
    Trunk(cr);
    Foliage(cr, kRoundCrown);
    LeafMarks(cr,
              {{22, 30, 4}, {40, 22, 4}, {30, 40, 4}, {48, 40, 3.5}, {14, 40, 3.5}, {34, 14, 3.5}});
}

void DrawFruitTree(cairo_t* cr) {
    Trunk(cr);
    Foliage(cr, kTallCrown);
    LeafMarks(cr, {{24, 34, 4}, {40, 26, 4}, {30, 44, 3.5}, {36, 12, 3.5}});
    for (auto [x, y] : {std::pair{18.0, 30.0}, std::pair{44.0, 36.0}, std::pair{30.0, 22.0},
                        std::pair{38.0, 46.0}, std::pair{24.0, 44.0}, std::pair{48.0, 22.0}}) {
        // A fruit is a dark disc with a smaller bright one set up and left, matching the light on
        // the leaves.
        Disc(cr, x, y, 2.4, kBrown);
        Disc(cr, x - 0.6, y - 0.6, 1.2, kMandy);
    }
}

void DrawBlossomTree(cairo_t* cr) {
    Trunk(cr);
    // The same crown as DrawTree's; the tones alone make it a blossom tree.
    Foliage(cr, kRoundCrown, kBlossom);
    LeafMarks(cr, {{22, 30, 4}, {40, 22, 4}, {30, 40, 4}, {48, 40, 3.5}, {14, 40, 3.5}},
              kClairvoyant);
}

void DrawOldTree(cairo_t* cr) {
    Trunk(cr);
    Foliage(cr, kTallCrown, kDarkLeaves);
    LeafMarks(cr, {{24, 34, 4}, {40, 26, 4}, {30, 44, 3.5}, {36, 12, 3.5}}, kOpal);
}

void DrawSmallTree(cairo_t* cr) {
    // This tree has a smaller canvas and so its own trunk. The lowest clump reaches y 30 and
    // covers the trunk's top at 24.
    Box(cr, 13, 24, 7, 13, kOiledCedar);
    Box(cr, 14, 24, 3, 12, kRope);
    Box(cr, 11, 35, 11, 3, kOiledCedar);
    Foliage(cr, {{16, 15, 11}, {7, 19, 7}, {25, 19, 7}, {10, 9, 7}, {22, 9, 7}, {16, 23, 7}});
}

void DrawPine(cairo_t* cr) {
    Box(cr, 21, 62, 7, 15, kOiledCedar);
    Box(cr, 21, 62, 3, 15, kRope);
    // Four tiers, each a drooping fan, darker at its lower right.
    const double tiers[4][3] = {{24, 2, 9}, {24, 14, 14}, {24, 28, 19}, {24, 42, 23}};
    // Painted from the top down, so a lower tier's tip covers the edge of the one above. The last
    // tier ends near y 68 and hides the trunk's top at 62.
    for (const auto& t : tiers) {
        // Height follows from width: 9 gives 12.6 and 23 gives 25.9.
        const double h = t[2] * 0.95 + 4;
        cairo_new_path(cr);
        cairo_move_to(cr, t[0], t[1]);
        cairo_curve_to(cr, t[0] + t[2] * 0.5, t[1] + h * 0.5, t[0] + t[2], t[1] + h * 0.9,
                       t[0] + t[2], t[1] + h);
        cairo_curve_to(cr, t[0] + t[2] * 0.4, t[1] + h * 0.85, t[0] - t[2] * 0.4, t[1] + h * 0.85,
                       t[0] - t[2], t[1] + h);
        cairo_curve_to(cr, t[0] - t[2], t[1] + h * 0.9, t[0] - t[2] * 0.5, t[1] + h * 0.5, t[0],
                       t[1]);
        SetColor(cr, kDell);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, t[0], t[1] + 1);
        // The right edge of the lighter shape stops at 0.3 of the half width, while the left edge
        // goes almost all the way. The dark shape below stays visible on the right as shade.
        cairo_curve_to(cr, t[0] + t[2] * 0.2, t[1] + h * 0.5, t[0] + t[2] * 0.3, t[1] + h * 0.8,
                       t[0] + t[2] * 0.3, t[1] + h - 3);
        cairo_curve_to(cr, t[0] - t[2] * 0.2, t[1] + h * 0.8, t[0] - t[2] * 0.6, t[1] + h * 0.85,
                       t[0] - t[2] + 1, t[1] + h - 1);
        cairo_curve_to(cr, t[0] - t[2] * 0.8, t[1] + h * 0.7, t[0] - t[2] * 0.4, t[1] + h * 0.5,
                       t[0], t[1] + 1);
        SetColor(cr, kElfGreen);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, t[0] - 1, t[1] + 4);
        cairo_line_to(cr, t[0] - t[2] * 0.5, t[1] + h * 0.75);
        cairo_line_to(cr, t[0] - 2, t[1] + h * 0.55);
        cairo_close_path(cr);
        SetColor(cr, kChristi);
        cairo_fill(cr);
    }
}

void DrawBoulder(cairo_t* cr) {
    // A lumpy rock: a lit top, a front in shade, cracks and a patch of moss.
    cairo_new_path(cr);
    // The whole outline is filled in the shade tone first. The lit top painted over it ends along
    // a curve near y 22, and the strip left below reads as the rock's front.
    cairo_move_to(cr, 2, 27);
    cairo_curve_to(cr, 0, 16, 5, 5, 14, 3);
    cairo_curve_to(cr, 22, 1, 30, 7, 30, 16);
    cairo_curve_to(cr, 31, 22, 30, 26, 29, 28);
    cairo_close_path(cr);
    SetColor(cr, kSmokey);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 3, 22);
    cairo_curve_to(cr, 2, 13, 7, 5, 14, 4);
    cairo_curve_to(cr, 21, 3, 28, 8, 28, 16);
    cairo_curve_to(cr, 22, 20, 12, 22, 3, 22);
    SetColor(cr, kTopaz);
    cairo_fill(cr);
    Oval(cr, 12, 10, 7, 4.5, kHeather);
    Oval(cr, 10, 8, 3, 1.6, kLightSteel);
    SetColor(cr, kSmokey);
    cairo_set_line_width(cr, 1.2);
    // The crack is drawn after the highlights, so it cuts through the lit part.
    cairo_move_to(cr, 19, 6);
    cairo_line_to(cr, 17, 12);
    cairo_line_to(cr, 20, 16);
    cairo_stroke(cr);
    Oval(cr, 24, 24, 4, 2.5, kDimGray);
    Oval(cr, 7, 19, 4, 2.2, kDell);
    Oval(cr, 6, 18, 2.5, 1.2, kChristi);
}

void DrawRock(cairo_t* cr) {
    cairo_new_path(cr);
    // The boulder's scheme on 16 pixels: a shaded outline, then lighter ovals that shrink towards
    // the upper left.
    cairo_move_to(cr, 1.5, 14);
    cairo_curve_to(cr, 0, 6, 4, 1.5, 9, 2);
    cairo_curve_to(cr, 14, 2.5, 15.5, 8, 14.5, 14);
    cairo_close_path(cr);
    SetColor(cr, kSmokey);
    cairo_fill(cr);
    Oval(cr, 7.5, 7.5, 5.5, 4.5, kTopaz);
    Oval(cr, 6, 5.5, 3, 2, kHeather);
    Box(cr, 5, 4, 2, 1, kLightSteel);
}

void DrawBush(cairo_t* cr) {
    // Three large clumps make the bush and two smaller ones round off its top. The berries come
    // after them, built like the fruit on the tree.
    Foliage(cr, {{16, 13, 9}, {7, 16, 6.5}, {25, 16, 6.5}, {11, 9, 5}, {21, 9, 5}});
    for (auto [x, y] : {std::pair{8.0, 14.0}, std::pair{20.0, 8.0}, std::pair{24.0, 17.0},
                        std::pair{14.0, 18.0}}) {
        Disc(cr, x, y, 1.6, kBrown);
        Disc(cr, x - 0.5, y - 0.5, 0.7, kMandy);
    }
}

void DrawStump(cairo_t* cr) {
    Box(cr, 7, 8, 18, 12, kOiledCedar);
    Box(cr, 8, 8, 5, 12, kRope);
    Box(cr, 3, 17, 6, 4, kOiledCedar);
    Box(cr, 23, 17, 6, 4, kOiledCedar);
    // Four ovals round the same centre, largest first and in alternating tones, leave the rings of
    // the cut wood.
    Oval(cr, 16, 8, 9, 4, kTwine);
    Oval(cr, 16, 8, 6, 2.6, kRope);
    Oval(cr, 16, 8, 3.5, 1.4, kTwine);
    Oval(cr, 16, 8, 1.2, 0.5, kRope);
}

void DrawPillar(cairo_t* cr) {
    Box(cr, 2, 2, 28, 8, kTopaz);  // capital
    Box(cr, 2, 2, 28, 2, kLightSteel);
    Box(cr, 2, 8, 28, 2, kSmokey);
    // The shaft runs from y 10 to 52 and meets the capital and the plinth exactly, so a new height
    // has to move the plinth as well. Light and dark strips over the flat tone make it look round.
    Box(cr, 6, 10, 20, 42, kTopaz);  // shaft, fluted, lit from the left
    Box(cr, 6, 10, 5, 42, kHeather);
    Box(cr, 7, 10, 1, 42, kLightSteel);
    for (int x : {13, 18, 23}) Box(cr, x, 10, 1, 42, kDimGray);
    Box(cr, 22, 10, 4, 42, kSmokey);
    Box(cr, 1, 52, 30, 10, kDimGray);  // plinth
    Box(cr, 1, 52, 30, 2, kHeather);
    Box(cr, 1, 60, 30, 2, kSmokey);
    Oval(cr, 10, 24, 3, 5, kDell);  // ivy
    Oval(cr, 9, 22, 1.8, 3, kChristi);
    Oval(cr, 12, 31, 2, 2.5, kDell);
}

void DrawBrazier(cairo_t* cr) {
    Box(cr, 11, 22, 10, 18, kDimGray);  // stand
    Box(cr, 11, 22, 3, 18, kHeather);
    Box(cr, 18, 22, 3, 18, kSmokey);
    Box(cr, 5, 39, 22, 7, kSmokey);
    Box(cr, 5, 39, 22, 2, kTopaz);
    // The bowl comes after the stand and covers its top; the flames come last and start at y 15.5,
    // just inside the rim.
    cairo_new_path(cr);  // the bowl
    cairo_move_to(cr, 2, 15);
    cairo_line_to(cr, 30, 15);
    cairo_line_to(cr, 25, 24);
    cairo_line_to(cr, 7, 24);
    cairo_close_path(cr);
    SetColor(cr, kOiledCedar);
    cairo_fill(cr);
    Box(cr, 2, 15, 28, 3, kRope);
    Box(cr, 2, 15, 28, 1, kTwine);
    // Flames: hard-edged tongues in three warm tones.
    const uint32_t tones[3] = {kBrown, kTahitiGold, kGoldenFizz};
    for (int k = 0; k < 3; ++k) {
        // The scale goes 1, 0.73, 0.46, so the dark outer flame is 24 pixels wide at its base and
        // the bright core about 11. Their left tips are at y 0.5, 4.6 and 8.6, which leaves a
        // border of the darker tone round the brighter one.
        const double s = 1.0 - k * 0.27;
        cairo_new_path(cr);
        cairo_move_to(cr, 16 - 12 * s, 15.5);
        cairo_curve_to(cr, 16 - 13 * s, 8, 10, 6, 12, 15.5 - 15 * s);
        cairo_curve_to(cr, 15, 9, 18, 7, 20 - k, 15.5 - 13 * s);
        cairo_curve_to(cr, 22, 9, 16 + 11 * s, 8, 16 + 12 * s, 15.5);
        cairo_close_path(cr);
        SetColor(cr, tones[k]);
        cairo_fill(cr);
    }
}

void DrawSign(cairo_t* cr) {
    // The post starts at y 14, 2 pixels above the board's lower edge, so no gap shows once the
    // board is painted over it.
    Box(cr, 14, 14, 5, 16, kOiledCedar);
    Box(cr, 14, 14, 2, 16, kRope);
    cairo_new_path(cr);  // a board shaped as an arrow to the right
    cairo_move_to(cr, 2, 4);
    cairo_line_to(cr, 24, 4);
    cairo_line_to(cr, 30, 10);
    cairo_line_to(cr, 24, 16);
    cairo_line_to(cr, 2, 16);
    cairo_close_path(cr);
    SetColor(cr, kRope);
    cairo_fill(cr);
    Box(cr, 3, 5, 21, 2, kTwine);
    Box(cr, 6, 9, 14, 1, kOiledCedar);
    Box(cr, 6, 12, 10, 1, kOiledCedar);
}

void DrawReeds(cairo_t* cr) {
    // Set once for all the stems, as nothing in the loop changes it.
    cairo_set_line_width(cr, 1.6);
    for (int k = 0; k < 6; ++k) {
        // The lean repeats as -2, 0, 2 and the tips' height as 2, 3, 4. Stem 0 starts at x 3 and
        // bends to x 0, while stem 1 stands upright.
        const double x = 3 + k * 2.2, lean = (k % 3 - 1) * 2.0;
        SetColor(cr, k % 2 ? kDell : kRainForest);
        cairo_new_path(cr);
        cairo_move_to(cr, x, 15);
        cairo_curve_to(cr, x, 10, x + lean, 6, x + lean * 1.5, 2 + k % 3);
        cairo_stroke(cr);
    }
    Oval(cr, 6.5, 5, 1.2, 2.4, kOiledCedar);
    Oval(cr, 11.5, 4, 1.2, 2.4, kOiledCedar);
}

void DrawSkull(cairo_t* cr) {
    Oval(cr, 8, 7, 6, 5, kLightSteel);
    // The jaw starts at y 10, inside the oval that ends at 12, so the two join without a seam.
    Box(cr, 5, 10, 6, 4, kLightSteel);
    Oval(cr, 6, 7, 1.6, 1.8, kLoulou);
    Oval(cr, 10.5, 7, 1.6, 1.8, kLoulou);
    Box(cr, 6, 12, 1, 2, kHeather);
    Box(cr, 9, 12, 1, 2, kHeather);
}

// A cottage seen from the front and above: a red tiled roof over timbered
// walls, a door, two windows with flower boxes and a chimney.
void DrawCottage(cairo_t* cr) {
    // Walls.
    Box(cr, 6, 40, 68, 34, kPancho);
    Box(cr, 6, 40, 68, 2, kTwine);
    Box(cr, 62, 42, 12, 32, kTwine);  // the shaded right end
    for (double x : {6.0, 28.0, 52.0, 72.0}) Box(cr, x, 40, 3, 34, kRope);
    Box(cr, 6, 56, 68, 2, kRope);
    Box(cr, 4, 72, 72, 4, kDimGray);  // stone footing
    Box(cr, 4, 72, 72, 1, kHeather);
    // Door with its frame and step.
    Box(cr, 33, 50, 15, 23, kOiledCedar);
    Box(cr, 35, 52, 11, 21, kRope);
    Box(cr, 40, 52, 1, 21, kOiledCedar);
    Disc(cr, 44, 63, 1.2, kGoldenFizz);
    Box(cr, 31, 73, 19, 3, kTopaz);
    // Windows with light panes and flower boxes.
    for (double x : {12.0, 55.0}) {
        Box(cr, x, 45, 12, 10, kOiledCedar);
        Box(cr, x + 1, 46, 10, 8, kViking);
        Box(cr, x + 1, 46, 4, 3, kLightSteel);
        Box(cr, x + 5.5, 46, 1, 8, kOiledCedar);
        Box(cr, x - 1, 55, 14, 3, kRope);
        // Four flowers 3 pixels apart, alternating gold and red, on the upper edge of a box 14
        // wide.
        for (int k = 0; k < 4; ++k)
            Disc(cr, x + 1.5 + k * 3, 54.5, 1.3, k % 2 ? kMandy : kGoldenFizz);
    }
    // Chimney behind the roof's ridge.
    Box(cr, 54, 2, 9, 16, kSmokey);
    Box(cr, 54, 2, 3, 16, kTopaz);
    Box(cr, 53, 1, 11, 3, kDimGray);
    // The roof: a wide trapezoid of tile rows, lit from the left.
    cairo_new_path(cr);
    cairo_move_to(cr, 14, 8);
    cairo_line_to(cr, 66, 8);
    cairo_line_to(cr, 78, 42);
    cairo_line_to(cr, 2, 42);
    cairo_close_path(cr);
    SetColor(cr, kBrown);
    cairo_fill(cr);
    for (int row = 0; row < 5; ++row) {
        const double y = 12 + row * 6.6;
        // The roof's left edge at this height: it goes from 14 at y 8 to 2 at y 42, the slope of
        // the outline above. The first row, at y 12, gets 12.6 and the last, at 38.4, gets 3.3, so
        // the rows widen with the roof.
        const double inset = 14 - (y - 8) * 12 / 34;
        Box(cr, inset + 1, y + 4, 78 - 2 * inset - 2, 1.6, kLoulou);
        // Odd rows start 4 pixels further in, half a tile of 8, so that the joints are staggered
        // as on a real roof.
        for (double x = inset + 4 + (row % 2) * 4; x < 78 - inset - 3; x += 8)
            Box(cr, x, y, 1.4, 4, kLoulou);
        Box(cr, inset + 2, y, 10, 1.2, kMandy);
    }
    Box(cr, 14, 7, 52, 3, kMandy);   // ridge
    Box(cr, 2, 41, 76, 3, kLoulou);  // eaves' shadow line
}

struct PropArt {
    // The key GetPropSprite searches by, so the order of the table does not matter.
    Prop prop;
    // The canvas in pixels. The drawing functions use fixed coordinates, so a new size crops or
    // pads the picture and does not scale it.
    int width, height;
    void (*draw)(cairo_t*);
    double shadowX, shadowY, shadowRx, shadowRy;  // the shadow's oval on the ground
    bool blocks = true;
    // At 0 the whole height counts. The small tree has 32 of 40 rows, which leaves its lowest 8
    // rows as the base.
    int baseFrom = 0;  // small props block only their base: from this row down
};

constexpr PropArt kPropArt[] = {
    {Prop::Cottage, 80, 80, DrawCottage, 41, 76, 38, 4},
    {Prop::Tree, 64, 80, DrawTree, 34, 75, 28, 5},
    {Prop::FruitTree, 64, 80, DrawFruitTree, 34, 75, 26, 5},
    {Prop::BlossomTree, 64, 80, DrawBlossomTree, 34, 75, 28, 5},
    {Prop::OldTree, 64, 80, DrawOldTree, 34, 75, 26, 5},
    {Prop::SmallTree, 32, 40, DrawSmallTree, 17, 37, 14, 3.5, true, 32},
    {Prop::Pine, 48, 80, DrawPine, 26, 76, 20, 4},
    {Prop::Boulder, 32, 32, DrawBoulder, 17, 28, 15, 3.5},
    {Prop::Rock, 16, 16, DrawRock, 8, 14.5, 8, 2},
    {Prop::Bush, 32, 24, DrawBush, 17, 21, 14, 3},
    {Prop::Stump, 32, 24, DrawStump, 17, 21, 14, 3, true, 16},
    {Prop::Pillar, 32, 64, DrawPillar, 18, 62, 16, 2.5},
    {Prop::Brazier, 32, 48, DrawBrazier, 18, 46, 14, 2.5},
    {Prop::Sign, 32, 32, DrawSign, 17, 30, 8, 2, true, 24},
    {Prop::Reeds, 16, 16, DrawReeds, 8, 15, 7, 1.5, false},
    {Prop::Skull, 16, 16, DrawSkull, 8, 14.5, 6, 1.5, false},
};

// Draws body and shadow on two canvases of the same size, so that the mask can tell which of them
// touched a pixel.
PropSprite Render(const PropArt& art) {
    Picture body(art.width, art.height, Key::Black);
    art.draw(body.cr());
    // Has to come after the drawing, as it works on the finished shape. The cell is the whole
    // picture, since a prop has one frame.
    body.OutlineCells(art.width, art.height, kValhalla);
    Picture shadow(art.width, art.height, Key::Black);
    // The shadow's colour is not copied to the sprite. It just has to differ from the key, so that
    // the mask can find the oval.
    Oval(shadow.cr(), art.shadowX, art.shadowY, art.shadowRx, art.shadowRy, kValhalla);
    const std::vector<uint32_t> rgb = body.Finish(), dark = shadow.Finish();
    PropSprite sprite;
    sprite.width = art.width;
    sprite.height = art.height;
    sprite.blocks = art.blocks;
    sprite.baseFrom = art.baseFrom;
    sprite.rgb = rgb;
    sprite.mask.resize(rgb.size());
    // The body is tested first, so a pixel under both body and shadow is solid. A drawing must not
    // paint in the key colour itself, or that spot would count as shadow or clear.
    for (size_t i = 0; i < rgb.size(); ++i)
        sprite.mask[i] = rgb[i] != KeyColor(Key::Black)    ? PropSprite::kSolid
                         : dark[i] != KeyColor(Key::Black) ? PropSprite::kShadow
                                                           : PropSprite::kClear;
    return sprite;
}

}  // namespace

// Renders a prop at its first request and keeps it. Adding entries to a std::map leaves references
// to the others valid, so callers may hold on to the result while more props are made.
const PropSprite& GetPropSprite(Prop prop) {
    static std::map<Prop, PropSprite> sprites;
    auto it = sprites.find(prop);
    if (it != sprites.end()) return it->second;
    for (const PropArt& art : kPropArt)
        if (art.prop == prop) return sprites[prop] = Render(art);
    // A prop without a row in the table gets a default-built sprite. This stores it too, so later
    // requests find it in the cache.
    return sprites[prop];
}

}  // namespace gen
