// The dragon: five body frames with the wings at rest, flapping and raised,
// the head on its neck (raised, neutral, roaring; turned both ways), the
// roar's shout balloon and the dithered shadow under it.
#include "figure.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <string>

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

// One wing, drawn for the left side; the right is its mirror image.
// `lift` -1 (down) .. 0 (spread) .. 1.6 (raised high).
void DrawWing(cairo_t* cr, double lift) {
    const double sx = 228, sy = 72;  // the shoulder
    const double a = -0.35 - 0.55 * lift;  // arm angle above the horizontal
    const double armLength = 120 - 20 * std::max(0.0, lift - 0.8);
    const double wx = sx - armLength * std::cos(a), wy = sy + armLength * std::sin(a);
    // Finger tips fan out from the wrist.
    struct Tip {
        double x, y;
    };
    Tip tips[4];
    for (int i = 0; i < 4; ++i) {
        const double fan = a + 0.25 - i * 0.55;
        const double length = 110 - i * 12;
        tips[i] = {wx - length * std::cos(fan) * 0.95, wy + length * std::sin(fan) * 0.9};
        tips[i].x = std::clamp(tips[i].x, 4.0, 230.0);
        tips[i].y = std::clamp(tips[i].y, 4.0, 236.0);
    }
    // The membrane, scalloped between the fingers back to the flank.
    Part(cr, [&](cairo_t* c) {
        cairo_move_to(c, sx, sy - 6);
        cairo_line_to(c, wx, wy - 4);
        cairo_line_to(c, tips[0].x, tips[0].y);
        for (int i = 1; i < 4; ++i) {
            const double mx = (tips[i - 1].x + tips[i].x) / 2, my = (tips[i - 1].y + tips[i].y) / 2;
            const double inx = mx + (wx - mx) * 0.3, iny = my + (wy - my) * 0.3;
            cairo_curve_to(c, inx, iny, inx, iny, tips[i].x, tips[i].y);
        }
        const double fx = sx + 4, fy = sy + 70;
        const double mx = (tips[3].x + fx) / 2, my = (tips[3].y + fy) / 2;
        cairo_curve_to(c, mx + 10, my - 16, mx + 10, my - 16, fx, fy);
        cairo_close_path(c);
    }, kMembrane, 4);
    // Arm and finger bones.
    Part(cr, [&](cairo_t* c) { Bar(c, sx, sy, wx, wy, 12); }, kScales, 3);
    for (const Tip& tip : tips)
        Part(cr, [&](cairo_t* c) { Bar(c, wx, wy, tip.x, tip.y, 5); }, kScales, 2);
    Part(cr, [&](cairo_t* c) { Ellipse(c, wx, wy, 9, 8); }, kScales, 3);
    Part(cr, [&](cairo_t* c) {
        Polygon(c, {wx - 4, wy - 6, wx - 2, wy - 20, wx + 4, wy - 6});
    }, kHorn, 1);
}

void Mirrored(cairo_t* cr, const std::function<void()>& draw) {
    draw();
    cairo_save(cr);
    cairo_translate(cr, kBodyWidth, 0);
    cairo_scale(cr, -1, 1);
    draw();
    cairo_restore(cr);
}

