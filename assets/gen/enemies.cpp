// The enemies: two walking fighters (an imp with a club, an armoured
// spearman), an archer and a shield guard, all in 48-pixel cells with the
// rows down, left, right, up and a special row.
#include <algorithm>
#include <cmath>

#include "figure.h"

namespace gen {
namespace {

using namespace figure;

// The drawing code below places its figures with plain numbers for this cell size: DrawEnemy
// centres on x 24, kFootY is 45, and EnemyShadow and DrawOpening also use 24. Changing kCell alone
// would resize the sheets and the limits in DrawWeapon but leave the figures where they are.
constexpr int kCell = 48;
// One past the last index of kRowYaw, so this row can't take its yaw from that table. The sheet
// functions draw it in a loop of its own, with its own poses.
constexpr int kSpecialRow = 4;
// Rows 0 to 3: down, left, right, up.
constexpr double kRowYaw[4] = {0, -kPi / 2, kPi / 2, kPi};

// Chooses the headgear, weapon, body width and extras. DrawWeapon draws nothing for Archer or
// Guard, and DrawOpening gives every kind but Spearman the heap of dirt, so a new kind needs a
// look at each of these places.
enum class Kind { Imp, Spearman, Archer, Guard };
// Changes the eyes alone; the mouth depends on the kind and the turn of the head.
enum class Face { Angry, Swirl };

// Constant colours and kind of one enemy. What changes from frame to frame is kept in Pose, so one
// Look serves a whole sheet.
struct Look {
    Tones skin, cloth, metal;
    Kind kind;
};

// Tones are listed from light to dark, here and in the looks below.
constexpr Tones kSteel{db32::kWhite, db32::kHeather, db32::kTopaz};
constexpr Tones kWood{db32::kTwine, db32::kRope, db32::kOiledCedar};
constexpr Tones kGold{db32::kWhite, db32::kGoldenFizz, db32::kTahitiGold};

constexpr Look kImp{{db32::kPlum, db32::kClairvoyant, db32::kLoulou},
                    {db32::kTwine, db32::kRope, db32::kOiledCedar},
                    kSteel,
                    Kind::Imp};
constexpr Look kSpearman{{db32::kPancho, db32::kTwine, db32::kRope},
                         {db32::kMandy, db32::kBrown, db32::kLoulou},
                         kSteel,
                         Kind::Spearman};
constexpr Look kArcher{{db32::kAtlantis, db32::kChristi, db32::kElfGreen},
                       {db32::kCornflower, db32::kVenice, db32::kDeepKoamaru},
                       kSteel,
                       Kind::Archer};
constexpr Look kGuard{{db32::kPancho, db32::kTwine, db32::kRope},
                      {db32::kHeather, db32::kTopaz, db32::kSmokey},
                      kGold,
                      Kind::Guard};

// One frame's posture in cell pixels and radians. The defaults give a figure at rest facing the
// viewer with its bow lowered, so the pose builders set just what differs.
struct Pose {
    // The code turns yaw into a facing vector (sin yaw, cos yaw) with y growing down the screen: 0
    // gives (0, 1), toward the viewer, and pi/2 gives (1, 0), to the right.
    double yaw = 0;
    // Positive values lower body and head together. The feet ignore it, so they stay planted while
    // the figure bobs.
    double bob = 0;
    // 1 or -1 picks which foot is forward and lifted; 0 stands on both.
    double step = 0;
    // Rotation about the feet; positive turns clockwise on screen, since y grows downward.
    double tilt = 0;
    // The weapon hand's reach: direction the weapon points, in screen terms.
    double weaponAngle = 0;  // radians, screen
    // False draws the weapon before the body, which then covers part of it.
    bool weaponFront = true;
    // DrawBow tests for any negative value, so -2 is lowered just like -1.
    int bowDraw = -1;  // -1 bow lowered; 0 raised; 1 drawn; 2 loosed
    Face face = Face::Angry;
    // 99 lies below the 48-pixel cell and stands for no clipping; DrawEnemy also draws the
    // ordinary shadow only from 99 up.
    double ground = 99;  // rising out of the ground: clip below this y
};

// Height of the pivot for tilt and the base line for the feet.
constexpr double kFootY = 45;

// Paints from back to front: horns or ears, skull, hair, headgear, then eyes and mouth. The
// headgear covers much of the skull, so the features have to come after it.
void DrawHead(cairo_t* cr, const Look& look, const Pose& p, double cx, double cy) {
    const Turn turn{p.yaw};
    const double r = 10;
    // Ears or horns behind the head.
    if (look.kind == Kind::Imp) {
        // Drawn before the skull, which hides the base of each horn.
        for (int side : {-1, 1}) {
            const double hx = cx + turn.X(side * 0.9, r);
            Part(
                cr,
                [&](cairo_t* c) {
                    Polygon(c, {hx - 3, cy - 6, hx + side * 3, cy - 14, hx + 3, cy - 6});
                },
                {db32::kWhite, db32::kPancho, db32::kTwine}, 1);
        }
    }
    if (look.kind == Kind::Archer) {
        for (int side : {-1, 1}) {
            const double ex = cx + turn.X(side * kPi / 2, r);
            if (std::abs(std::sin(p.yaw + side * kPi / 2)) < 0.2 && std::cos(p.yaw) < 0) continue;
            Part(
                cr,
                [&](cairo_t* c) {
                    // The ear tip stands out 9 pixels at yaw 0 but at least 2.7 in other views,
                    // and the sine term pushes both tips toward the facing side. Facing right, the
                    // offsets are 4 + 2.7 = 6.7 and 4 - 2.7 = 1.3, so the two ears don't fall on
                    // one another.
                    Polygon(c,
                            {ex, cy - 2,
                             ex + side * 9 * std::max(0.3, std::cos(p.yaw)) + (std::sin(p.yaw) * 4),
                             cy - 7, ex, cy + 3});
                },
                look.skin, 1);
        }
    }
    Part(
        cr, [&](cairo_t* c) { Ellipse(c, cx, cy, r + 1, r); }, look.skin, 2);
    // This one result decides three things: the hair, the closed back of the archer's hood, and
    // the early return before the eyes and mouth.
    const bool face = turn.Faces(0, -0.2);
    // Seen from behind, the fighters show hair under their helmets.
    if (!face && (look.kind == Kind::Spearman || look.kind == Kind::Guard))
        Part(
            cr, [&](cairo_t* c) { Ellipse(c, cx, cy + 1, r, r - 1); },
            {db32::kRope, db32::kOiledCedar, db32::kLoulou}, 2);
    // Headgear.
    switch (look.kind) {
        case Kind::Imp:
            break;
        case Kind::Spearman:
            Part(
                cr,
                [&](cairo_t* c) {
                    // Without a new sub-path, cairo_arc would first draw a line from any current
                    // point to the start of the arc. The angles from pi to 2 pi trace the upper
                    // half, because y grows downward, and closing the path makes the flat lower
                    // edge.
                    cairo_new_sub_path(c);
                    cairo_arc(c, cx, cy - 1, r + 2, kPi, 2 * kPi);
                    cairo_close_path(c);
                },
                look.metal, 2);
            // A red brush crest running front to back: a fan in profile,
            // a narrow plume seen from the front or back.
            {
                // Half the crest's width: 2.5 from the front or back, 9.5 in full profile.
                const double w = 2.5 + 7 * std::abs(std::sin(p.yaw));
                Part(
                    cr,
                    [&](cairo_t* c) {
                        // The scale turns a unit half circle into one w wide to each side and 6
                        // high. cairo_restore brings back the transform but keeps the path, so
                        // whatever Part does with it afterwards isn't stretched too.
                        cairo_save(c);
                        cairo_translate(c, cx, cy - r + 1);
                        cairo_scale(c, w, 6);
                        cairo_new_sub_path(c);
                        cairo_arc(c, 0, 0, 1, kPi, 2 * kPi);
                        cairo_close_path(c);
                        cairo_restore(c);
                    },
                    look.cloth, 1);
            }
            break;
        case Kind::Archer:
            // A hood leaving the face open.
            Part(
                cr,
                [&](cairo_t* c) {
                    cairo_new_sub_path(c);
                    // The arc runs slightly past a half circle, ending about 2 pixels below the
                    // centre, and straight sides carry the hood down to cy + 4. The mouth at cy +
                    // 6 lies below that edge, while the eyes at cy + 1 are painted over the cloth.
                    cairo_arc(c, cx, cy, r + 2, kPi * 0.95, kPi * 2.05);
                    cairo_line_to(c, cx + r + 2, cy + 4);
                    cairo_line_to(c, cx - r - 2, cy + 4);
                    cairo_close_path(c);
                },
                look.cloth, 2);
            // From behind, the hood's straight edge would leave skin showing below it; this patch
            // of cloth reaches down to cy + 9.
            if (!face)
                Flat(
                    cr, [&](cairo_t* c) { Ellipse(c, cx, cy + 1, r, r - 2); }, look.cloth.base,
                    false);
            break;
        // The brim goes first so the dome sits on it, and the knob last. kSteel is named directly
        // because the guard's own metal is kGold.
        case Kind::Guard:
            // A kettle helmet: a steel dome over a wide brim.
            Part(
                cr, [&](cairo_t* c) { Ellipse(c, cx, cy - 3, r + 5, 4); }, kSteel, 1);
            Part(
                cr,
                [&](cairo_t* c) {
                    cairo_new_sub_path(c);
                    cairo_arc(c, cx, cy - 3, r + 1, kPi, 2 * kPi);
                    cairo_close_path(c);
                },
                kSteel, 2);
            Part(
                cr, [&](cairo_t* c) { Ellipse(c, cx, cy - r - 3, 2, 2); }, kGold, 1);
            break;
    }
    if (!face) return;
    // Each eye is tested by itself, so a turned head can lose the far eye and keep the near one.
    for (double phi : {-0.45, 0.45}) {
        if (!turn.Faces(phi, 0.1)) continue;
        const double ex = cx + turn.X(phi, r * 0.9), ey = cy + 1;
        switch (p.face) {
            case Face::Angry:
                // Monsters glare yellow, soldiers have the whites of their eyes.
                Flat(
                    cr, [&](cairo_t* c) { RoundRect(c, ex - 1.5, ey - 2, 3, 4, 1); },
                    look.kind == Kind::Imp || look.kind == Kind::Archer ? db32::kGoldenFizz
                                                                        : db32::kWhite,
                    false);
                // The pupil shifts with the turn of the head, so the enemy looks the way it faces.
                Flat(
                    cr,
                    [&](cairo_t* c) { cairo_rectangle(c, ex - 0.5 + turn.X(0, 1), ey - 1, 2, 3); },
                    kOutline, false);
                Flat(
                    cr,
                    [&](cairo_t* c) {
                        // Mirrors the brow so that its inner end is the lower one. For the eye at
                        // -0.45 it runs from (ex - 2.5, ey - 5) down to (ex + 2.5, ey - 3), which
                        // makes a frown.
                        const double in = phi < 0 ? 1 : -1;
                        Bar(c, ex - 2.5 * in, ey - 5, ex + 2.5 * in, ey - 3, 1.5);
                    },
                    kOutline, false);
                break;
            case Face::Swirl:
                // Knocked silly: crossed eyes.
                SetColor(cr, kOutline);
                cairo_set_line_width(cr, 1.5);
                cairo_new_path(cr);
                cairo_move_to(cr, ex - 2, ey - 2);
                cairo_line_to(cr, ex + 2, ey + 2);
                cairo_move_to(cr, ex + 2, ey - 2);
                cairo_line_to(cr, ex - 2, ey + 2);
                cairo_stroke(cr);
                break;
        }
    }
    // A stricter limit than the one for the face as a whole, so as the head turns away the mouth
    // goes before the eyes do.
    if (turn.Faces(0, 0.2)) {
        const double mx = cx + turn.X(0, r * 0.85), my = cy + 6;
        if (look.kind == Kind::Imp) {
            // A toothy grin.
            Flat(
                cr, [&](cairo_t* c) { RoundRect(c, mx - 3, my - 1, 6, 3, 1); }, kOutline, false);
            Flat(
                cr, [&](cairo_t* c) { cairo_rectangle(c, mx - 2, my - 1, 1, 1); }, db32::kWhite,
                false);
            Flat(
                cr, [&](cairo_t* c) { cairo_rectangle(c, mx + 1, my - 1, 1, 1); }, db32::kWhite,
                false);
        } else {
            Flat(
                cr, [&](cairo_t* c) { cairo_rectangle(c, mx - 1.5, my, 3, 1); }, kOutline, false);
        }
    }
}

// Draws the club or spear from the hand (hx, hy) along weaponAngle. DrawEnemy calls it for every
// kind; for the archer and guard it falls through without drawing, as their gear has functions of
// its own.
void DrawWeapon(cairo_t* cr, const Look& look, const Pose& p, double hx, double hy) {
    // Shorten a weapon that would reach out of the cell's sides (downward
    // it may touch the bottom: the feet are there anyway).
    const double reach = look.kind == Kind::Imp ? 19 : 22;
    // A unit vector along the weapon. With y growing downward, a negative uy points up, which is
    // why the top limit below tests for that sign.
    const double ux = std::cos(p.weaponAngle), uy = std::sin(p.weaponAngle);
    // k scales the length to keep the tip 3 pixels inside the cell. A spear held at x 35 and
    // pointing right has 48 - 3 - 35 = 10 pixels of room for its reach of 22, so k is about 0.45
    // and the tip ends at 45. The tests against 1e-3 avoid dividing by nearly zero.
    double k = 1;
    if (std::abs(ux) > 1e-3)
        k = std::min(k, ((ux > 0 ? kCell - 3 - hx : hx - 3) / std::abs(ux)) / reach);
    if (uy < -1e-3) k = std::min(k, ((hy - 3) / -uy) / reach);
    // Keeps a stub visible when the hand is close to the edge or beyond the margin; in that case
    // the weapon may pass the 3-pixel margin.
    k = std::max(k, 0.3);
    const double dx = ux * k, dy = uy * k;
    if (look.kind == Kind::Imp) {
        Part(
            cr,
            [&](cairo_t* c) { Bar(c, hx - dx * 2, hy - dy * 2, hx + dx * 12, hy + dy * 12, 4); },
            kWood, 1);
        Part(
            cr, [&](cairo_t* c) { Ellipse(c, hx + dx * 14, hy + dy * 14, 5, 5); }, kWood, 2);
        // Two studs on opposite sides of the club's head, offset along (-dy, dx), the direction
        // across the shaft.
        for (int i = -1; i <= 1; i += 2)
            Flat(
                cr,
                [&](cairo_t* c) {
                    Ellipse(c, hx + dx * 14 - dy * 5 * i, hy + dy * 14 + dx * 5 * i, 1.5, 1.5);
                },
                db32::kHeather);
    } else if (look.kind == Kind::Spearman) {
        Part(
            cr,
            [&](cairo_t* c) { Bar(c, hx - dx * 8, hy - dy * 8, hx + dx * 14, hy + dy * 14, 3); },
            kWood, 1);
        Part(
            cr,
            [&](cairo_t* c) {
                // The head starts at 13 while the shaft runs to 14, so they overlap and leave no
                // gap at the joint.
                const double tx = hx + dx * 22, ty = hy + dy * 22;
                const double bx = hx + dx * 13, by = hy + dy * 13;
                Polygon(c, {tx, ty, bx - dy * 4, by + dx * 4, bx + dy * 4, by - dx * 4});
            },
            kSteel, 1);
    }
}

// Draws the bow for the archer, with (fx, fy) along the shot and (px, py) across it. Everything
// but the lowered bow is built from these two vectors, so one set of numbers serves all four
// directions.
void DrawBow(cairo_t* cr, const Pose& p, double cx, double cy) {
    const double fx = std::sin(p.yaw), fy = std::cos(p.yaw);
    const double bx = cx + fx * 12, by = cy + fy * 8;  // the bow hand, ahead
    const double px = -fy, py = fx;                    // across the shot
    if (p.bowDraw < 0) {
        // Lowered at the side.
        const double x = cx + std::cos(p.yaw) * 11 + std::sin(p.yaw) * 3, y = cy + 4;
        Part(
            cr,
            [&](cairo_t* c) {
                cairo_new_sub_path(c);
                // The outer arc runs forward at radius 9 and the inner one back at radius 7; cairo
                // joins their ends with lines, giving a crescent 2 pixels thick.
                cairo_arc(c, x - 3, y, 9, -1.0, 1.0);
                cairo_arc_negative(c, x - 3, y, 7, 1.0, -1.0);
                cairo_close_path(c);
            },
            kWood, 1);
        return;
    }
    // How far the string hand moves back beyond its resting 2 pixels. Facing right with cx 24 the
    // bow hand is at x 36, and the nock lies at 31 when raised, 25 when drawn and 34 once loosed.
    const double pull = p.bowDraw == 1 ? 9 : p.bowDraw == 0 ? 3 : 0;
    const double bend = p.bowDraw == 1 ? 7 : 5;
    const double tipX1 = bx + px * 11, tipY1 = by + py * 11;
    const double tipX2 = bx - px * 11, tipY2 = by - py * 11;
    const double sx = bx - fx * (2 + pull), sy = by - fy * (2 + pull);  // the string's nock
    // The string.
    SetColor(cr, db32::kWhite);
    cairo_set_line_width(cr, 1);
    cairo_new_path(cr);
    cairo_move_to(cr, tipX1, tipY1);
    cairo_line_to(cr, sx, sy);
    cairo_line_to(cr, tipX2, tipY2);
    cairo_stroke(cr);
    // The limbs, bowed forward.
    Part(
        cr,
        [&](cairo_t* c) {
            // One curve runs from tip to tip and a second returns with its control points 3 pixels
            // nearer the archer. A cubic's middle moves by three quarters of that, so the bow is
            // about 2 pixels thick at the grip and tapers to nothing at the tips.
            cairo_move_to(c, tipX1, tipY1);
            cairo_curve_to(c, bx + px * 6 + fx * bend, by + py * 6 + fy * bend,
                           bx - px * 6 + fx * bend, by - py * 6 + fy * bend, tipX2, tipY2);
            cairo_curve_to(c, bx - px * 6 + fx * (bend - 3), by - py * 6 + fy * (bend - 3),
                           bx + px * 6 + fx * (bend - 3), by + py * 6 + fy * (bend - 3), tipX1,
                           tipY1);
            cairo_close_path(c);
        },
        kWood, 1);
    // Negative values have already returned, so this covers raised and drawn. Once loosed, the
    // arrow is left out and speed lines take its place.
    if (p.bowDraw <= 1) {
        // The nocked arrow.
        Part(
            cr, [&](cairo_t* c) { Bar(c, sx, sy, bx + fx * 8, by + fy * 8, 2); }, kWood, 1);
        Part(
            cr,
            [&](cairo_t* c) {
                const double tx = bx + fx * 12, ty = by + fy * 12;
                Polygon(c, {tx, ty, bx + fx * 7 + px * 3, by + fy * 7 + py * 3,
                            bx + fx * 7 - px * 3, by + fy * 7 - py * 3});
            },
            kSteel, 1);
    } else {
        SpeedLines(cr, bx + fx * 8, by + fy * 8, fx * 10, fy * 10, 3, 2);
    }
    // The hands come last so they close over string and grip. The colour is read from kArcher
    // because no Look is passed in.
    Part(
        cr, [&](cairo_t* c) { Ellipse(c, sx, sy, 2.5, 2.5); }, kArcher.skin, 1);
    Part(
        cr, [&](cairo_t* c) { Ellipse(c, bx, by, 2.5, 2.5); }, kArcher.skin, 1);
}

void DrawShield(cairo_t* cr, const Pose& p, double cx, double cy) {
    const double fx = std::sin(p.yaw), fy = std::cos(p.yaw);
    // In profile it is held out ahead, turned a little toward the viewer, so
    // its face and boss still show.
    const double sx = cx + fx * 11, sy = cy + 1 + fy * 2;
    // Half the shield's width: 13 seen from the front or back, 7 in profile.
    const double w = 7 + 6 * std::abs(std::cos(p.yaw)), h = 12;
    Part(
        cr,
        [&](cairo_t* c) {
            cairo_move_to(c, sx - w, sy - h * 0.7);
            cairo_line_to(c, sx + w, sy - h * 0.7);
            cairo_curve_to(c, sx + w, sy + h * 0.3, sx + w * 0.5, sy + h * 0.8, sx, sy + h);
            cairo_curve_to(c, sx - w * 0.5, sy + h * 0.8, sx - w, sy + h * 0.3, sx - w,
                           sy - h * 0.7);
            cairo_close_path(c);
        },
        kSteel, 2);
    if (w > 6) {
        Part(
            cr,
            [&](cairo_t* c) {
                // The same outline drawn about 3 pixels further in, so the steel underneath
                // remains visible as a rim.
                cairo_move_to(c, sx - w + 3, sy - h * 0.7 + 3);
                cairo_line_to(c, sx + w - 3, sy - h * 0.7 + 3);
                cairo_curve_to(c, sx + w - 3, sy + h * 0.3, sx + w * 0.4, sy + h * 0.65, sx,
                               sy + h - 3);
                cairo_curve_to(c, sx - w * 0.4, sy + h * 0.65, sx - w + 3, sy + h * 0.3, sx - w + 3,
                               sy - h * 0.7 + 3);
                cairo_close_path(c);
            },
            {db32::kCornflower, db32::kRoyalBlue, db32::kDeepKoamaru}, 2);
        Part(
            cr, [&](cairo_t* c) { Ellipse(c, sx, sy, 3, 3); }, kGold, 1);
    }
}

// The shadow under an enemy's feet, drawn into its cell: the stage casts
// shadows only for the party.
void EnemyShadow(cairo_t* cr, double halfWidth = 15) {
    DitherShadow(cr, 24, 44, halfWidth, 4);
}

// Composes one figure by painting over what is already there, so the order of the calls is the
// depth order. Parts that change sides with the facing, such as tail, weapon and shield, are drawn
// at one of two points, before or after the body.
void DrawEnemy(cairo_t* cr, const Look& look, const Pose& p) {
    const Turn turn{p.yaw};
    const double cx = 24;
    // Drawn before the clip and the tilt are set, so the shadow stays whole and flat on the floor.
    if (p.ground >= 99) EnemyShadow(cr);  // rising, the opening draws it first
    cairo_save(cr);
    // The clip is set before the rotation, which keeps its edge level even for a tilted figure.
    // The save above and the restore at the end confine both to this figure.
    if (p.ground < 99) {
        cairo_rectangle(cr, 0, 0, kCell, p.ground);
        cairo_clip(cr);
    }
    // Moves the origin to the feet, rotates, and moves it back, so a tilted figure sways above its
    // feet instead of swinging round the cell's corner.
    cairo_translate(cr, cx, kFootY);
    cairo_rotate(cr, p.tilt);
    cairo_translate(cr, -cx, -kFootY);
    const double bodyY = 32 + p.bob, headY = 17 + p.bob;
    const double fx = std::sin(p.yaw), fz = std::cos(p.yaw);
    const double width = look.kind == Kind::Guard ? 11 : 9;
    // Feet.
    for (int side : {-1, 1}) {
        // With step 1 the foot of side 1 goes 3 pixels ahead and the other 3 back. In profile this
        // shifts x by 3; toward or away from the viewer it shifts y by 1.5. The forward foot is
        // also lifted by 1.5.
        const double forward = side * p.step * 3;
        const double x = cx + turn.X(side * kPi / 2, 5) + fx * forward;
        const double y = kFootY - 2 + turn.Z(side * kPi / 2, 1.5) + fz * forward * 0.5 -
                         (side * p.step > 0.5 ? 1.5 : 0);
        Part(
            cr, [&](cairo_t* c) { Ellipse(c, x, y, 3.5, 2.5); },
            {db32::kRope, db32::kOiledCedar, db32::kLoulou}, 1);
    }
    // The weapon hand: at the right side, or held out ahead in profile.
    // The imp's pointed tail, curling up behind it.
    auto tail = [&] {
        // Kept in a lambda because the tail is drawn either before or after the body. Seen in
        // profile its tip trails 9 pixels behind; from the front or back it swings 9 pixels to the
        // right, so the body doesn't hide it.
        const double bx = cx + turn.X(kPi, 6), by = bodyY + 5;
        const double tx = bx - fx * 9 + (std::abs(fx) < 0.5 ? 9 : 0), ty = by - 10;
        Part(
            cr,
            [&](cairo_t* c) {
                cairo_move_to(c, bx - 1.5, by);
                cairo_curve_to(c, bx - fx * 10 - 1.5, by + 2, tx, ty + 8, tx - 1, ty + 2);
                cairo_line_to(c, tx + 1, ty + 2);
                cairo_curve_to(c, tx + 2, ty + 10, bx - fx * 10 + 1.5, by + 5, bx + 1.5, by + 3);
                cairo_close_path(c);
            },
            look.skin, 1);
        Part(
            cr,
            [&](cairo_t* c) {
                Polygon(c, {tx - 4, ty + 3, tx, ty - 4, tx + 4, ty + 3});
            },
            look.skin, 1);
    };
    // When the imp faces away its back is toward the viewer, so the tail has to cover the body.
    const bool tailInFront = look.kind == Kind::Imp && fz < -0.5;
    if (look.kind == Kind::Imp && !tailInFront) tail();
    // Multiplying fx by its absolute value keeps the sign: the hand moves 6 pixels ahead when
    // facing left or right and not at all when facing down or up.
    const double handX = cx + turn.X(-kPi / 2, width + 1) + fx * 6 * std::abs(fx);
    const double handY = bodyY + 1;
    const bool weaponBehind = !p.weaponFront;
    if (weaponBehind) DrawWeapon(cr, look, p, handX, handY);
    // Facing away, the guard holds the shield beyond its body, so it goes under the body; the
    // opposite test further down draws it on top.
    if (look.kind == Kind::Guard && !turn.Faces(0, -0.3)) DrawShield(cr, p, cx, bodyY);
    // Body and belt.
    Part(
        cr, [&](cairo_t* c) { Ellipse(c, cx, bodyY, width, 9); }, look.cloth, 2);
    if (look.kind == Kind::Spearman)
        Part(
            cr, [&](cairo_t* c) { RoundRect(c, cx - width + 1, bodyY - 7, 2 * width - 2, 9, 3); },
            look.metal, 2);
    Flat(
        cr, [&](cairo_t* c) { cairo_rectangle(c, cx - width + 1, bodyY + 2, 2 * width - 2, 2); },
        db32::kOiledCedar, false);
    if (turn.Faces(0, 0.2))
        Flat(
            cr,
            [&](cairo_t* c) {
                cairo_rectangle(c, cx + turn.X(0, width * 0.8) - 1.5, bodyY + 1.5, 3, 3);
            },
            db32::kGoldenFizz);
    // Archer's quiver on its back.
    if (look.kind == Kind::Archer && !turn.Faces(0, 0.3)) {
        const double qx = cx + turn.X(kPi, 5) + 3;
        Part(
            cr, [&](cairo_t* c) { RoundRect(c, qx - 3, bodyY - 12, 6, 13, 2); }, kWood, 1);
        Flat(
            cr, [&](cairo_t* c) { cairo_rectangle(c, qx - 2, bodyY - 15, 1, 3); }, db32::kWhite);
        Flat(
            cr, [&](cairo_t* c) { cairo_rectangle(c, qx + 1, bodyY - 14, 1, 2); }, db32::kWhite);
    }
    // After the body but before the head, which covers the tip where the two overlap.
    if (tailInFront) tail();
    DrawHead(cr, look, p, cx, headY);
    // Arms.
    for (int side : {-1, 1}) {
        const double ax = cx + turn.X(side * kPi / 2, width);
        Part(
            cr, [&](cairo_t* c) { Ellipse(c, ax, bodyY + 1, 3, 3); }, look.skin, 1);
    }
    if (!weaponBehind) DrawWeapon(cr, look, p, handX, handY);
    if (look.kind == Kind::Guard && turn.Faces(0, -0.3)) DrawShield(cr, p, cx, bodyY);
    // Facing away, the archer aims over its head so the bow still shows.
    if (look.kind == Kind::Archer)
        DrawBow(cr, p, cx, turn.Faces(0, -0.3) || p.bowDraw < 0 ? bodyY - 3 : bodyY - 14);
    cairo_restore(cr);
}

// Weapon angles in screen radians for the facing vector (fx, fy).
double Toward(double fx, double fy, double turnBy) {
    // atan2 takes y first. On a screen with y growing down, a positive turnBy rotates clockwise.
    return std::atan2(fy, fx) + turnBy;
}

// Pose for the four facing rows: columns 0 to 3 stand and walk, 4 to 6 strike. The resting angle
// and layer are set first, and the strike columns replace them. row indexes kRowYaw, so it must be
// 0 to 3.
Pose FighterPose(int row, int column) {
    Pose p;
    p.yaw = kRowYaw[row];
    const double fx = std::sin(p.yaw), fy = std::cos(p.yaw);
    // The weapon hand is on the figure's right; at rest the weapon points up.
    const double side = fx >= 0 ? 1 : -1;
    // At rest the weapon is held upright: at the side facing the viewer or
    // away, leaning ahead in profile.
    p.weaponAngle = std::abs(fx) > 0.5 ? std::atan2(-1.0, 0.6 * fx) : -kPi / 2 - 0.3 * side;
    p.weaponFront = fy > 0.5 || fx > 0.5;  // the right hand is the near one facing right
    switch (column) {
        case 0:
            break;
        case 1:
            p.bob = 1;
            break;
        case 2:
            p.step = 1;
            break;
        case 3:
            p.step = -1;
            break;
        case 4:  // winding up, the weapon drawn back
            // Starts from the direction opposite the facing. In both profiles the weapon ends up
            // behind the figure, 0.9 radians below level: facing left, the angle is 0 + 0.9,
            // pointing right and down.
            p.weaponAngle = Toward(-fx, -fy, 0) + (fx != 0 ? 0.9 * -side : 0.6);
            // Differs from the resting rule because the weapon now points backward: facing up it
            // swings toward the viewer and is drawn over the body, facing down it goes behind.
            p.weaponFront = fy < -0.5 || fx > 0.5;
            p.bob = 1;
            break;
        case 5:  // striking
            // Facing right gives -0.7 and facing left pi + 0.7, both 0.7 radians above level, on
            // the way to the level blow of the next column.
            p.weaponAngle = Toward(fx, fy, fx != 0 ? -0.7 * side : -0.6);
            p.weaponFront = fy > 0.5 || fx > 0.5;
            break;
        default:  // the blow lands
            p.weaponAngle = Toward(fx, fy, 0);
            p.weaponFront = fy > 0.5 || fx > 0.5;
            p.bob = -1;
            break;
    }
    return p;
}

// Row 4 of the fighters: held and defeated (0 to 3), rising (4 to 6).
Pose FighterSpecialPose(int column) {
    Pose p;
    p.face = Face::Swirl;
    p.weaponAngle = kPi / 2 + 0.6;
    switch (column) {
        case 0:
            p.tilt = -0.25;
            break;
        // Columns 1 and 3 turn the back to the viewer and 0 and 2 the front, with the lean
        // changing sides halfway.
        case 1:
            p.yaw = kPi;
            p.tilt = -0.2;
            break;
        case 2:
            p.tilt = 0.25;
            break;
        case 3:
            p.yaw = kPi;
            p.tilt = 0.2;
            break;
        default:
            p.face = Face::Angry;
            p.weaponAngle = -kPi / 2 - 0.3;
            // Lowers body and head by 26, 16 and 6 pixels for columns 4, 5 and 6. The head's
            // centre is then at y 43, 33 and 23, so with the clip at 42 first its top and then the
            // shoulders come into view.
            p.bob = (6 - column) * 10 + 6;
            p.ground = 42;
            break;
    }
    return p;
}

constexpr Tones kFlagstone{db32::kLightSteel, db32::kHeather, db32::kDimGray};
constexpr Tones kPit{db32::kOpal, db32::kValhalla, db32::kValhalla};

// Where a rising fighter comes up, `column` 4 to 6 widening: the imp out of a
// heap of dirt, the spearman through a trapdoor that suits the flagstone
// halls it mostly guards. `front` draws only the lip in front of the figure.
void DrawOpening(cairo_t* cr, Kind kind, int column, bool front) {
    // 14, 16 and 18 for columns 4, 5 and 6.
    const double w = 14 + (column - 4) * 2;
    if (kind == Kind::Spearman) {
        const double half = w - 2;  // a hatch just wide enough for its shoulders
        if (front) {
            Part(
                cr, [&](cairo_t* c) { RoundRect(c, 24 - half, 40, 2 * half, 4, 1); }, kFlagstone,
                1);
            return;
        }
        // At column 6 the half width is 18 + 6 = 24, which spans the whole 48-pixel cell.
        EnemyShadow(cr, w + 6);  // wider than the hatch, so it shows round it
        // The hatch swung up behind the opening, boards and an iron band.
        const double lift = 4 + (column - 4) * 4;
        Part(
            cr,
            [&](cairo_t* c) { RoundRect(c, 24 - half + 2, 39 - lift, 2 * half - 4, lift + 2, 1); },
            kWood, 1);
        Flat(
            cr,
            [&](cairo_t* c) {
                cairo_rectangle(c, 24 - half + 3, 39 - lift * 0.5, 2 * half - 6, 1);
            },
            db32::kTopaz, false);
        Part(
            cr, [&](cairo_t* c) { RoundRect(c, 24 - half, 37, 2 * half, 7, 1); }, kFlagstone, 1);
        // The dark hole reaches down to y 42, the same height at which the rising figure is
        // clipped. The front lip later covers everything from 40 down.
        Flat(
            cr, [&](cairo_t* c) { cairo_rectangle(c, 24 - half + 2, 38, 2 * half - 4, 4); },
            kPit.base, false);
        return;
    }
    if (front) {
        // Repeats the heap drawn behind the figure, cut off above y 40. The near half then hides
        // the figure's lower edge and lines up with the far half.
        cairo_save(cr);
        cairo_rectangle(cr, 0, 40, kCell, kCell);
        cairo_clip(cr);
        Part(
            cr, [&](cairo_t* c) { Ellipse(c, 24, 42, w, 4); }, kWood, 2);
        cairo_restore(cr);
        return;
    }
    EnemyShadow(cr, w + 5);
    Part(
        cr, [&](cairo_t* c) { Ellipse(c, 24, 42, w, 4); }, kWood, 2);
    for (int i = 0; i < 3; ++i) {
        // The clods spread and rise with the column: the outer two are 10.8 pixels from the centre
        // at y 37 in column 4, and 14.4 at y 33 in column 6. The middle one sits 3 pixels higher.
        const double x = 24 + (i - 1) * (w - 2) * 0.9, y = 37 - (column - 4) * 2 - (i == 1 ? 3 : 0);
        Part(
            cr, [&](cairo_t* c) { Ellipse(c, x, y, 2, 2); }, kWood, 1);
    }
}

void DrawFighterSheet(const Look& look, const char* path) {
    Picture pic(7 * kCell, 5 * kCell, Key::Magenta);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 7; ++column)
            InCell(pic, column, row, kCell, kCell, [&](cairo_t* cr) {
                DrawEnemy(cr, look, FighterPose(row, column));
                if (column == 6) {
                    // Places the impact stars ahead of the fighter: at (42, 30) when facing right,
                    // (24, 42) when facing down.
                    const double fx = std::sin(kRowYaw[row]), fy = std::cos(kRowYaw[row]);
                    Stars(cr, 24 + fx * 18, 30 + fy * 12, 4, row);
                }
            });
    for (int column = 0; column < 7; ++column)
        InCell(pic, column, kSpecialRow, kCell, kCell, [&](cairo_t* cr) {
            // The opening's back, the figure and the front lip have to be drawn in this order, or
            // the fighter would stand before the hole or vanish behind it.
            if (column >= 4) DrawOpening(cr, look.kind, column, false);
            DrawEnemy(cr, look, FighterSpecialPose(column));
            if (column < 4) Stars(cr, 24, 6, 10, column * 1.3);
            if (column >= 4) DrawOpening(cr, look.kind, column, true);
        });
    pic.Save(path, kCell, kCell);
}

void DrawArcherSheet() {
    Picture pic(5 * kCell, 5 * kCell, Key::Magenta);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column)
            InCell(pic, column, row, kCell, kCell, [&](cairo_t* cr) {
                Pose p;
                p.yaw = kRowYaw[row];
                p.weaponFront = false;
                p.bob = column == 1 ? 1 : 0;
                // Columns 2, 3 and 4 become 0, 1 and 2. Column 0 becomes -2, which counts as
                // lowered.
                p.bowDraw = column - 2;  // 0, 1 lowered; 2 raised, 3 drawn, 4 loosed
                if (column == 1) p.bowDraw = -1;
                DrawEnemy(cr, kArcher, p);
            });
    // Held or defeated, shaking between columns 0 and 1; an archer held in
    // mid-draw shows its drawing column on this row for a moment, so those
    // carry the same picture.
    for (int column = 0; column < 5; ++column)
        InCell(pic, column, kSpecialRow, kCell, kCell, [&](cairo_t* cr) {
            Pose p;
            p.face = Face::Swirl;
            // Tilt and stars depend on whether the column is odd or even, so 0, 2 and 4 are alike,
            // and so are 1 and 3.
            p.tilt = column % 2 == 0 ? -0.18 : 0.18;
            p.weaponFront = false;
            DrawEnemy(cr, kArcher, p);
            Stars(cr, 24, 6, 10, (column % 2) * 1.5);
        });
    pic.Save("BMP/atya.bmp", kCell, kCell);
}

