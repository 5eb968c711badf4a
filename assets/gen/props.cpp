#include "props.h"

#include <cmath>
#include <map>

#include "picture.h"

namespace gen {
namespace {

using namespace db32;

void Disc(cairo_t* cr, double x, double y, double r, uint32_t rgb) {
    SetColor(cr, rgb);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
}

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
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// Leafy clumps: a dark mass, a lit body up-left, and a few highlights.
struct Clump {
    double x, y, r;
};
void Foliage(cairo_t* cr, const std::vector<Clump>& clumps) {
    for (const Clump& c : clumps) Disc(cr, c.x, c.y, c.r, kDell);
    for (const Clump& c : clumps) Disc(cr, c.x - c.r * 0.18, c.y - c.r * 0.22, c.r * 0.78, kElfGreen);
    for (const Clump& c : clumps) Disc(cr, c.x - c.r * 0.35, c.y - c.r * 0.4, c.r * 0.38, kChristi);
    for (const Clump& c : clumps) Disc(cr, c.x - c.r * 0.45, c.y - c.r * 0.5, c.r * 0.14, kAtlantis);
}

void DrawTree(cairo_t* cr) {
    // Trunk with a root flare, then the crown over it.
    Box(cr, 13, 24, 7, 13, kOiledCedar);
    Box(cr, 14, 24, 3, 12, kRope);
    Box(cr, 11, 35, 11, 3, kOiledCedar);
    Foliage(cr, {{16, 15, 11}, {7, 19, 7}, {25, 19, 7}, {10, 9, 7}, {22, 9, 7}, {16, 23, 7}});
}

void DrawPine(cairo_t* cr) {
    Box(cr, 14, 30, 5, 8, kOiledCedar);
    Box(cr, 14, 30, 2, 8, kRope);
    const double tiers[3][3] = {{16, 2, 8}, {16, 10, 11}, {16, 18, 14}};  // tip x, tip y, half width
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : tiers) {
            const double h = t[2] * 1.05;
            cairo_new_path(cr);
            cairo_move_to(cr, t[0], t[1]);
            cairo_line_to(cr, t[0] + t[2], t[1] + h);
            cairo_line_to(cr, t[0] - t[2], t[1] + h);
            cairo_close_path(cr);
            SetColor(cr, pass == 0 ? kDell : kElfGreen);
            if (pass == 1) {
                cairo_new_path(cr);
                cairo_move_to(cr, t[0], t[1] + 1);
                cairo_line_to(cr, t[0] + 1, t[1] + h - 2);
                cairo_line_to(cr, t[0] - t[2] + 2, t[1] + h - 2);
                cairo_close_path(cr);
            }
            cairo_fill(cr);
        }
    }
    for (const auto& t : tiers) {
        SetColor(cr, kChristi);
        cairo_new_path(cr);
        cairo_move_to(cr, t[0] - 1, t[1] + 3);
        cairo_line_to(cr, t[0] - t[2] * 0.55, t[1] + t[2] * 0.8);
        cairo_line_to(cr, t[0] - 1, t[1] + t[2] * 0.6);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void DrawBoulder(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 1.5, 14);
    cairo_curve_to(cr, 0, 6, 4, 1.5, 9, 2);
    cairo_curve_to(cr, 14, 2.5, 15.5, 8, 14.5, 14);
    cairo_close_path(cr);
    SetColor(cr, kSmokey);
    cairo_fill(cr);
    Oval(cr, 7.5, 7.5, 5.5, 4.5, kTopaz);
    Oval(cr, 6, 5.5, 3, 2, kHeather);
    Box(cr, 5, 4, 2, 1, kLightSteel);
    Box(cr, 10, 9, 1, 3, kSmokey);
}

void DrawBush(cairo_t* cr) {
    Foliage(cr, {{8, 9, 6}, {4, 11, 4}, {12, 11, 4}});
    Disc(cr, 5, 10, 1.1, kBrown);
    Disc(cr, 11, 8, 1.1, kBrown);
    Disc(cr, 9, 12, 1.1, kMandy);
}

void DrawStump(cairo_t* cr) {
    Box(cr, 3, 6, 10, 8, kOiledCedar);
    Box(cr, 4, 6, 3, 8, kRope);
    Oval(cr, 8, 6, 5, 2.6, kTwine);
    Oval(cr, 8, 6, 3, 1.4, kRope);
    Oval(cr, 8, 6, 1.2, 0.6, kTwine);
    Box(cr, 1, 12, 3, 2, kOiledCedar);
    Box(cr, 12, 12, 3, 2, kOiledCedar);
}

void DrawPillar(cairo_t* cr) {
    Box(cr, 1, 1, 14, 4, kTopaz);    // capital
    Box(cr, 1, 1, 14, 1, kLightSteel);
    Box(cr, 3, 5, 10, 21, kTopaz);   // shaft, fluted
    Box(cr, 3, 5, 3, 21, kHeather);
    Box(cr, 9, 5, 1, 21, kDimGray);
    Box(cr, 11, 5, 2, 21, kSmokey);
    Box(cr, 0, 26, 16, 5, kDimGray);  // plinth
    Box(cr, 0, 26, 16, 1, kHeather);
    Box(cr, 5, 12, 3, 2, kVerdigris);  // moss
    Box(cr, 4, 13, 2, 3, kDell);
}

void DrawBrazier(cairo_t* cr) {
    Box(cr, 5, 14, 6, 13, kDimGray);  // stand
    Box(cr, 5, 14, 2, 13, kHeather);
    Box(cr, 2, 26, 12, 5, kSmokey);
    Box(cr, 2, 26, 12, 1, kTopaz);
    cairo_new_path(cr);  // bowl
    cairo_move_to(cr, 1, 9);
    cairo_line_to(cr, 15, 9);
    cairo_line_to(cr, 12, 15);
    cairo_line_to(cr, 4, 15);
    cairo_close_path(cr);
    SetColor(cr, kOiledCedar);
    cairo_fill(cr);
    Box(cr, 1, 9, 14, 2, kRope);
    // Flames: hard-edged tongues in three warm tones.
    const uint32_t tones[3] = {kBrown, kTahitiGold, kGoldenFizz};
    for (int k = 0; k < 3; ++k) {
        const double s = 1.0 - k * 0.28;
        cairo_new_path(cr);
        cairo_move_to(cr, 8 - 6 * s, 9.5);
        cairo_curve_to(cr, 8 - 6 * s, 5, 6, 4, 7, 9.5 - 9 * s);
        cairo_curve_to(cr, 9, 6, 10, 5, 11 - k, 9.5 - 6.5 * s);
        cairo_curve_to(cr, 12, 7, 8 + 6 * s, 7, 8 + 6 * s, 9.5);
        cairo_close_path(cr);
        SetColor(cr, tones[k]);
        cairo_fill(cr);
    }
}

void DrawSign(cairo_t* cr) {
    Box(cr, 7, 7, 3, 8, kOiledCedar);
    Box(cr, 7, 7, 1, 8, kRope);
    Box(cr, 1, 2, 14, 7, kRope);
    Box(cr, 1, 2, 14, 1, kTwine);
    Box(cr, 3, 4, 7, 1, kOiledCedar);
    Box(cr, 3, 6, 9, 1, kOiledCedar);
}

struct PropArt {
    Prop prop;
    int width, height;
    void (*draw)(cairo_t*);
    double shadowX, shadowY, shadowRx, shadowRy;  // the shadow's oval on the ground
};

constexpr PropArt kPropArt[] = {
    {Prop::Tree, 32, 40, DrawTree, 16, 37, 14, 3.5},
    {Prop::Pine, 32, 40, DrawPine, 16, 37, 12, 3},
    {Prop::Boulder, 16, 16, DrawBoulder, 8, 14.5, 8, 2},
    {Prop::Bush, 16, 16, DrawBush, 8, 14, 7, 2},
    {Prop::Stump, 16, 16, DrawStump, 8, 14, 7, 2},
    {Prop::Pillar, 16, 32, DrawPillar, 9, 31, 8, 1.5},
    {Prop::Brazier, 16, 32, DrawBrazier, 9, 31, 8, 1.5},
    {Prop::Sign, 16, 16, DrawSign, 8, 15, 5, 1.5},
};

PropSprite Render(const PropArt& art) {
    Picture body(art.width, art.height, Key::Black);
    art.draw(body.cr());
    body.OutlineCells(art.width, art.height, kValhalla);
    Picture shadow(art.width, art.height, Key::Black);
    Oval(shadow.cr(), art.shadowX, art.shadowY, art.shadowRx, art.shadowRy, kValhalla);
    const std::vector<uint32_t> rgb = body.Finish(), dark = shadow.Finish();
    PropSprite sprite;
    sprite.width = art.width;
    sprite.height = art.height;
    sprite.rgb = rgb;
    sprite.mask.resize(rgb.size());
    for (size_t i = 0; i < rgb.size(); ++i)
        sprite.mask[i] = rgb[i] != KeyColor(Key::Black) ? PropSprite::kSolid
                         : dark[i] != KeyColor(Key::Black) ? PropSprite::kShadow
                                                           : PropSprite::kClear;
    return sprite;
}

}  // namespace

const PropSprite& GetPropSprite(Prop prop) {
    static std::map<Prop, PropSprite> sprites;
    auto it = sprites.find(prop);
    if (it != sprites.end()) return it->second;
    for (const PropArt& art : kPropArt)
        if (art.prop == prop) return sprites[prop] = Render(art);
    return sprites[prop];
}

}  // namespace gen
