// Projectiles: the archers' arrows and the dragon's fireballs and breath.
// Fire is hard-edged tongues in four warm tones; its frames move the shapes.
#include <cmath>

#include "picture.h"

namespace gen {
namespace {

using namespace db32;

// The arrow pointing right; the other directions are turns of it.
constexpr const char* kArrowRight[12] = {
    "............",
    "............",
    "............",
    ".##.....##..",
    "#WW######H#.",
    ".#RSSSSSSHH#",
    ".#RssssssHh#",
    "#WW######h#.",
    ".##.....##..",
    "............",
    "............",
    "............",
};

uint32_t ArrowColor(char c) {
    switch (c) {
    case '#': return kValhalla;
    case 'W': return kWhite;
    case 'R': return kMandy;
    case 'S': return kTwine;
    case 's': return kRope;
    case 'H': return kLightSteel;
    case 'h': return kHeather;
    default: return 0;
    }
}

void DrawArrows() {
    Picture pic(48, 12, Key::Black);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const uint32_t c = ArrowColor(kArrowRight[y][x]);
            if (c == 0) continue;
            pic.SetPixel(0 * 12 + y, 11 - x, c);        // up
            pic.SetPixel(1 * 12 + x, y, c);             // right
            pic.SetPixel(2 * 12 + 11 - y, x, c);        // down
            pic.SetPixel(3 * 12 + 11 - x, y, c);        // left
        }
    }
    pic.Save("BMP/Ya.bmp", 12, 12);
}

// A flame: a teardrop from a round head at (x, y) with radius r to a tail
// `length` behind it along `angle`, ragged by tongues that `phase` moves.
void FlameShape(cairo_t* cr, double x, double y, double r, double length, double angle,
                double phase, int tongues) {
    const double back = angle + M_PI;
    cairo_new_path(cr);
    const int steps = 72;
    for (int i = 0; i <= steps; ++i) {
        const double t = 2 * M_PI * i / steps;
        // How far this direction is from straight back: the tail stretches there.
        const double facing = std::cos(t - back);
        double radius = r;
        if (facing > 0) radius += (length - r) * std::pow(facing, 3.0);
        radius *= 1.0 + 0.16 * std::sin(tongues * t + phase) * (0.4 + 0.6 * std::max(0.0, facing));
        const double px = x + radius * std::cos(t), py = y + radius * std::sin(t);
        if (i == 0) cairo_move_to(cr, px, py);
        else cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

void DrawFireballs() {
    constexpr int kCell = 56;
    Picture pic(kCell * 5, kCell * 3, Key::Black);
    cairo_t* cr = pic.cr();
    const uint32_t tones[4] = {kBrown, kTahitiGold, kGoldenFizz, kWhite};
    for (int column = 0; column < 5; ++column) {
        const double angle = column * M_PI / 4;  // right, down-right, down, down-left, left
        for (int row = 0; row < 3; ++row) {
            const double phase = row * 2.1;
            // The head sits a little ahead of the cell's middle, the tail behind.
            const double cx = kCell * column + 28 + 5 * std::cos(angle);
            const double cy = kCell * row + 28 + 5 * std::sin(angle);
            for (int k = 0; k < 4; ++k) {
                const double scale = 1.0 - k * 0.24;
                FlameShape(cr, cx + k * 1.2 * std::cos(angle), cy + k * 1.2 * std::sin(angle), 13 * scale,
                           (27 + 3 * std::sin(phase + k)) * scale, angle, phase + k * 0.9, 5 + k % 2);
                SetColor(cr, tones[k]);
                cairo_fill(cr);
            }
            // Sparks thrown off behind, a different place each frame.
            for (int s = 0; s < 3; ++s) {
                const double a = angle + M_PI + (s - 1) * 0.6 + row * 0.3;
                const double d = 20 + ((row + s) % 3) * 4;
                SetColor(cr, s % 2 ? kGoldenFizz : kTahitiGold);
                cairo_new_path(cr);
                cairo_arc(cr, cx + d * std::cos(a), cy + d * std::sin(a), 2.0, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        }
    }
    pic.OutlineCells(kCell, kCell, kLoulou);
    pic.Save("BMP/boss01/dragon_fireball.BMP", kCell, kCell);
}

// The breath: a roaring column of fire poured from above that spreads into
// billows on the ground; its hit area is the circle the cell encloses.
void DrawBreath() {
    constexpr int kCell = 350;
    Picture pic(kCell * 3, kCell, Key::Black);
    cairo_t* cr = pic.cr();
    const uint32_t tones[4] = {kBrown, kTahitiGold, kGoldenFizz, kPancho};
    for (int column = 0; column < 3; ++column) {
        const double left = kCell * column, phase = column * 2.2;
        for (int k = 0; k < 4; ++k) {
            const double shrink = k * 26.0;
            cairo_new_path(cr);
            // The stream from the top, widening as it falls.
            const double topHalf = 34 - k * 7, bottomHalf = 150 - shrink;
            const int steps = 40;
            for (int i = 0; i <= steps; ++i) {
                const double t = double(i) / steps, y = 4 + k * 6 + t * 250;
                const double half = topHalf + (bottomHalf - topHalf) * t * t +
                                    10 * std::sin(t * 9 + phase + k);
                if (i == 0) cairo_move_to(cr, left + 175 - half, y);
                else cairo_line_to(cr, left + 175 - half, y);
            }
            for (int i = steps; i >= 0; --i) {
                const double t = double(i) / steps, y = 4 + k * 6 + t * 250;
                const double half = topHalf + (bottomHalf - topHalf) * t * t +
                                    10 * std::sin(t * 9 + phase * 1.3 + k + 1.7);
                cairo_line_to(cr, left + 175 + half, y);
            }
            cairo_close_path(cr);
            SetColor(cr, tones[k]);
            cairo_fill(cr);
            // Billows where the fire meets the ground, rolling outward frame by frame.
            for (int b = 0; b < 7; ++b) {
                const double a = M_PI * (b + 0.5) / 7;
                const double roll = std::fmod(column * 0.33 + b * 0.17, 1.0);
                const double bx = left + 175 - std::cos(a) * (120 - shrink) * (0.8 + 0.25 * roll);
                const double by = 250 + std::sin(a) * (55 - k * 10) + roll * 10;
                const double br = (46 - k * 10) * (0.8 + 0.3 * std::sin(phase + b));
                cairo_new_path(cr);
                cairo_arc(cr, bx, by, std::max(6.0, br), 0, 2 * M_PI);
                cairo_fill(cr);
            }
        }
        // Tongues licking up out of the stream.
        for (int t = 0; t < 6; ++t) {
            const double x = left + 175 + (t - 2.5) * 42 + 12 * std::sin(phase + t);
            const double y = 150 + ((t * 37 + column * 53) % 80);
            SetColor(cr, t % 2 ? kGoldenFizz : kTahitiGold);
            cairo_new_path(cr);
            cairo_move_to(cr, x - 10, y + 20);
            cairo_curve_to(cr, x - 8, y, x + 4, y - 10, x + 2, y - 34);
            cairo_curve_to(cr, x + 12, y - 8, x + 12, y + 8, x + 10, y + 20);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    }
    pic.OutlineCells(kCell, kCell, kLoulou);
    pic.Save("BMP/boss01/dragon_breath.BMP", kCell, kCell);
}

void DrawEffects() {
    DrawArrows();
    DrawFireballs();
    DrawBreath();
}

const GeneratorRegistration registration("effects", DrawEffects);

}  // namespace
}  // namespace gen
