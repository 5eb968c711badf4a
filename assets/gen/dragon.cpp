// The dragon: five body frames with the wings at rest, flapping and raised,
// the head on its neck (raised, neutral, roaring; turned both ways), the
// roar's shout balloon and the dithered shadow under it.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "figure.h"

namespace gen {
namespace {

using namespace figure;

constexpr Tones kScales{db32::kMandy, db32::kBrown, db32::kLoulou};
constexpr Tones kBelly{db32::kPancho, db32::kTwine, db32::kRope};
constexpr Tones kMembrane{db32::kClairvoyant, db32::kLoulou, db32::kValhalla};
constexpr Tones kHorn{db32::kWhite, db32::kPancho, db32::kTwine};
constexpr Tones kClaw{db32::kWhite, db32::kLightSteel, db32::kHeather};

constexpr int kBodyWidth = 600, kBodyHeight = 250;
constexpr double kChestX = 300, kChestY = 125;  // where flung companions hit
constexpr int kHeadWidth = 180, kHeadHeight = 250;
constexpr double kMouthX = 90, kMouthY = 222;  // fireballs leave from here

struct Point {
    double x, y;
};

Point Lerp(Point a, Point b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// A wing pose: the wrist and four finger tips, relative to the shoulder, for
// the left wing (the right one mirrors the geometry, not the light).
struct WingPose {
    Point wrist, tips[4];
};

constexpr WingPose kWingRest{{-104, -36}, {{-228, -22}, {-222, 46}, {-170, 104}, {-96, 128}}};
constexpr WingPose kWingDown{{-92, 18}, {{-200, 84}, {-168, 142}, {-118, 172}, {-60, 172}}};
constexpr WingPose kWingUp{{-56, -44}, {{-78, -66}, {-140, -64}, {-188, -28}, {-150, 44}}};

WingPose Blend(const WingPose& a, const WingPose& b, double t) {
    WingPose w{Lerp(a.wrist, b.wrist, t), {}};
    for (int i = 0; i < 4; ++i) w.tips[i] = Lerp(a.tips[i], b.tips[i], t);
    return w;
}

// Mirrors an x given for the left half onto `side` (-1 left, 1 right).
double Side(int side, double x) {
    return side < 0 ? x : kBodyWidth - x;
}

constexpr Point kShoulder{234, 70};
constexpr Point kFlank{-6, 88};
// Where the neck leaves the body's top edge: under the resting head's neck.
constexpr double kNeckLeft = 108, kNeckRight = 170;

void DrawWing(cairo_t* cr, const WingPose& pose, int side) {
    auto at = [&](Point p) { return Point{Side(side, kShoulder.x + p.x), kShoulder.y + p.y}; };
    const Point s = at({0, 0}), w = at(pose.wrist), f = at(kFlank);
    Point tips[4];
    for (int i = 0; i < 4; ++i) tips[i] = at(pose.tips[i]);
    // The membrane, scalloped between the fingers back to the flank.
    Part(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, s.x, s.y - 8);
            cairo_line_to(c, w.x, w.y - 5);
            cairo_line_to(c, tips[0].x, tips[0].y);
            auto scallop = [&](Point a, Point b) {
                const Point mid = Lerp(a, b, 0.5), in = Lerp(mid, w, 0.22);
                cairo_curve_to(c, in.x, in.y, in.x, in.y, b.x, b.y);
            };
            for (int i = 1; i < 4; ++i) scallop(tips[i - 1], tips[i]);
            scallop(tips[3], f);
            cairo_close_path(c);
        },
        kMembrane, 5);
    // Veins of lighter skin along the fingers.
    for (const Point& tip : tips)
        Part(
            cr, [&](cairo_t* c) { Bar(c, w.x, w.y, tip.x, tip.y, 6); }, kScales, 2);
    Part(
        cr, [&](cairo_t* c) { Bar(c, s.x, s.y, w.x, w.y, 16); }, kScales, 4);
    Part(
        cr, [&](cairo_t* c) { Ellipse(c, w.x, w.y, 10, 9); }, kScales, 3);
    // A claw on the wrist.
    Part(
        cr,
        [&](cairo_t* c) {
            Polygon(c, {w.x - 5, w.y - 6, w.x - side * 2, w.y - 24, w.x + 5, w.y - 6});
        },
        kHorn, 2);
}

// The one neck rises from the left shoulder, leaning out over the left wing,
// and leaves the top edge where the resting head's neck leaves the screen, so
// the two seem one neck above the window.
void DrawNeck(cairo_t* cr) {
    const Path neck = [](cairo_t* c) {
        cairo_move_to(c, kNeckLeft, -4);
        cairo_curve_to(c, kNeckLeft + 4, 44, 150, 100, 220, 124);
        cairo_line_to(c, 300, 70);
        cairo_curve_to(c, 250, 40, kNeckRight + 10, 34, kNeckRight, -4);
        cairo_close_path(c);
    };
    Part(cr, neck, kScales, 6);
    // Belly bands down its front, the lower ones in front.
    for (int i = 0; i < 7; ++i) {
        const double t = i / 7.0;
        const double x = (kNeckLeft + kNeckRight) / 2 + 4 + 64 * t * t, y = -6 + 84 * t;
        Part(
            cr, [&](cairo_t* c) { RoundRect(c, x - 21, y, 40 - 6 * t, 13, 6); }, kBelly, 2);
    }
}

void DrawBody(cairo_t* cr, const WingPose& wings) {
    // Tail, curling out at the lower right beyond the shadow.
    Part(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, 350, 140);
            cairo_curve_to(c, 420, 212, 476, 226, 524, 204);
            cairo_line_to(c, 518, 190);
            cairo_curve_to(c, 474, 206, 436, 192, 380, 120);
            cairo_close_path(c);
        },
        kScales, 4);
    Part(
        cr,
        [&](cairo_t* c) {
            Polygon(c, {512, 176, 552, 180, 532, 216, 514, 206});
        },
        kMembrane, 3);
    for (int side : {-1, 1}) DrawWing(cr, wings, side);
    DrawNeck(cr);
    // Spines down the back, showing over the shoulders.
    for (int i = 0; i < 6; ++i) {
        const double x = 232 + i * 27.2, tip = 14 + std::abs(i - 2.5) * 8;
        Part(
            cr,
            [&](cairo_t* c) {
                Polygon(c, {x - 9, 54, x, tip, x + 9, 54});
            },
            kHorn, 2);
    }
    // Hind legs at the flanks.
    for (int side : {-1, 1}) {
        Part(
            cr, [&](cairo_t* c) { Ellipse(c, Side(side, 220), 146, 28, 30); }, kScales, 5);
        Part(
            cr, [&](cairo_t* c) { Ellipse(c, Side(side, 212), 176, 18, 11); }, kScales, 3);
        for (int i = 0; i < 3; ++i) {
            const double x = Side(side, 200 + i * 11);
            Part(
                cr,
                [&](cairo_t* c) {
                    Polygon(c, {x - 4, 182, x, 194, x + 4, 182});
                },
                kClaw, 1);
        }
    }
    // The torso, a pear widening toward the belly.
    Part(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, 300, 36);
            cairo_curve_to(c, 360, 36, 396, 70, 394, 112);
            cairo_curve_to(c, 392, 150, 350, 172, 300, 172);
            cairo_curve_to(c, 250, 172, 208, 150, 206, 112);
            cairo_curve_to(c, 204, 70, 240, 36, 300, 36);
            cairo_close_path(c);
        },
        kScales, 7);
    // Chest plates, centred where the flung companions strike.
    Part(
        cr, [&](cairo_t* c) { Ellipse(c, kChestX, kChestY, 56, 42); }, kBelly, 5);
    SetColor(cr, kBelly.shade);
    cairo_set_line_width(cr, 2);
    for (int i = -2; i <= 2; ++i) {
        const double y = kChestY + i * 14, rel = (y + 5 - kChestY) / 42;
        const double half = std::sqrt(std::max(0.0, 1 - rel * rel)) * 54;
        cairo_new_path(cr);
        cairo_move_to(cr, kChestX - half + 3, y + 2);
        cairo_curve_to(cr, kChestX - half / 2, y + 8, kChestX + half / 2, y + 8, kChestX + half - 3,
                       y + 2);
        cairo_stroke(cr);
    }
    // Fore-arms folded at the sides of the chest.
    for (int side : {-1, 1}) {
        Part(
            cr, [&](cairo_t* c) { Bar(c, Side(side, 226), 96, Side(side, 252), 146, 18); }, kScales,
            3);
        for (int i = 0; i < 3; ++i) {
            const double x = Side(side, 246 + i * 7);
            Part(
                cr,
                [&](cairo_t* c) {
                    Polygon(c, {x - 3, 150, x, 161, x + 3, 150});
                },
                kClaw, 1);
        }
    }
}