void DrawGuardSheet() {
    Picture pic(2 * kCell, 5 * kCell, Key::Magenta);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column)
            InCell(pic, column, row, kCell, kCell, [&](cairo_t* cr) {
                Pose p;
                p.yaw = kRowYaw[row];
                // The second column is the same pose with body, head and shield one pixel lower.
                p.bob = column;
                p.weaponFront = false;
                DrawEnemy(cr, kGuard, p);
            });
    for (int column = 0; column < 2; ++column)
        InCell(pic, column, kSpecialRow, kCell, kCell, [&](cairo_t* cr) {
            Pose p;
            p.face = Face::Swirl;
            p.tilt = column == 0 ? -0.18 : 0.18;
            p.weaponFront = false;
            DrawEnemy(cr, kGuard, p);
            Stars(cr, 24, 5, 10, column * 1.5);
        });
    pic.Save("BMP/tate1.bmp", kCell, kCell);
}

void DrawEnemies() {
    DrawFighterSheet(kImp, "BMP/enemy00_00.bmp");
    DrawFighterSheet(kSpearman, "BMP/enemy00_01.bmp");
    DrawArcherSheet();
    DrawGuardSheet();
}

// Constructing this object while the program's globals are set up passes DrawEnemies on under its
// name; nothing in this file calls it directly.
const GeneratorRegistration registration("enemies", DrawEnemies);

}  // namespace
}  // namespace gen