void DrawBody(cairo_t* cr, double lift) {
    // Tail, curling out at the lower right beyond the shadow.
    Part(cr, [&](cairo_t* c) {
        cairo_move_to(c, 350, 150);
        cairo_curve_to(c, 420, 215, 470, 225, 520, 200);
        cairo_line_to(c, 515, 188);
        cairo_curve_to(c, 470, 205, 430, 195, 370, 130);
        cairo_close_path(c);
    }, kScales, 4);
    Part(cr, [&](cairo_t* c) {
        Polygon(c, {510, 180, 545, 185, 528, 212, 512, 204});
    }, kScales, 3);
    Mirrored(cr, [&] { DrawWing(cr, lift); });
    // Hind legs at the flanks.
    Mirrored(cr, [&] {
        Part(cr, [&](cairo_t* c) { Ellipse(c, 222, 150, 26, 28); }, kScales, 4);
        Part(cr, [&](cairo_t* c) { Ellipse(c, 214, 178, 16, 10); }, kScales, 3);
        for (int i = 0; i < 3; ++i)
            Part(cr, [&](cairo_t* c) {
                const double x = 203 + i * 10;
                Polygon(c, {x - 3, 182, x, 192, x + 3, 182});
            }, kClaw, 1);
    });
    // The torso, with spines along its back above.
    for (int i = 0; i < 5; ++i)
        Part(cr, [&](cairo_t* c) {
            const double x = 240 + i * 30;
            Polygon(c, {x - 8, 48, x, 22.0 + std::abs(i - 2) * 6, x + 8, 48});
        }, kHorn, 2);
    Part(cr, [&](cairo_t* c) { Ellipse(c, 300, 105, 92, 68); }, kScales, 6);
    // Chest plates, centred where the flung companions strike.
    Part(cr, [&](cairo_t* c) { Ellipse(c, kChestX, kChestY, 52, 44); }, kBelly, 4);
    for (int i = -2; i <= 2; ++i) {
        const double y = kChestY + i * 14;
        const double half = std::sqrt(std::max(0.0, 1 - (i * 14.0 / 44) * (i * 14.0 / 44))) * 50;
        SetColor(cr, kBelly.shade);
        cairo_set_line_width(cr, 2);
        cairo_new_path(cr);
        cairo_move_to(cr, kChestX - half + 4, y + 6);
        cairo_curve_to(cr, kChestX - half / 2, y + 10, kChestX + half / 2, y + 10,
                       kChestX + half - 4, y + 6);
        cairo_stroke(cr);
    }
    // Small fore-arms folded over the chest.
    Mirrored(cr, [&] {
        Part(cr, [&](cairo_t* c) { Bar(c, 232, 108, 262, 150, 16); }, kScales, 3);
        for (int i = 0; i < 3; ++i)
            Part(cr, [&](cairo_t* c) {
                const double x = 258 + i * 6;
                Polygon(c, {x - 2, 154, x + 1, 164, x + 3, 154});
            }, kClaw, 1);
    });
    // The base of the neck, rising off the top.
    Part(cr, [&](cairo_t* c) {
        cairo_move_to(c, 262, 60);
        cairo_curve_to(c, 262, 30, 270, 0, 275, -5);
        cairo_line_to(c, 325, -5);
        cairo_curve_to(c, 330, 0, 338, 30, 338, 60);
        cairo_close_path(c);
    }, kScales, 5);
}

void DrawBodyFrame(int frame) {
    constexpr double kLift[5] = {0.0, -0.45, -0.9, 0.8, 1.5};
    Picture pic(kBodyWidth, kBodyHeight, Key::Magenta);
    InCell(pic, 0, 0, kBodyWidth, kBodyHeight, [&](cairo_t* cr) { DrawBody(cr, kLift[frame]); });
    pic.Save("BMP/boss01/dragon_haba0" + std::to_string(frame) + ".bmp", kBodyWidth, kBodyHeight);
}