void DrawBodyFrame(int frame) {
    // 0 at rest, 1 and 2 the down-stroke of the flap, 3 and 4 raised.
    const WingPose poses[5] = {kWingRest, Blend(kWingRest, kWingDown, 0.5), kWingDown,
                               Blend(kWingRest, kWingUp, 0.5), kWingUp};
    Picture pic(kBodyWidth, kBodyHeight, Key::Magenta);
    InCell(pic, 0, 0, kBodyWidth, kBodyHeight, [&](cairo_t* cr) { DrawBody(cr, poses[frame]); });
    pic.Save("BMP/boss01/dragon_haba0" + std::to_string(frame) + ".bmp", kBodyWidth, kBodyHeight);
}

// The head for a cell: `pose` 0 raised, 1 neutral, 2 roaring; `side` -1
// turned to the left as seen (row 0), 1 to the right (row 1). The geometry
// mirrors by side, the light always comes from the top left.
void DrawHead(cairo_t* cr, int pose, int side) {
    auto X = [&](double dx) { return kMouthX + side * dx; };
    const double hy = pose == 0 ? 120 : 160;  // the skull's centre
    const double look = -9;                   // eyes and snout lean toward the turn
    // The neck comes down from above, from the body's side of the cell.
    Part(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, X(-50), -4);
            cairo_curve_to(c, X(-46), 40, X(-30), hy - 70, X(-28), hy - 10);
            cairo_line_to(c, X(30), hy - 10);
            cairo_curve_to(c, X(34), hy - 70, X(36), 40, X(28), -4);
            cairo_close_path(c);
        },
        kScales, 6);
    for (int i = 0; i < 11; ++i) {
        const double t = i / 11.0;
        const double x = X(-10 + 10 * t), y = -6 + (hy - 40) * t;
        Part(
            cr, [&](cairo_t* c) { RoundRect(c, x - 22, y, 44, 13, 6); }, kBelly, 2);
    }
    // Horns sweeping back and out.
    for (int s : {-1, 1}) {
        Part(
            cr,
            [&](cairo_t* c) {
                cairo_move_to(c, X(s * 22), hy - 24);
                cairo_curve_to(c, X(s * 44), hy - 44, X(s * 62), hy - 58, X(s * 60), hy - 88);
                cairo_curve_to(c, X(s * 50), hy - 62, X(s * 32), hy - 46, X(s * 4), hy - 30);
                cairo_close_path(c);
            },
            kHorn, 3);
    }
    // Cheek frills.
    for (int s : {-1, 1})
        Part(
            cr,
            [&](cairo_t* c) {
                Polygon(c, {X(s * 40), hy - 16, X(s * 74), hy - 8, X(s * 52), hy + 2, X(s * 72),
                            hy + 16, X(s * 42), hy + 20});
            },
            kMembrane, 3);
    const double nose = pose == 0 ? hy + 44 : pose == 2 ? kMouthY - 16 : kMouthY;
    if (pose == 2) {
        // The jaw dropped wide, the throat's glow at the fireball point.
        Part(
            cr,
            [&](cairo_t* c) {
                cairo_move_to(c, X(-40), hy + 8);
                cairo_curve_to(c, X(-42), kMouthY + 10, X(-30), kMouthY + 26, X(0), kMouthY + 26);
                cairo_curve_to(c, X(30), kMouthY + 26, X(42), kMouthY + 10, X(40), hy + 8);
                cairo_close_path(c);
            },
            kScales, 5);
        Flat(
            cr, [&](cairo_t* c) { Ellipse(c, kMouthX, kMouthY + 1, 30, 18); }, db32::kLoulou);
        Flat(
            cr, [&](cairo_t* c) { Ellipse(c, kMouthX, kMouthY + 8, 20, 8); }, db32::kMandy, false);
        Flat(
            cr, [&](cairo_t* c) { Ellipse(c, kMouthX, kMouthY, 13, 9); }, db32::kTahitiGold, false);
        Flat(
            cr, [&](cairo_t* c) { Ellipse(c, kMouthX, kMouthY, 7, 5); }, db32::kGoldenFizz, false);
        for (int i = -2; i <= 2; ++i) {
            if (i == 0) continue;
            const double x = kMouthX + i * 10, down = kMouthY + 18 - std::abs(i) * 2;
            Flat(
                cr,
                [&](cairo_t* c) {
                    Polygon(c, {x - 3, down, x, down - 8, x + 3, down});
                },
                db32::kWhite);
        }
    }
    // Skull and snout in one piece, the snout toward the viewer.
    Part(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, X(-50), hy - 6);
            cairo_curve_to(c, X(-50), hy - 40, X(50), hy - 40, X(50), hy - 6);
            cairo_curve_to(c, X(50), hy + 14, X(34 + look), nose - 30, X(32 + look), nose - 12);
            cairo_curve_to(c, X(30 + look), nose + 2, X(14 + look), nose + 4, X(look), nose + 4);
            cairo_curve_to(c, X(-14 + look), nose + 4, X(-30 + look), nose + 2, X(-32 + look),
                           nose - 12);
            cairo_curve_to(c, X(-34 + look), nose - 30, X(-50), hy + 14, X(-50), hy - 6);
            cairo_close_path(c);
        },
        kScales, 6);
    // Upper fangs at the lips.
    for (int s : {-1, 1})
        Flat(
            cr,
            [&](cairo_t* c) {
                Polygon(c, {X(look + s * 22), nose - 2, X(look + s * 18), nose + 10,
                            X(look + s * 14), nose});
            },
            db32::kWhite);
    if (pose == 2)
        for (int i = -1; i <= 1; ++i)
            Flat(
                cr,
                [&](cairo_t* c) {
                    const double x = X(look + i * 8);
                    Polygon(c, {x - 3, nose + 2, x, nose + 9, x + 3, nose + 2});
                },
                db32::kWhite);
    for (int s : {-1, 1})
        Flat(
            cr, [&](cairo_t* c) { Ellipse(c, X(look + s * 10), nose - 12, 4, 3); }, db32::kLoulou,
            false);
    // Eyes: yellow, slit pupils, angry ridges above.
    for (int s : {-1, 1}) {
        const double ex = X(s * 24 + look * 0.6), ey = hy - 4;
        const double out = side * s;  // +1 toward the outer edge on screen
        Flat(
            cr,
            [&](cairo_t* c) {
                Polygon(c, {ex - out * 11, ey - 2, ex + out * 10, ey - 7, ex + out * 11, ey + 3,
                            ex - out * 7, ey + 6});
            },
            db32::kGoldenFizz);
        Flat(
            cr, [&](cairo_t* c) { RoundRect(c, X(s * 24 + look) - 1.5, ey - 6, 3, 11, 1.5); },
            kOutline, false);
        Part(
            cr,
            [&](cairo_t* c) {
                Polygon(c, {ex - out * 14, ey - 8, ex + out * 14, ey - 16, ex + out * 12, ey - 9,
                            ex - out * 12, ey - 3});
            },
            kScales, 2);
    }
}

