// The HUD's pictures: the frame round the play field with its plate, the
// hit-point bar, the digits and the item icons; and the ground-level pictures
// drawn under the actors: their shadow and the healing items.
#include <algorithm>
#include <cmath>

#include "picture.h"

namespace gen {
namespace {

using namespace db32;

constexpr int kWindowW = 800, kWindowH = 600;
// The field is 768 x 576 pixels, with margins of 16 at the sides and 12 above and below. Right and
// bottom are exclusive: column 784 already belongs to the margin.
constexpr int kFieldLeft = 16, kFieldTop = 12, kFieldRight = 784, kFieldBottom = 588;

// Adds its rectangle to whatever path is pending, so it must be called with an empty one.
// cairo_fill() leaves the path empty, which lets calls follow each other directly.
void Fill(cairo_t* cr, double x, double y, double w, double h, uint32_t rgb) {
    SetColor(cr, rgb);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// Replaces the current path and paints nothing; the caller sets the colour and fills. The radius
// is used as given, so it must not exceed half of w or h.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

// A gold stud with a light top-left and a dark bottom-right.
void Stud(cairo_t* cr, double x, double y, double r) {
    SetColor(cr, kStinger);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    // The light disc stays inside the dark one: its centre moves by about 0.35 r and its radius is
    // 0.6 r, together just under r. What shows of the dark disc is widest at the lower right.
    SetColor(cr, kGoldenFizz);
    cairo_new_path(cr);
    cairo_arc(cr, x - r * 0.25, y - r * 0.25, r * 0.6, 0, 2 * M_PI);
    cairo_fill(cr);
}

void Diamond(cairo_t* cr, double x, double y, double rx, double ry, uint32_t rgb) {
    SetColor(cr, rgb);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y - ry);
    cairo_line_to(cr, x + rx, y);
    cairo_line_to(cr, x, y + ry);
    cairo_line_to(cr, x - rx, y);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void DrawFrame() {
    // Pixels that stay transparent are saved in the key colour. That is how the play field becomes
    // a hole: apart from the plate, which reaches over its top left corner, nothing is painted
    // there.
    Picture pic(kWindowW, kWindowH, Key::Black);
    cairo_t* cr = pic.cr();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The band: navy with a light bevel outside and a gold trim along the field.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // The even-odd rule turns the second rectangle into a hole, so each call fills from `inset` up
    // to the field. The calls must go from the outside in, since each covers all but a one-pixel
    // ring of the one before.
    auto band = [&](double inset, uint32_t rgb) {
        SetColor(cr, rgb);
        cairo_new_path(cr);
        cairo_rectangle(cr, inset, inset, kWindowW - 2 * inset, kWindowH - 2 * inset);
        cairo_rectangle(cr, kFieldLeft, kFieldTop, kFieldRight - kFieldLeft,
                        kFieldBottom - kFieldTop);
        cairo_fill(cr);
    };
    band(0, kValhalla);
    band(1, kRoyalBlue);
    band(2, kDeepKoamaru);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Inner trim: a gold line on the margin's inner edge, dark just outside it.
    Fill(cr, kFieldLeft - 3, kFieldTop - 3, kFieldRight - kFieldLeft + 6, 1, kStinger);
    // The trim is three nested rings, each one pixel wide. Because the right and bottom edges are
    // exclusive, their offsets are one smaller than at the left and top: the rings lie in columns
    // 13, 14 and 15 on the left and 786, 785 and 784 on the right.
    Fill(cr, kFieldLeft - 3, kFieldBottom + 2, kFieldRight - kFieldLeft + 6, 1, kStinger);
    Fill(cr, kFieldLeft - 3, kFieldTop - 3, 1, kFieldBottom - kFieldTop + 6, kStinger);
    Fill(cr, kFieldRight + 2, kFieldTop - 3, 1, kFieldBottom - kFieldTop + 6, kStinger);
    // The middle ring is brighter at the top and left than at the bottom and right. The vertical
    // lines come last and so decide the colour of the corner pixels.
    Fill(cr, kFieldLeft - 2, kFieldTop - 2, kFieldRight - kFieldLeft + 4, 1, kGoldenFizz);
    Fill(cr, kFieldLeft - 2, kFieldBottom + 1, kFieldRight - kFieldLeft + 4, 1, kTahitiGold);
    Fill(cr, kFieldLeft - 2, kFieldTop - 2, 1, kFieldBottom - kFieldTop + 4, kGoldenFizz);
    Fill(cr, kFieldRight + 1, kFieldTop - 2, 1, kFieldBottom - kFieldTop + 4, kTahitiGold);
    Fill(cr, kFieldLeft - 1, kFieldTop - 1, kFieldRight - kFieldLeft + 2, 1, kValhalla);
    Fill(cr, kFieldLeft - 1, kFieldBottom, kFieldRight - kFieldLeft + 2, 1, kValhalla);
    Fill(cr, kFieldLeft - 1, kFieldTop - 1, 1, kFieldBottom - kFieldTop + 2, kValhalla);
    Fill(cr, kFieldRight, kFieldTop - 1, 1, kFieldBottom - kFieldTop + 2, kValhalla);
    // Studs along the long sides, diamonds down the short ones.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    // Eleven places from x 80 to 720, centred on 400. The smoothed edges blend with the opaque
    // band beneath, and saving then snaps each blend to a palette colour, so no new colours reach
    // the file.
    for (int x = 400 - 64 * 5; x <= 400 + 64 * 5; x += 64) {
        Diamond(cr, x, 5, 7, 2.6, kStinger);
        Diamond(cr, x, 5, 5, 1.6, kGoldenFizz);
        Diamond(cr, x, kWindowH - 6, 7, 2.6, kStinger);
        Diamond(cr, x, kWindowH - 6, 5, 1.6, kGoldenFizz);
    }
    // Nine places from y 44 to 556, centred on 300.
    for (int y = 300 - 64 * 4; y <= 300 + 64 * 4; y += 64) {
        Stud(cr, 6.5, y, 3.5);
        Stud(cr, kWindowW - 7.5, y, 3.5);
    }
    for (const auto& corner :
         {std::pair{7.0, 6.0}, std::pair{kWindowW - 8.0, 6.0}, std::pair{7.0, kWindowH - 7.0},
          std::pair{kWindowW - 8.0, kWindowH - 7.0}}) {
        Diamond(cr, corner.first, corner.second, 6, 6, kValhalla);
        Diamond(cr, corner.first, corner.second, 5, 5, kBrown);
        Diamond(cr, corner.first - 0.5, corner.second - 0.5, 2.5, 2.5, kMandy);
    }
    // The plate behind the hit-point bar and the three item slots.
    RoundRect(cr, 5, 3, 318 + 20, 52, 7);
    SetColor(cr, kValhalla);
    cairo_fill(cr);
    // Each layer starts one pixel further in, is two pixels smaller both ways and has a radius one
    // less. This leaves rims of even width, round the corners too, so change position, size and
    // radius together.
    RoundRect(cr, 6, 4, 316 + 20, 50, 6);
    SetColor(cr, kStinger);
    cairo_fill(cr);
    RoundRect(cr, 7, 5, 314 + 20, 48, 5);
    SetColor(cr, kDeepKoamaru);
    cairo_fill(cr);
    RoundRect(cr, 8, 26, 312 + 20, 26, 4);
    SetColor(cr, kValhalla);
    cairo_fill(cr);
    // Slot wells and a crown emblem at the plate's left end.
    for (int i = 0; i < 3; ++i) {
        // The wells start at x 46, 142 and 238; the last ends at 310, inside the dark panel, which
        // runs from 8 to 340.
        RoundRect(cr, 46 + 96 * i, 27, 72, 24, 4);
        SetColor(cr, kLoulou);
        cairo_fill(cr);
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The grid covers x 18 to 30 and y 31 to 39, in the free space left of the first well at 46.
    pic.PaintGrid(18, 31,
                  {
                      "Y.....Y.....Y",
                      "YY...YYY...YY",
                      "YYY.YYRYY.YYY",
                      "YYYYYYYYYYYYY",
                      "YYYYYYYYYYYYY",
                      "GGGGGGGGGGGGG",
                      "YYYYYYYYYYYYY",
                      "YYYYYYYYYYYYY",
                      "GGGGGGGGGGGGG",
                  },
                  {{'Y', kGoldenFizz}, {'G', kTahitiGold}, {'R', kMandy}});
    // The whole picture counts as one cell, so a contact sheet shows no grid lines. The cell size
    // does not affect the bitmap.
    pic.Save("BMP/sys_frame.bmp", kWindowW, kWindowH);
}

// The hit-point bar: the empty trough above, the full bar below, with a mark
// between every two of the 18 points.
void DrawHitPoints() {
    constexpr int kW = 320, kH = 16, kPoints = 18;
    Picture pic(kW, 2 * kH, Key::Black);
    for (int half = 0; half < 2; ++half) {
        const int top = half * kH;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                uint32_t c;
                // Tested with y inside the half, not in the whole picture, so that both bars get a
                // complete border of their own.
                const bool rim = y == 0 || y == kH - 1 || x == 0 || x == kW - 1;
                if (rim) {
                    c = kValhalla;
                } else if (half == 0) {
                    // Inside the border, rows 1 and 2 are dark, 3 to 12 plain and 13 and 14
                    // lighter, which makes the trough look sunken.
                    c = y <= 2 ? kValhalla : y >= kH - 3 ? kOiledCedar : kLoulou;
                } else {
                    // From the top: rows 1 and 2, then 3 to 5, then 6 to 11, and last 12 to 14,
                    // going from light to dark so that the bar looks rounded.
                    c = y <= 2 ? kPancho : y <= 5 ? kMandy : y >= kH - 4 ? kLoulou : kBrown;
                }
                // 320 does not divide evenly by 18, so the product is taken before the division:
                // the marks fall at 17, 35, 53 and so on up to 302. Dividing first would give
                // steps of 17 and put the last one at 289.
                for (int k = 1; k < kPoints; ++k)
                    if (!rim && x == k * kW / kPoints) c = half == 0 ? kValhalla : kLoulou;
                pic.SetPixel(x, top + y, c);
            }
        }
    }
    pic.Save("BMP/sys_hp.bmp", kW, kH);
}

// Digits 0 to 9 and the multiplication sign: a 5 x 7 face doubled, outlined.
void DrawDigits() {
    static const char* const kGlyphs[11][7] = {
        {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."},
        {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
        {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
        {"####.", "....#", "....#", ".###.", "....#", "....#", "####."},
        {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
        {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},
        {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."},
        {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
        {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
        {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."},
        {".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "....."},
    };
    // A doubled glyph is 10 x 14 pixels and starts at (1, 1) in its 12 x 16 cell. That leaves one
    // free pixel on every side, which the outline needs. The cell index is the digit's value, with
    // 10 for the multiplication sign.
    Picture pic(12 * 11, 16, Key::Black);
    for (int g = 0; g < 11; ++g) {
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (kGlyphs[g][row][col] != '#') continue;
                // Lit from the top: the upper rows white, the lower pale blue.
                const uint32_t c = row < 4 ? kWhite : kLightSteel;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        pic.SetPixel(12 * g + 1 + col * 2 + dx, 1 + row * 2 + dy, c);
            }
        }
    }
    pic.OutlineCells(12, 16, kValhalla);
    pic.Save("BMP/sys_item_num.bmp", 12, 16);
}

// Item icons: what the left 32 pixels show; the count is drawn over the rest.
void DrawItemIcons() {
    {
        Picture pic(48, 24, Key::Black);  // 0: an apple
        cairo_t* cr = pic.cr();
        // The discs go from dark to light, each smaller and further to the upper left, so the
        // darker tone remains as shade at the lower right. Every cairo_fill() empties the path, so
        // the next arc starts afresh.
        SetColor(cr, kBrown);
        cairo_arc(cr, 12, 14, 8, 0, 2 * M_PI);
        cairo_fill(cr);
        SetColor(cr, kMandy);
        cairo_arc(cr, 10.5, 12.5, 5.5, 0, 2 * M_PI);
        cairo_fill(cr);
        SetColor(cr, kPancho);
        cairo_arc(cr, 8.5, 10.5, 1.6, 0, 2 * M_PI);
        cairo_fill(cr);
        pic.PaintGrid(11, 3, {"..GG", ".GGA", "R..."},
                      {{'G', kChristi}, {'A', kAtlantis}, {'R', kOiledCedar}});
        // Must come after all painting, so that the leaf and stalk are outlined too. It takes
        // pixels of at least half opacity as solid, the same limit that Finish() uses, so the
        // disc's soft edge leaves no gap between shape and outline.
        pic.OutlineCells(48, 24, kValhalla);
        pic.Save("BMP/sys_item_0.bmp", 48, 24);
    }
    {
        Picture pic(48, 24, Key::Black);  // 1: a golden key
        pic.PaintGrid(2, 5,
                      {
                          ".YYYY...................",
                          "YGGGGY..................",
                          "YG..GYYYYYYYYYYYYYYYYY..",
                          "YG..GYGGGGGGGGGGGGGGGGY.",
                          "YG..GY...........YY.YY..",
                          "YGGGGY...........GY.GY..",
                          ".YYYY.............G..G..",
                      },
                      {{'Y', kGoldenFizz}, {'G', kTahitiGold}});
        // The hole in the key's ring is two pixels wide, so each of its pixels touches gold and is
        // filled with the outline colour.
        pic.OutlineCells(48, 24, kValhalla);
        pic.Save("BMP/sys_item_1.bmp", 48, 24);
    }
    {
        Picture pic(48, 24, Key::Black);  // 2: a gold coin
        cairo_t* cr = pic.cr();
        SetColor(cr, kStinger);
        cairo_arc(cr, 13, 12, 9, 0, 2 * M_PI);
        cairo_fill(cr);
        SetColor(cr, kGoldenFizz);
        cairo_arc(cr, 12, 11, 7.5, 0, 2 * M_PI);
        cairo_fill(cr);
        SetColor(cr, kTahitiGold);
        cairo_arc(cr, 12.5, 11.5, 5, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        pic.PaintGrid(10, 7, {".YY.", "Y..Y", ".Y..", "..Y.", "Y..Y", ".YY."},
                      {{'Y', kGoldenFizz}});
        pic.PaintGrid(7, 5, {"WW", "W."}, {{'W', kWhite}});
        pic.OutlineCells(48, 24, kValhalla);
        pic.Save("BMP/sys_item_2.bmp", 48, 24);
    }
}

// A soft oval shadow: a checkerboard of dark and key, thinner toward the rim.
void DrawShadow() {
    constexpr int kW = 48, kH = 16;
    Picture pic(kW, kH, Key::Black);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const double dx = (x + 0.5 - kW / 2.0) / (kW / 2.0),
                         dy = (y + 0.5 - kH / 2.0) / (kH / 2.0);
            // The squared distance from the centre, scaled so that 1 is the rim of the oval. The
            // added 0.5 measures at pixel centres, which keeps the oval symmetrical.
            const double d = dx * dx + dy * dy;
            const bool checker = (x + y) % 2 == 0;
            const bool sparse = x % 2 == 0 && y % 2 == 0;
            // Up to about 0.74 of the radius (0.55 is a square) every second pixel is set, from
            // there to the rim every fourth. The sparse pixels are a subset of the checkerboard,
            // so the two patterns join without a seam.
            if (d < 0.55 ? checker : d < 1.0 && sparse) pic.SetPixel(x, y, kValhalla);
        }
    }
    pic.Save("BMP/kake.bmp", kW, kH);
}

// Builds the path only: from the bottom tip up the left side to the notch, then down the mirrored
// right side. Keep the two curves' offsets equal, or the heart becomes lopsided.
void Heart(cairo_t* cr, double cx, double cy, double size) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + size * 0.9);
    cairo_curve_to(cr, cx - size * 1.3, cy + size * 0.1, cx - size * 1.0, cy - size * 1.0, cx,
                   cy - size * 0.35);
    cairo_curve_to(cr, cx + size * 1.0, cy - size * 1.0, cx + size * 1.3, cy + size * 0.1, cx,
                   cy + size * 0.9);
    cairo_close_path(cr);
}

// The healing items lying on the ground: a small heart and a big crowned one.
void DrawItems() {
    Picture pic(96, 48, Key::Black);
    cairo_t* cr = pic.cr();
    for (int i = 0; i < 2; ++i) {
        // The small heart is centred at (24, 28) with size 10, the big one at (72, 26) with size
        // 15. Their tips, 0.9 of the size lower, end at 37 and 39.5, above the shadow rows that
        // start at 41.
        const double cx = 48 * i + 24, size = i == 0 ? 10 : 15, cy = 28 - (i == 0 ? 0 : 2);
        SetColor(cr, kBrown);
        Heart(cr, cx, cy, size);
        cairo_fill(cr);
        SetColor(cr, kMandy);
        Heart(cr, cx - size * 0.1, cy - size * 0.12, size * 0.78);
        cairo_fill(cr);
        SetColor(cr, kPancho);
        cairo_new_path(cr);
        cairo_arc(cr, cx - size * 0.45, cy - size * 0.35, size * 0.18, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // The big heart's little crown and sparkles.
    pic.PaintGrid(68, 13,
                  {
                      "Y..Y..Y",
                      "YY.Y.YY",
                      "YYYYYYY",
                      "GGGGGGG",
                  },
                  {{'Y', kGoldenFizz}, {'G', kTahitiGold}});
    for (auto [x, y] :
         {std::pair{10, 12}, std::pair{38, 30}, std::pair{56, 14}, std::pair{88, 18}}) {
        // The pairs name the sparkle's centre, hence the shift by one. They are painted before
        // OutlineCells() and so get an outline as well.
        pic.PaintGrid(x - 1, y - 1, {".W.", "WWW", ".W."}, {{'W', kWhite}});
    }
    pic.OutlineCells(48, 48, kValhalla);
    // Their shadows on the ground, dithered.
    for (int i = 0; i < 2; ++i) {
        // Drawn after OutlineCells(), which would otherwise put an outline round every single dot.
        for (int y = 41; y <= 45; ++y) {
            // The half width of an oval at this row. For the small heart, row 43 gives 9 and so
            // columns 15 to 32; row 41 gives about 5.75 and columns 18 to 28.
            const double half =
                (i == 0 ? 9 : 13) * std::sqrt(std::max(0.0, 1 - std::pow((y - 43) / 2.6, 2)));
            for (int x = int(24 - half); x < int(24 + half); ++x)
                if ((x + y) % 2 == 0) pic.SetPixel(48 * i + x, y, kValhalla);
        }
    }
    pic.Save("BMP/item.bmp", 48, 48);
}

// The pictures do not depend on each other. An exception from one of them ends the run, and those
// after it are not drawn.
void DrawHud() {
    DrawFrame();
    DrawHitPoints();
    DrawDigits();
    DrawItemIcons();
    DrawShadow();
    DrawItems();
}

// Its constructor enters DrawHud in the registry before main() starts. Nothing refers to this
// object by name, so from a static library the linker could leave it out, and the pictures with
// it.
const GeneratorRegistration registration("hud", DrawHud);

}  // namespace
}  // namespace gen