// The head for a cell: `pose` 0 raised, 1 neutral, 2 roaring; `side` -1 turned
// to the left as seen (row 0), 1 to the right (row 1).
void DrawHead(cairo_t* cr, int pose, int side) {
    const double look = side * 6;
    const double hy = pose == 0 ? 150 : 184;  // the head's centre
    const double hx = kMouthX + look * 0.5;
    // The neck comes down from above, from the body's side.
    const double nx = kMouthX - side * 40;
    Part(cr, [&](cairo_t* c) {
        cairo_move_to(c, nx - 24, -2);
        cairo_curve_to(c, nx - 24, 60, hx - 30, hy - 70, hx - 26, hy - 10);
        cairo_line_to(c, hx + 26, hy - 10);
        cairo_curve_to(c, hx + 30, hy - 70, nx + 24, 60, nx + 24, -2);
        cairo_close_path(c);
    }, kScales, 5);
    // Neck ridges and belly scales down the front of the neck.
    for (int i = 0; i < 5; ++i) {
        const double t = i / 5.0;
        const double x = nx + (hx - nx) * t * t, y = 10 + (hy - 50) * t;
        Part(cr, [&](cairo_t* c) { Ellipse(c, x, y, 12, 6); }, kBelly, 2);
    }
    // Horns sweeping back.
    for (int s : {-1, 1}) {
        Part(cr, [&](cairo_t* c) {
            cairo_move_to(c, hx + s * 16, hy - 22);
            cairo_curve_to(c, hx + s * 30, hy - 40, hx + s * 40, hy - 52, hx + s * 34, hy - 70);
            cairo_curve_to(c, hx + s * 30, hy - 50, hx + s * 20, hy - 38, hx + s * 6, hy - 26);
            cairo_close_path(c);
        }, kHorn, 2);
    }
    // Skull.
    Part(cr, [&](cairo_t* c) { Ellipse(c, hx, hy - 8, 36, 28); }, kScales, 5);
    // Cheek frills.
    for (int s : {-1, 1})
        Part(cr, [&](cairo_t* c) {
            Polygon(c, {hx + s * 30, hy - 16, hx + s * 50, hy - 6, hx + s * 32, hy + 2, hx + s * 46,
                        hy + 10, hx + s * 28, hy + 12});
        }, kMembrane, 2);
    const double snoutY = pose == 0 ? hy + 18 : hy + 20;
    if (pose == 2) {
        // Jaw dropped wide: the mouth's open middle at the fireball point.
        Part(cr, [&](cairo_t* c) { Ellipse(c, hx, kMouthY + 6, 26, 18); }, kScales, 4);
        Flat(cr, [&](cairo_t* c) { Ellipse(c, kMouthX, kMouthY, 20, 14); }, db32::kLoulou);
        Flat(cr, [&](cairo_t* c) { Ellipse(c, kMouthX, kMouthY + 2, 13, 8); }, db32::kTahitiGold,
             false);
        Flat(cr, [&](cairo_t* c) { Ellipse(c, kMouthX, kMouthY + 2, 7, 4); }, db32::kGoldenFizz,
             false);
        for (int i = -2; i <= 2; ++i) {
            if (i == 0) continue;
            const double x = kMouthX + i * 7;
            Flat(cr, [&](cairo_t* c) { Polygon(c, {x - 3, kMouthY - 13, x, kMouthY - 6, x + 3, kMouthY - 13}); },
                 db32::kWhite);
            Flat(cr, [&](cairo_t* c) { Polygon(c, {x - 3, kMouthY + 13, x, kMouthY + 7, x + 3, kMouthY + 13}); },
                 db32::kWhite);
        }
        // Upper snout over the open mouth.
        Part(cr, [&](cairo_t* c) { Ellipse(c, hx, hy + 10, 30, 18); }, kScales, 4);
    } else {
        // Closed snout, pointing down toward the viewer.
        Part(cr, [&](cairo_t* c) { Ellipse(c, hx, snoutY, 28, 22); }, kScales, 4);
        SetColor(cr, kOutline);
        cairo_set_line_width(cr, 2);
        cairo_new_path(cr);
        cairo_move_to(cr, hx - 22, snoutY + 8);
        cairo_curve_to(cr, hx - 10, snoutY + 16, hx + 10, snoutY + 16, hx + 22, snoutY + 8);
        cairo_stroke(cr);
        for (int s : {-1, 1})
            Flat(cr, [&](cairo_t* c) { Polygon(c, {hx + s * 12, snoutY + 11, hx + s * 10, snoutY + 18, hx + s * 8, snoutY + 12}); },
                 db32::kWhite);
    }
    // Nostrils and eyes.
    const double noseY = pose == 2 ? hy + 14 : snoutY + 2;
    for (int s : {-1, 1})
        Flat(cr, [&](cairo_t* c) { Ellipse(c, hx + s * 8 + look * 0.5, noseY, 3, 2); }, db32::kLoulou,
             false);
    for (int s : {-1, 1}) {
        const double ex = hx + s * 18 + look, ey = hy - 10;
        Flat(cr, [&](cairo_t* c) {
            Polygon(c, {ex - 9 * s, ey - 4, ex + 8 * s, ey - 1, ex + 7 * s, ey + 5, ex - 7 * s, ey + 3});
        }, db32::kGoldenFizz);
        Flat(cr, [&](cairo_t* c) { RoundRect(c, ex - 1.5 + look * 0.3, ey - 3, 3, 7, 1); }, kOutline,
             false);
        // A heavy brow.
        Flat(cr, [&](cairo_t* c) { Bar(c, ex - 11 * s, ey - 8, ex + 9 * s, ey - 3, 4); },
             kScales.shade);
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
                if (i == 0) cairo_move_to(c, x, y);
                else cairo_line_to(c, x, y);
            }
            cairo_close_path(c);
        };
        Flat(cr, [&](cairo_t* c) { balloon(c, 0); }, db32::kGoldenFizz);
        Flat(cr, [&](cairo_t* c) { balloon(c, -10); }, db32::kWhite, false);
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
            if (d < 0.55) dark = (x + y) % 2 == 0;
            else if (d < 1.0) dark = x % 2 == 0 && y % 2 == 0;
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