void DrawHeadSheet() {
    Picture pic(3 * kHeadWidth, 2 * kHeadHeight, Key::Magenta);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            InCell(pic, column, row, kHeadWidth, kHeadHeight,
                   [&](cairo_t* cr) { DrawHead(cr, column, row == 0 ? -1 : 1); });
    pic.Save("BMP/boss01/dragon_head.bmp", kHeadWidth, kHeadHeight);
}

// The roar: a jagged shout balloon with a katakana shout.
void DrawRoar() {
    constexpr int kWidth = 160, kHeight = 80;
    Picture pic(kWidth, kHeight, Key::Magenta);
    InCell(pic, 0, 0, kWidth, kHeight, [&](cairo_t* cr) {
        auto balloon = [&](cairo_t* c, double grow) {
            constexpr int kPoints = 18;
            for (int i = 0; i < kPoints * 2; ++i) {
                const double a = i * kPi / kPoints;
                const double r = (i % 2 == 0 ? 1.0 : 0.78) + (i % 4 == 0 ? 0.06 : 0);
                const double x = 80 + std::cos(a) * (76 + grow) * r;
                const double y = 40 + std::sin(a) * (37 + grow * 0.5) * r;
                if (i == 0)
                    cairo_move_to(c, x, y);
                else
                    cairo_line_to(c, x, y);
            }
            cairo_close_path(c);
        };
        Flat(
            cr, [&](cairo_t* c) { balloon(c, 0); }, db32::kGoldenFizz);
        Flat(
            cr, [&](cairo_t* c) { balloon(c, -10); }, db32::kWhite, false);
    });
    // The shout, set with Pango, dark-edged red letters.
    cairo_t* cr = pic.cr();
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("IPAGothic Bold 26px");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "ガオーッ!!", -1);
    int textWidth, textHeight;
    pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
    cairo_move_to(cr, (kWidth - textWidth) / 2.0, (kHeight - textHeight) / 2.0);
    pango_cairo_layout_path(cr, layout);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);  // crisp letters, no blends to snap
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    SetColor(cr, db32::kBrown);
    cairo_fill(cr);
    pango_font_description_free(font);
    g_object_unref(layout);
    pic.Save("BMP/boss01/sakebi.bmp", kWidth, kHeight);
}

