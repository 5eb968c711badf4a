// The hero: a princess with a big croquet hammer, eight facings, walking,
// the swing, knock-back, the blink form and the death row.
#include <algorithm>
#include <cmath>
#include <string>

#include "actors/sweet_spot.h"
#include "figure.h"

namespace gen {
namespace {

using namespace figure;

// Positions in the drawing code are pixels of one 96 by 96 cell, with x 48 as her middle line and
// her feet near y 70. They are written as plain numbers, so changing the cell size alone would
// leave her off centre.
constexpr int kCell = 96;
// 29 columns by 9 rows make a sheet 2784 pixels wide and 864 high. Rows 0 to 7 are the facings and
// row 8 is the death row.
constexpr int kColumns = 29, kRows = 9;
// The nine pale columns end at 28, the last column of the sheet, so one more of them would need a
// larger kColumns too.
constexpr int kBlinkOffset = 20;  // columns 20 to 28 repeat 0 to 8 pale
constexpr int kDeathRow = 8;

// The order is down (towards the viewer), right, up, left, then down-right, up-right, down-left
// and up-left. The index is also the sheet row and the index into kSweetSpot, so the three have to
// keep the same order.
constexpr double kYaw[8] = {0,       kPi / 2,     kPi,      -kPi / 2,
                            kPi / 4, 3 * kPi / 4, -kPi / 4, -3 * kPi / 4};

constexpr Tones kDress{db32::kPlum, db32::kPlum, db32::kClairvoyant};
constexpr Tones kDressLight{db32::kWhite, db32::kLightSteel, db32::kHeather};
constexpr Tones kSkin{db32::kWhite, db32::kPancho, db32::kTwine};
constexpr Tones kHair{db32::kGoldenFizz, db32::kTahitiGold, db32::kRope};
constexpr Tones kGold{db32::kWhite, db32::kGoldenFizz, db32::kTahitiGold};
constexpr Tones kShoe{db32::kMandy, db32::kBrown, db32::kLoulou};
constexpr Tones kMallet{db32::kMandy, db32::kBrown, db32::kLoulou};
constexpr Tones kWood{db32::kTwine, db32::kRope, db32::kOiledCedar};

enum class Eyes { Open, Shut, Swirl, Crying, Down };
enum class Mouth { Smile, Open, Wail, Flat };

struct Vec {
    double x, y;
};

// A pose is plain data: ActionPose and DeathPose fill it in and DrawPrincess turns it into pixels.
// The defaults give her facing the viewer with open eyes and a smile, which DrawIcons uses
// unchanged.
struct Pose {
    int facing = 0;
    double bob = 0;                // body drop in pixels
    double step = 0;               // -1..1: which foot is forward
    double tilt = 0;               // radians round the feet
    // In cell pixels, like head. The two points must differ, because DrawHammer divides by the
    // distance between them.
    Vec grip{48, 52};              // where both hands hold the handle
    Vec head{30, 18};              // the hammer's head
    bool headAlongFacing = false;  // the barrel's axis (else across the handle)
    bool speedLines = false;
    // Frees the hands from the grip: they go above the shoulders, and the hammer is placed on its
    // own.
    bool armsUp = false;
    bool sitting = false;
    bool tears = false;
    int tearPhase = 0;
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Smile;
};

Vec Facing(int facing) {
    // Yaw 0 gives (0, 1), which is down the screen since y grows downwards. Facing 1 gives (1, 0),
    // to the right, and facing 4 about (0.71, 0.71).
    return {std::sin(kYaw[facing]), std::cos(kYaw[facing])};
}
// The striking side: a quarter turn clockwise on screen.
Vec Side(int facing) {
    Vec f = Facing(facing);
    // Facing the viewer, (0, 1) becomes (-1, 0): the left of the screen, which is her own right
    // hand.
    return {-f.y, f.x};
}

// Works in unwidened cell pixels and paints from back to front: speed lines, handle, barrel, gold
// bands. The barrel hides the end of the handle, so the handle can simply run to the head's
// centre.
void DrawHammer(cairo_t* cr, const Pose& p) {
    const double hx = p.head.x, hy = p.head.y;
    double ax, ay;  // the barrel's axis
    // In the falling and striking frames the barrel points where she faces. Otherwise its axis is
    // the handle's direction turned a quarter: a grip at (70, 62) and a head at (80, 74) give (10,
    // 12), 15.6 long, so the axis is about (-0.77, 0.64).
    if (p.headAlongFacing) {
        Vec f = Facing(p.facing);
        ax = f.x;
        ay = f.y;
    } else {
        const double len = std::hypot(hx - p.grip.x, hy - p.grip.y);
        ax = -(hy - p.grip.y) / len;
        ay = (hx - p.grip.x) / len;
    }
    if (p.speedLines) {
        Vec f = Facing(p.facing);
        // Trailing behind the head, under it, kept inside the cell.
        const double sx = hx - f.x * 10, sy = hy - f.y * 10;
        // The trail is 14 pixels at most and shorter where RoomAlong gives less. At 3 or under it
        // is left out.
        const double trail = std::min(14.0, RoomAlong(sx, sy, -f.x, -f.y, kCell, 4));
        if (trail > 3) SpeedLines(cr, sx, sy, -f.x * trail, -f.y * trail, 6, 3);
    }
    // The handle runs from a little past the grip to the barrel.
    const double ux = (hx - p.grip.x), uy = (hy - p.grip.y);
    const double len = std::hypot(ux, uy);
    // Steps 5 pixels back from the grip, away from the head, so that the butt of the handle shows
    // beyond her hands.
    const double bx = p.grip.x - ux / len * 5, by = p.grip.y - uy / len * 5;
    Part(
        cr, [&](cairo_t* c) { Bar(c, bx, by, hx, hy, 3); }, kWood, 1);
    // Both are half sizes: the barrel is 24 pixels long and 18 thick.
    const double half = 12, thick = 9;  // as big as her head
    auto barrel = [&](cairo_t* c) {
        // Cairo's save and restore cover the matrix but not the path. The rectangle can thus be
        // laid out in turned coordinates and still be there to paint after the restore.
        cairo_save(c);
        cairo_translate(c, hx, hy);
        cairo_rotate(c, std::atan2(ay, ax));
        RoundRect(c, -half, -thick, 2 * half, 2 * thick, 4);
        cairo_restore(c);
    };
    Part(cr, barrel, kMallet, 2);
    // Gold bands at both ends of the barrel.
    for (double end : {-1.0, 1.0}) {
        Part(
            cr,
            [&](cairo_t* c) {
                cairo_save(c);
                // The band's centre lies 9.5 pixels from the barrel's centre and the band is 4
                // wide, so it covers 7.5 to 11.5 and stays inside the barrel's end at 12.
                cairo_translate(c, hx + ax * end * (half - 2.5), hy + ay * end * (half - 2.5));
                cairo_rotate(c, std::atan2(ay, ax));
                RoundRect(c, -2, -thick, 4, 2 * thick, 1.5);
                cairo_restore(c);
            },
            kGold, 1);
    }
}

void DrawHands(cairo_t* cr, const Pose& p) {
    // One circle stands for both hands, closed round the handle. It has to be drawn after the
    // hammer to lie on top of it.
    Part(
        cr, [&](cairo_t* c) { Ellipse(c, p.grip.x, p.grip.y, 3, 3); }, kSkin, 1);
}

// Takes the shoulder and the hand in cell pixels. The puffed sleeve goes on last and covers the
// arm's upper end.
void DrawArm(cairo_t* cr, double sx, double sy, Vec hand) {
    Part(
        cr, [&](cairo_t* c) { Bar(c, sx, sy, hand.x, hand.y, 4); }, kSkin, 1);
    Part(
        cr, [&](cairo_t* c) { Ellipse(c, sx, sy, 3.5, 3); }, kDressLight, 1);
}

// Layers the head from back to front: hair, face, bangs, eyes, mouth, ribbon, crown. The point
// (hx, hy) is the head's centre, and the features are placed round it by the yaw, so one routine
// serves all eight facings.
void DrawHead(cairo_t* cr, const Pose& p, double hx, double hy) {
    const Turn turn{kYaw[p.facing]};
    const double r = 13;
    // The cosine is 1 from the front, about 0 from the side and -0.71 on the upward diagonals. The
    // limit of -0.3 therefore keeps a face in profile and drops it for facings 2, 5 and 7.
    const bool face = std::cos(turn.yaw) > -0.3;
    // Hair as the whole head, then the face cut into it.
    Part(
        cr, [&](cairo_t* c) { Ellipse(c, hx, hy, r + 1, r); }, kHair, 2);
    if (face) {
        const double fx = hx + 0.52 * r * std::sin(turn.yaw);
        // The face narrows as she turns: 11 pixels of half width from the front, 9.7 on the
        // downward diagonals and 6.5 in profile.
        const double rx = r * (0.5 + 0.35 * std::max(0.0, std::cos(turn.yaw)));
        cairo_save(cr);
        // The clip keeps a rim of hair round the face. In profile the face's centre is 6.8 pixels
        // off and its half width 6.5, which would reach 13.3, past the head's radius of 13.
        Ellipse(cr, hx, hy, r, r - 1);
        cairo_clip(cr);
        cairo_new_path(cr);
        Ellipse(cr, fx, hy + 4, rx, r * 0.62);
        SetColor(cr, kSkin.base);
        cairo_fill(cr);
        cairo_restore(cr);
        // Bangs over the forehead.
        for (double t : {-0.6, 0.0, 0.6}) {
            const double bx = fx + t * rx;
            Flat(
                cr, [&](cairo_t* c) { Ellipse(c, bx, hy - 3, rx * 0.42, 3.5); }, kHair.base, false);
        }
        // Eyes, at +-0.42 round the head.
        for (double phi : {-0.42, 0.42}) {
            // The eyes are tested one by one, since a turned head can hide one and still show the
            // other.
            if (!turn.Faces(phi, 0.15)) continue;
            const double ex = hx + turn.X(phi, r * 0.92), ey = hy + 3;
            switch (p.eyes) {
                case Eyes::Open:
                // Crying uses the open eyes. The tears come from the separate flag p.tears, so a
                // pose that wants both must set both.
                case Eyes::Crying:
                    // Big chibi eyes: a lash on top, a blue iris lighter
                    // below and a white glint.
                    Flat(
                        cr, [&](cairo_t* c) { cairo_rectangle(c, ex - 2, ey - 3, 4, 7); },
                        db32::kDeepKoamaru, false);
                    Flat(
                        cr, [&](cairo_t* c) { cairo_rectangle(c, ex - 2, ey + 2, 4, 2); },
                        db32::kRoyalBlue, false);
                    Flat(
                        cr, [&](cairo_t* c) { cairo_rectangle(c, ex - 2.5, ey - 3, 5, 2); },
                        kOutline, false);
                    Flat(
                        cr, [&](cairo_t* c) { cairo_rectangle(c, ex - 1, ey - 1, 1, 2); },
                        db32::kWhite, false);
                    break;
                case Eyes::Shut:
                    // The last argument is opposite for the two eyes, so that they mirror each
                    // other.
                    ShutEye(cr, ex, ey, 2, phi < 0 ? 1 : -1);
                    break;
                case Eyes::Down:
                    Flat(
                        cr, [&](cairo_t* c) { cairo_rectangle(c, ex - 2, ey + 1, 4, 1); }, kOutline,
                        false);
                    break;
                case Eyes::Swirl:
                    SetColor(cr, kOutline);
                    cairo_set_line_width(cr, 1);
                    cairo_new_path(cr);
                    cairo_arc(cr, ex + 0.5, ey + 0.5, 2, 0, 2 * kPi);
                    cairo_stroke(cr);
                    break;
            }
            // A blush under each eye.
            if (turn.Faces(phi, 0.5) && p.eyes != Eyes::Crying)
                Flat(
                    cr,
                    [&](cairo_t* c) {
                        cairo_rectangle(c, ex - 1 + (phi < 0 ? -1 : 1), ey + 4, 2, 1);
                    },
                    db32::kMandy, false);
            if (p.tears) {
                // The second phase moves the drop 3 pixels down and lengthens the stream from 6 to
                // 9, so two frames are enough for flowing tears.
                const double ty = ey + 3 + (p.tearPhase ? 3 : 0);
                Flat(
                    cr,
                    [&](cairo_t* c) {
                        RoundRect(c, ex - 1, ey + 2, 2, 6 + (p.tearPhase ? 3 : 0), 1);
                    },
                    db32::kViking, false);
                Flat(
                    cr, [&](cairo_t* c) { Ellipse(c, ex + (phi < 0 ? -3 : 3), ty + 5, 1.5, 1.5); },
                    db32::kViking, false);
            }
        }
        // Mouth.
        const double mx = hx + turn.X(0, r * 0.8), my = hy + 9;
        if (turn.Faces(0, -0.1)) {
            switch (p.mouth) {
                case Mouth::Smile:
                    Flat(
                        cr, [&](cairo_t* c) { cairo_rectangle(c, mx - 1, my, 2, 1); }, db32::kBrown,
                        false);
                    break;
                case Mouth::Flat:
                    Flat(
                        cr, [&](cairo_t* c) { cairo_rectangle(c, mx - 1.5, my, 3, 1); }, kOutline,
                        false);
                    break;
                case Mouth::Open:
                    Flat(
                        cr, [&](cairo_t* c) { Ellipse(c, mx, my + 0.5, 1.5, 2); }, db32::kBrown);
                    break;
                case Mouth::Wail:
                    Flat(
                        cr, [&](cairo_t* c) { RoundRect(c, mx - 3, my - 1, 6, 4, 1.5); },
                        db32::kBrown);
                    break;
            }
        }
    }
    // From behind: a ribbon at the nape tying her hair.
    if (turn.Faces(kPi, 0.3)) {
        const double bx = hx + turn.X(kPi, r * 0.4), by = hy + r * 0.9;
        for (int side : {-1, 1})
            Part(
                cr,
                [&](cairo_t* c) {
                    Polygon(c, {bx, by, bx + side * 6, by - 3, bx + side * 6, by + 3});
                },
                {db32::kWhite, db32::kMandy, db32::kBrown}, 1);
        Flat(
            cr, [&](cairo_t* c) { Ellipse(c, bx, by, 1.5, 1.5); }, db32::kMandy);
    }
    // A little crown with a gem at the front.
    const double cx = hx + turn.X(0, 1.5), cy = hy - r + 1;
    Part(
        cr,
        [&](cairo_t* c) {
            Polygon(c, {cx - 7, cy + 3, cx - 7, cy - 5, cx - 3.5, cy - 1, cx, cy - 7, cx + 3.5,
                        cy - 1, cx + 7, cy - 5, cx + 7, cy + 3});
        },
        kGold, 1);
    // The gem is at the front, so it goes with the face and is missing from behind.
    if (face)
        Flat(
            cr, [&](cairo_t* c) { Ellipse(c, cx + turn.X(0, 3), cy, 1.5, 1.5); }, db32::kViking,
            false);
}

// The long hair is separate from DrawHead because its layer depends on the facing: DrawPrincess
// puts it under the body when she faces the viewer and over the body when she is turned away.
void DrawBackHair(cairo_t* cr, const Pose& p, double hx, double hy) {
    const Turn turn{kYaw[p.facing]};
    const double x = hx + turn.X(kPi, 3);
    Part(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, x - 14, hy);
            // Both sides fall to 22 pixels below the head's centre, and a notch 3 pixels high in
            // the middle parts the ends into two locks.
            cairo_curve_to(c, x - 16, hy + 14, x - 12, hy + 22, x - 6, hy + 22);
            cairo_line_to(c, x - 2, hy + 19);
            cairo_line_to(c, x + 2, hy + 22);
            cairo_line_to(c, x + 6, hy + 22);
            cairo_curve_to(c, x + 12, hy + 22, x + 16, hy + 14, x + 14, hy);
            cairo_close_path(c);
        },
        kHair, 2);
}

