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

// A flame tongue standing on (x, base), `width` wide, `height` tall, its
// tip leaning sideways by `lean`.
void Tongue(cairo_t* cr, double x, double base, double width, double height, double lean) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - width / 2, base);
    cairo_curve_to(cr, x - width / 2, base - height * 0.45, x + lean * 0.3 - width * 0.15,
                   base - height * 0.7, x + lean, base - height);
    cairo_curve_to(cr, x + lean * 0.4 + width * 0.2, base - height * 0.65, x + width / 2,
                   base - height * 0.4, x + width / 2, base);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The breath: a roaring blaze that fills the circle its hit test uses, a
// burning mass with tongues leaping up; each frame the tongues rise, fall
// and lean differently.
void DrawBreath() {
    constexpr int kCell = 350;
    Picture pic(kCell * 3, kCell, Key::Black);
    cairo_t* cr = pic.cr();
    const uint32_t tones[4] = {kBrown, kTahitiGold, kGoldenFizz, kPancho};
    for (int column = 0; column < 3; ++column) {
        const double left = kCell * column, phase = column * 2.094;
        for (int k = 0; k < 4; ++k) {
            SetColor(cr, tones[k]);
            const double rx = 158 - k * 34, ry = 112 - k * 24, cy = 228 + k * 10;
            cairo_save(cr);
            cairo_translate(cr, left + 175, cy);
            cairo_scale(cr, rx, ry);
            cairo_new_path(cr);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_fill(cr);
            // Tongues across the top of the mass, tallest in the middle.
            const int count = 9 - k * 2;
            for (int t = 0; t < count; ++t) {
                const double u = (t + 0.5) / count * 2 - 1;  // -1 .. 1 across
                const double x = left + 175 + u * rx * 0.82 + 8 * std::sin(phase + t * 1.3);
                const double base = cy - ry * std::sqrt(std::max(0.0, 1 - u * u * 0.67)) + 20;
                const double reach = (1 - 0.55 * u * u) * (150 - k * 28);
                const double height = reach * (0.7 + 0.3 * std::sin(phase * 1.0 + t * 2.3 + k));
                const double width = rx * 2 / count * 1.25;
                Tongue(cr, x, base, width, height, 14 * std::sin(phase + t * 0.9 + k * 0.5));
            }
        }
        // Embers flung up, a different place each frame.
        for (int e = 0; e < 10; ++e) {
            const double x = left + 40 + std::fmod(e * 83.0 + column * 47.0, 270.0);
            const double y = 30 + std::fmod(e * 57.0 + column * 71.0, 110.0);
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
