// Projectiles: the archers' arrows and the dragon's fireballs and breath.
// Fire is hard-edged tongues in four warm tones; its frames move the shapes.
#include <algorithm>
#include <cmath>

#include "picture.h"

namespace gen {
namespace {

using namespace db32;

// The arrow pointing right; the other directions are turns of it.
constexpr const char* kArrowRight[12] = {
    "............", "............", "........#...", ".##.....#H#.", "#WW#####HHH#", ".#RSSSSSSHHH",
    ".#RssssssHhh", "#WW#####hhh#", ".##.....#h#.", "........#...", "............", "............",
};

uint32_t ArrowColor(char c) {
    switch (c) {
        case '#':
            return kValhalla;
        case 'W':
            return kWhite;
        case 'R':
            return kMandy;
        case 'S':
            return kTwine;
        case 's':
            return kRope;
        case 'H':
            return kLightSteel;
        case 'h':
            return kHeather;
        default:
            return 0;
    }
}

void DrawArrows() {
    Picture pic(48, 12, Key::Black);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const uint32_t c = ArrowColor(kArrowRight[y][x]);
            if (c == 0) continue;
            pic.SetPixel(0 * 12 + y, 11 - x, c);  // up
            pic.SetPixel(1 * 12 + x, y, c);       // right
            pic.SetPixel(2 * 12 + 11 - y, x, c);  // down
            pic.SetPixel(3 * 12 + 11 - x, y, c);  // left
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
        if (facing > 0) radius += (length - r) * std::pow(facing, 5.0);
        radius *= 1.0 + 0.16 * std::sin(tongues * t + phase) * (0.4 + 0.6 * std::max(0.0, facing));
        const double px = x + radius * std::cos(t), py = y + radius * std::sin(t);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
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
            const double cx = kCell * column + 28 + 6 * std::cos(angle);
            const double cy = kCell * row + 28 + 6 * std::sin(angle);
            for (int k = 0; k < 4; ++k) {
                const double scale = 1.0 - k * 0.22;
                FlameShape(cr, cx + k * 2.0 * std::cos(angle), cy + k * 2.0 * std::sin(angle),
                           12 * scale, (26 + 2 * std::sin(phase + k)) * scale, angle,
                           phase + k * 0.9, 5 + k % 2);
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

// The breath: fire poured down from the head above, a pillar that leaves the
// cell's top edge and widens into a burst where it strikes the floor. Each
// frame the pillar sways and the burst's tongues leap in other places.
void DrawBreath() {
    constexpr int kCell = 350;
    constexpr double kMiddle = 175, kFloor = 262;  // where the pillar strikes
    Picture pic(kCell * 3, kCell, Key::Black);
    cairo_t* cr = pic.cr();
    const uint32_t tones[4] = {kBrown, kTahitiGold, kGoldenFizz, kPancho};
    for (int column = 0; column < 3; ++column) {
        const double left = kCell * column + kMiddle, phase = column * 2.094;
        for (int k = 0; k < 4; ++k) {
            SetColor(cr, tones[k]);
            // The pillar: narrow under the mouth, flaring toward the floor.
            cairo_new_path(cr);
            constexpr int kSteps = 24;
            for (int side : {-1, 1}) {
                for (int i = 0; i <= kSteps; ++i) {
                    const int j = side < 0 ? i : kSteps - i;
                    const double y = -4 + (kFloor + 4) * j / kSteps, u = (y + 4) / (kFloor + 4);
                    const double half = (30 - k * 9) + u * u * (62 - k * 12) +
                                        5 * std::sin(y / 17 + phase * 1.7 + side * 1.3 + k);
                    const double sway = 7 * std::sin(y / 45 + phase) * (1 - u);
                    const double x = left + sway + side * std::max(2.0, half);
                    if (i == 0 && side < 0)
                        cairo_move_to(cr, x, y);
                    else
                        cairo_line_to(cr, x, y);
                }
            }
            cairo_close_path(cr);
            cairo_fill(cr);
            // The burst: a flattened blaze on the floor, ragged all round.
            const double rx = 146 - k * 34, ry = 58 - k * 13, cy = kFloor + k * 6;
            cairo_new_path(cr);
            constexpr int kRim = 96;
            for (int i = 0; i <= kRim; ++i) {
                const double t = 2 * M_PI * i / kRim;
                const double up = std::max(0.0, -std::sin(t));  // tongues leap on the top half
                const double leap = std::pow(std::max(0.0, std::sin(7 * t - phase * 1.5 + k)), 3);
                const double ragged = 1 + 0.1 * std::sin(9 * t + phase * 2 + k);
                const double x = left + rx * ragged * (1 + 0.2 * up * leap) * std::cos(t);
                const double y = cy + ry * std::sin(t) * (ragged + up * leap * 1.6);
                if (i == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        // Embers flung out of the burst, a different place each frame.
        for (int e = 0; e < 12; ++e) {
            const double a = M_PI + (e + 0.5) / 12 * M_PI + 0.2 * std::sin(phase + e);
            const double d = 150 + std::fmod(e * 37.0 + column * 53.0, 50.0);
            const double x = left + d * std::cos(a), y = kFloor - 20 + d * 0.55 * std::sin(a);
            SetColor(cr, e % 2 ? kGoldenFizz : kTahitiGold);
            cairo_new_path(cr);
            cairo_move_to(cr, x, y - 4);
            cairo_line_to(cr, x + 3, y);
            cairo_line_to(cr, x, y + 4);
            cairo_line_to(cr, x - 3, y);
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