// The parameter top is the upper edge of the bodice and already includes the bob and the drop for
// sitting.
void DrawBody(cairo_t* cr, const Pose& p, double top) {
    const Turn turn{kYaw[p.facing]};
    const double cx = 48;
    if (p.sitting) {
        // The skirt spreads round her on the ground.
        Part(
            cr, [&](cairo_t* c) { Ellipse(c, cx, 64, 22, 9); }, kDress, 3);
        Part(
            cr, [&](cairo_t* c) { Ellipse(c, cx, 67, 20, 6); }, kDress, 2);
        Flat(
            cr, [&](cairo_t* c) { RoundRect(c, cx - 7, top, 14, 64 - top, 5); }, kDress.base);
        // The seated figure ends here, without lace, front panel or bow. DrawPrincess leaves out
        // her feet as well.
        return;
    }
    // The waist moves with the body but the hem stays at 68, so a bob stretches or shortens the
    // skirt instead of lifting it off the ground. Normally it is 20 pixels long, and 22 with a bob
    // of -2.
    const double waist = top + 10, hem = 68;
    auto skirt = [&](cairo_t* c) {
        cairo_move_to(c, cx - 7, waist);
        cairo_curve_to(c, cx - 12, waist + 8, cx - 17, hem - 6, cx - 17, hem - 2);
        cairo_curve_to(c, cx - 12, hem + 1, cx + 12, hem + 1, cx + 17, hem - 2);
        cairo_curve_to(c, cx + 17, hem - 6, cx + 12, waist + 8, cx + 7, waist);
        cairo_close_path(c);
    };
    Part(cr, skirt, kDress, 3);
    // A lace hem, scalloped.
    cairo_save(cr);
    // The skirt's outline is built a second time, now as the clip. It stays in force until the
    // restore below, so both the lace and the front panel are cut to the skirt's shape.
    skirt(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    // Nine ovals, 4 pixels apart and 5.2 wide, overlap into one band. The clip trims what hangs
    // below the skirt.
    for (int i = -4; i <= 4; ++i) Ellipse(cr, cx + i * 4, hem - 1, 2.6, 3);
    SetColor(cr, db32::kWhite);
    cairo_fill(cr);
    // A front panel that turns with her.
    if (turn.Faces(0, 0.1)) {
        const double fx = cx + turn.X(0, 9);
        cairo_new_path(cr);
        Polygon(cr, {fx - 2, waist, fx + 2, waist, fx + 6, hem, fx - 6, hem});
        SetColor(cr, db32::kWhite);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Bodice.
    Part(
        cr, [&](cairo_t* c) { RoundRect(c, cx - 7, top, 14, 12, 4); }, kDress, 2);
    if (turn.Faces(0, 0.1)) {
        const double fx = cx + turn.X(0, 6);
        Flat(
            cr, [&](cairo_t* c) { Ellipse(c, fx, top + 2, 4, 2); }, db32::kWhite, false);
        Flat(
            cr, [&](cairo_t* c) { Ellipse(c, fx, waist, 2, 2); }, db32::kGoldenFizz);
    } else {
        // A bow at the back.
        const double bx = cx + turn.X(kPi, 6);
        Flat(
            cr, [&](cairo_t* c) { Ellipse(c, bx - 3, waist, 3, 2); }, db32::kWhite);
        Flat(
            cr, [&](cairo_t* c) { Ellipse(c, bx + 3, waist, 3, 2); }, db32::kWhite);
        Flat(
            cr, [&](cairo_t* c) { Ellipse(c, bx, waist, 1.5, 1.5); }, db32::kGoldenFizz);
    }
}

// Side -1 is her right foot and side 1 her left. With step 1 the left foot goes 7 pixels forward
// and the right one 7 back; with step 0 they stand side by side.
void DrawFeet(cairo_t* cr, const Pose& p) {
    const Turn turn{kYaw[p.facing]};
    Vec f = Facing(p.facing);
    for (int side : {-1, 1}) {
        const double forward = side * p.step * 7;
        const double x = 48 + turn.X(side * kPi / 2, 6) + f.x * forward;
        // Movement up or down the screen is cut to 0.35, as the ground is seen at a slant: 7
        // pixels forward become about 2.5 when she faces the viewer. The foot in front is also
        // lifted by 3.
        const double y = 70 + turn.Z(side * kPi / 2, 5) * 0.3 + f.y * forward * 0.35 -
                         (side * p.step > 0.2 ? 3 : 0);
        Part(
            cr, [&](cairo_t* c) { Ellipse(c, x, y, 4, 3); }, kShoe, 1);
    }
}

// The body is drawn a little wider than its construction, for the chibi
// look; the hammer and hands are placed in cell pixels.
constexpr double kWiden = 1.2;

// Paints one whole figure from a pose, back to front. The tilt is set first and so turns the body
// and the hammer together, while the widening is applied only round the body, so that the hammer
// and hands keep their positions.
void DrawPrincess(cairo_t* cr, const Pose& p) {
    const Turn turn{kYaw[p.facing]};
    cairo_save(cr);
    // Moving to the feet, turning and moving back makes (48, 70) the pivot: her head swings while
    // her feet stay put.
    cairo_translate(cr, 48, 70);
    cairo_rotate(cr, p.tilt);
    cairo_translate(cr, -48, -70);
    // Stretches sideways about x 48, so her middle line does not move. The skirt's edge at 65
    // lands at 68.4.
    auto widened = [&](auto draw) {
        cairo_save(cr);
        cairo_translate(cr, 48, 0);
        cairo_scale(cr, kWiden, 1);
        cairo_translate(cr, -48, 0);
        draw();
        cairo_restore(cr);
    };
    const double drop = p.bob + (p.sitting ? 10 : 0);
    const double top = 38 + drop, hx = 48, hy = 26 + drop;
    const bool facingAway = std::cos(turn.yaw) < -0.1;
    // The down-swing and the strike always show, even where they pass
    // behind her head.
    const bool hammerBehind = p.head.y < 40 && !p.headAlongFacing;
    // Shoulders, in cell pixels.
    const double shoulderY = top + 3;
    const double nearSide = turn.Z(-kPi / 2, 1) >= 0 ? -1 : 1;  // the arm nearer the viewer
    // Arms are drawn outside the widened block, so the shoulder offset is multiplied by kWiden
    // here. Without that the arms would start inside the widened bodice.
    auto shoulder = [&](double side) { return 48 + turn.X(side * kPi / 2, 7.5) * kWiden; };
    Vec rightHand = p.grip, leftHand = p.grip;
    if (p.armsUp) {
        rightHand = {shoulder(-1) + turn.X(-kPi / 2, 4), shoulderY - 10};
        leftHand = {shoulder(1) + turn.X(kPi / 2, 4), shoulderY - 10};
    }
    if (!facingAway) widened([&] { DrawBackHair(cr, p, hx, hy); });
    if (hammerBehind) {
        DrawHammer(cr, p);
        // Hands on a hammer behind her go under the body with it. The call at the end serves the
        // other case, so they are drawn at most once.
        if (!p.armsUp) DrawHands(cr, p);
    }
    // The far arm goes before the body and the near arm after it, so that the body comes between
    // them.
    DrawArm(cr, shoulder(-nearSide), shoulderY, nearSide < 0 ? leftHand : rightHand);
    widened([&] {
        if (!p.sitting) DrawFeet(cr, p);
        DrawBody(cr, p, top);
        if (facingAway) DrawBackHair(cr, p, hx, hy);
        DrawHead(cr, p, hx, hy);
    });
    if (!hammerBehind) DrawHammer(cr, p);
    DrawArm(cr, shoulder(nearSide), shoulderY, nearSide < 0 ? rightHand : leftHand);
    if (!p.armsUp && !hammerBehind) DrawHands(cr, p);
    cairo_restore(cr);
}

// Keeps a carried or swinging hammer's head whole inside the cell.
Vec Clamp(Vec v) {
    // The strike does not pass through here, as it takes its place from kSweetSpot. The limits
    // apply to the position before DrawPrincess adds the tilt.
    return {std::clamp(v.x, 14.0, 82.0), std::clamp(v.y, 12.0, 84.0)};
}

// The hammer carried over her right shoulder, head up behind it.
void Carry(Pose& p) {
    // Reads the facing and the bob, so both must be set before the call. The bob is added to grip
    // and head alike, and the hammer rides with the body.
    Vec s = Side(p.facing), f = Facing(p.facing);
    p.grip = {48 + s.x * 8 + f.x * 4, 52 + p.bob + s.y * 5 + f.y * 3};
    double dx = s.x * 15 - f.x * 10;
    // Keep the head clear of hers, so the hammer shows in every facing.
    if (std::abs(dx) < 14) dx = s.x < 0 ? -16 : 16;
    p.head = Clamp({48 + dx, 24 + p.bob + s.y * 8 - f.y * 8});
}

// Swing frames 0 (wind-up), 1 (coming down) and 2 (the strike).
void Swing(Pose& p, int frame) {
    Vec s = Side(p.facing), f = Facing(p.facing);
    // Puts the head on a square round her rather than a circle. Straight facings get 36, diagonal
    // ones 36 / 0.71 = 51, which is again 36 along each axis.
    const double reach = 36.0 / std::max(std::abs(s.x), std::abs(s.y));
    const int* spot = kSweetSpot[p.facing];
    p.headAlongFacing = true;
    if (frame == 0) {
        p.grip = {48 + s.x * 6 - f.x * 4, 50 + s.y * 6 - f.y * 4};
        // The wind-up holds the head 22 pixels behind her, the next frame 12 behind, and the
        // strike brings it to the sweet spot. Seen in order, the hammer sweeps forward on her
        // right side.
        p.head = Clamp({48 + s.x * reach * 0.7 - f.x * 22, 44 + s.y * reach * 0.7 - f.y * 22});
        p.headAlongFacing = false;
    } else if (frame == 1) {
        p.grip = {48 + s.x * 9, 51 + s.y * 9};
        p.head = Clamp({48 + s.x * reach * 0.9 - f.x * 12, 47 + s.y * reach * 0.9 - f.y * 12});
    } else {
        p.grip = {48 + s.x * 12 + f.x * 3, 51 + s.y * 12 + f.y * 3};
        // On the sweet spot; in the corner cells the barrel sits a little
        // inward so that it stays whole, still covering the spot.
        const double inward = (spot[0] != 48 && spot[1] != 48) ? 4 : 0;
        p.head = {spot[0] + (spot[0] < 48 ? inward : -inward),
                  spot[1] + (spot[1] < 48 ? inward : -inward)};
        p.speedLines = true;
    }
}

// Columns 0 and 1 are standing, 2 to 5 walking and 6 to 8 the swing. Anything higher is the
// knock-back, which the sheet keeps in column 11.
Pose ActionPose(int facing, int column) {
    Pose p;
    p.facing = facing;
    if (column <= 1) {
        // Column 1 lowers her by one pixel as a breath. It has to be set before Carry, which reads
        // it.
        p.bob = column;
        Carry(p);
    } else if (column <= 5) {
        // The game plays these back and forth (2, 3, 4, 5, 4, 3), so they run
        // from one foot ahead to the other, highest in between.
        // The body rocks onto the foot that carries it.
        constexpr double kSteps[4] = {1, 0.35, -0.35, -1};
        p.step = kSteps[column - 2];
        p.bob = (column == 3 || column == 4) ? -2 : 1;
        // At full step this is 0.07 radians, about 4 degrees, and it changes sign with the leading
        // foot.
        p.tilt = p.step * 0.07;
        Carry(p);
    } else if (column <= 8) {
        Swing(p, column - 6);
        p.mouth = column == 8 ? Mouth::Open : Mouth::Flat;
        p.eyes = column == 8 ? Eyes::Shut : Eyes::Open;
    } else {
        // Knocked back: thrown off balance, arms and hammer up.
        Vec f = Facing(facing);
        p.tilt = -f.x * 0.3 + (f.x == 0 ? 0.15 : 0);
        p.armsUp = true;
        p.grip = {48 - f.x * 6, 18};
        // The head is 4 pixels above the grip in every facing, so the two never coincide even
        // where their x positions come close.
        p.head = Clamp({48 - f.x * 12 + 10, 14});
        p.eyes = Eyes::Shut;
        p.mouth = Mouth::Open;
    }
    return p;
}

// Shows her from the front in all columns. She is thrown back, reels, sits dazed, looks down, and
// then cries in the last two.
Pose DeathPose(int column) {
    Pose p;
    p.facing = 0;
    // The hammer's resting place for the seated frames, on the ground beside her. The first two
    // frames replace it.
    p.grip = {70, 62};
    p.head = {80, 74};
    switch (column) {
        case 0:
            p.tilt = -0.25;
            p.eyes = Eyes::Shut;
            p.mouth = Mouth::Open;
            p.armsUp = true;
            p.grip = {60, 18};
            p.head = {68, 20};
            break;
        case 1:
            p.tilt = 0.3;
            p.eyes = Eyes::Swirl;
            p.mouth = Mouth::Open;
            p.armsUp = true;
            p.grip = {74, 40};
            p.head = {76, 58};
            break;
        case 2:
            p.sitting = true;
            p.eyes = Eyes::Swirl;
            p.mouth = Mouth::Flat;
            break;
        case 3:
            p.sitting = true;
            p.eyes = Eyes::Down;
            p.mouth = Mouth::Flat;
            break;
        // Columns 4 and 5 are the two halves of the sobbing. Column 5 has longer tears and a body
        // one pixel lower, while the hammer lies still.
        default:
            p.sitting = true;
            p.eyes = Eyes::Crying;
            p.mouth = Mouth::Wail;
            p.tears = true;
            p.tearPhase = column == 5;
            p.bob = column == 5 ? 1 : 0;
            break;
    }
    return p;
}

// Three short rays fan out 0.6 radians apart round the facing, running from 2 to 6 pixels from the
// burst's centre. It must be drawn after the princess to lie over the barrel.
void DrawStrikeFlash(cairo_t* cr, int facing) {
    const int* spot = kSweetSpot[facing];
    Vec f = Facing(facing);
    // A burst on the striking face.
    const double x = spot[0] + f.x * 11, y = spot[1] + f.y * 11;
    for (int i = 0; i < 3; ++i) {
        const double a = std::atan2(f.y, f.x) + (i - 1) * 0.6;
        Flat(
            cr,
            [&](cairo_t* c) {
                Bar(c, x + std::cos(a) * 2, y + std::sin(a) * 2, x + std::cos(a) * 6,
                    y + std::sin(a) * 6, 2);
            },
            db32::kGoldenFizz);
    }
}

// Fills the cells first and makes the pale copies at the end, because BlinkCopy works on what is
// already in the picture.
void DrawPrincessSheet() {
    Picture pic(kColumns * kCell, kRows * kCell, Key::Magenta);
    for (int facing = 0; facing < 8; ++facing) {
        // Columns 9, 10 and 12 to 19 are not drawn and keep the background. The knock-back in 11
        // lies outside the nine copied columns, so it has no pale twin.
        for (int column : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11}) {
            InCell(pic, column, facing, kCell, kCell, [&](cairo_t* cr) {
                DrawPrincess(cr, ActionPose(facing, column));
                if (column == 8) DrawStrikeFlash(cr, facing);
                if (column == 11) {
                    Sweat(cr, 30, 14);
                    Sweat(cr, 66, 18);
                }
            });
        }
    }
    for (int column = 0; column < 6; ++column) {
        InCell(pic, column, kDeathRow, kCell, kCell, [&](cairo_t* cr) {
            DrawPrincess(cr, DeathPose(column));
            if (column == 2) Stars(cr, 48, 20, 14, 0.5);
            if (column == 3) Stars(cr, 48, 22, 12, 2.0);
        });
    }
    for (int row = 0; row < kRows; ++row)
        BlinkCopy(pic, 0, row * kCell, kBlinkOffset * kCell, row * kCell, 9 * kCell, kCell);
    pic.Save("BMP/princess.bmp", kCell, kCell);
}

// At 16 pixels a drawing blurs into blots: the smallest icon is set by hand.
void DrawSmallIcon(Picture& pic) {
    // Sixteen rows of sixteen characters, one per pixel. A new letter needs its colour in the
    // table below; the dot has none.
    pic.PaintGrid(0, 0,
                  {"................", "...#...##...#...", "..#Y#.#YY#.#Y#..", "..#YY#YYYY#YY#..",
                   "..#YYYYCCYYYY#..", ".##############.", "#HHHHHHHHHHHHHH#", "#HHSSSSSSSSSSHH#",
                   "#HSSSSSSSSSSSSH#", "#HSEESSSSSSEESH#", "#HSEESSSSSSEESH#", "#HSRSSSSSSSSRSH#",
                   "#HHSSSSMMSSSSHH#", "#HHHSSSSSSSSHHH#", ".#HHH######HHH#.", "..###......###.."},
                  {{'#', kOutline},
                   {'Y', db32::kGoldenFizz},
                   {'C', db32::kViking},
                   {'H', db32::kTahitiGold},
                   {'S', db32::kPancho},
                   {'E', db32::kRoyalBlue},
                   {'R', db32::kMandy},
                   {'M', db32::kBrown}});
}

// The window and desktop icon: her head and crown, facing the viewer, drawn
// afresh at each size so that every one keeps a one-pixel outline.
void DrawIcons() {
    constexpr int kSizes[] = {32, 48, 64, 128, 256};
    // A square of 54 centred on y 26 spans -1 to 53, which holds the crown's tip at y 7 and the
    // ends of the hair at 48.
    constexpr double kBoxX = 48, kBoxY = 26, kBox = 54;  // the head's square in cell pixels
    for (int size : kSizes) {
        Picture pic(size, size, Key::Magenta);
        InCell(pic, 0, 0, size, size, [&](cairo_t* cr) {
            // Cairo applies these to a point in reverse order: the head's centre moves to the
            // origin, is scaled, and lands in the middle of the icon. At 64 pixels the scale is
            // about 1.19, at 32 about 0.59.
            cairo_translate(cr, size / 2.0, size / 2.0);
            cairo_scale(cr, size / kBox * kWiden, size / kBox);  // widened as in the game
            cairo_translate(cr, -kBoxX, -kBoxY);
            const Pose p;
            // Hair first, then head, the same order as DrawPrincess uses when she faces the
            // viewer.
            DrawBackHair(cr, p, 48, 26);
            DrawHead(cr, p, 48, 26);
        });
        const std::string name = "icons/picoratta-" + std::to_string(size) + ".png";
        SaveIconPng(name, size, size, pic.Finish(), Key::Magenta);
    }
    Picture small(16, 16, Key::Magenta);
    DrawSmallIcon(small);
    SaveIconPng("icons/picoratta-16.png", 16, 16, small.Finish(), Key::Magenta);
}

// Nothing else in this file calls the two drawing functions. These objects hand them over by name
// while the program starts up.
const GeneratorRegistration registration("princess", DrawPrincessSheet);
const GeneratorRegistration iconRegistration("icons", DrawIcons);

}  // namespace
}  // namespace gen