// The shadow: a checkerboard of a dark colour and the key, densest in the
// middle, so that it reads as half-transparent without blending.
void DrawShadow() {
    constexpr int kWidth = 260, kHeight = 80;
    Picture pic(kWidth, kHeight, Key::Magenta);
    uint32_t* pixels = pic.Pixels();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double dx = (x + 0.5 - kWidth / 2.0) / (kWidth / 2.0 - 2);
            const double dy = (y + 0.5 - kHeight / 2.0) / (kHeight / 2.0 - 2);
            const double d = dx * dx + dy * dy;
            bool dark = false;
            if (d < 0.55)
                dark = (x + y) % 2 == 0;
            else if (d < 1.0)
                dark = x % 2 == 0 && y % 2 == 0;
            pixels[y * kWidth + x] = dark ? 0xff000000u | db32::kValhalla : 0;
        }
    }
    pic.MarkDirty();
    pic.Save("BMP/boss01/d_kage.bmp", kWidth, kHeight);
}

void DrawDragon() {
    for (int frame = 0; frame < 5; ++frame) DrawBodyFrame(frame);
    DrawHeadSheet();
    DrawRoar();
    DrawShadow();
}

const GeneratorRegistration registration("dragon", DrawDragon);

}  // namespace
}  // namespace gen
