// The three companions the hammer sends flying, and member 0's flight
// effect. Each differs in shape: 0 a sleek pointed hood, 1 a big round
// ball, 2 a showy jester with a plume and a drum.
#include <algorithm>
#include <cmath>
#include <string>

#include "figure.h"

namespace gen {
namespace {

using namespace figure;

constexpr int kCell = 56;
constexpr int kColumns = 13, kRows = 16;
constexpr int kFlightRow = 4;  // rows 4 and 5
constexpr int kBlinkRowOffset = 10;

// Rows 0 to 3: down, right, up, left.
constexpr double kRowYaw[4] = {0, kPi / 2, kPi, -kPi / 2};
// Flight direction by the hero's facing when the hammer struck, in steps of
// 45 degrees clockwise from screen right.
constexpr int kLaunchIndex[8] = {2, 0, 6, 4, 1, 7, 3, 5};

struct Member {
    Tones body, accent, belly;
    int shape;  // 0 pointed, 1 round, 2 showy
};

constexpr Member kMembers[3] = {
    {{db32::kCornflower, db32::kRoyalBlue, db32::kDeepKoamaru},
     {db32::kMandy, db32::kBrown, db32::kLoulou},
     {db32::kWhite, db32::kLightSteel, db32::kHeather},
     0},
    {{db32::kTwine, db32::kRope, db32::kOiledCedar},
     {db32::kGoldenFizz, db32::kTahitiGold, db32::kRope},
     {db32::kWhite, db32::kPancho, db32::kTwine},
     1},
    {{db32::kMandy, db32::kBrown, db32::kLoulou},
     {db32::kWhite, db32::kGoldenFizz, db32::kTahitiGold},
     {db32::kWhite, db32::kPancho, db32::kTwine},
     2},
};

enum class Face { Happy, Shut, Swirl, Panic, Cry, Determined };

struct Pose {
    double yaw = 0;
    double bob = 0;      // drop of the body in pixels (negative: up)
    double step = 0;     // -1..1 leg phase
    double squash = 0;   // flattening, 0..1
    double tilt = 0;     // radians round the feet
    double armLift = 0;  // 0 down, 1 up over the head
    Face face = Face::Happy;
};

constexpr double kFootY = 51;

// The body outline of each member, round its centre.
void BodyPath(cairo_t* cr, int shape, double cx, double cy, double sx, double sy) {
    switch (shape) {
        case 0:  // a teardrop hood with a sharp point on top
            cairo_move_to(cr, cx, cy - 24 * sy);
            cairo_curve_to(cr, cx + 4 * sx, cy - 16 * sy, cx + 13 * sx, cy - 6 * sy, cx + 13 * sx,
                           cy + 4 * sy);
            cairo_curve_to(cr, cx + 13 * sx, cy + 12 * sy, cx + 7 * sx, cy + 15 * sy, cx,
                           cy + 15 * sy);
            cairo_curve_to(cr, cx - 7 * sx, cy + 15 * sy, cx - 13 * sx, cy + 12 * sy, cx - 13 * sx,
                           cy + 4 * sy);
            cairo_curve_to(cr, cx - 13 * sx, cy - 6 * sy, cx - 4 * sx, cy - 16 * sy, cx,
                           cy - 24 * sy);
            cairo_close_path(cr);
            break;
        case 1:  // a big ball
            Ellipse(cr, cx, cy, 18 * sx, 17 * sy);
            break;
        default:  // a round body under a hat
            Ellipse(cr, cx, cy, 14 * sx, 14 * sy);
            break;
    }
}

double BodyCentreY(int shape) {
    return shape == 1 ? 33 : 36;
}

void DrawEyes(cairo_t* cr, const Turn& turn, Face face, double cx, double ey, double radius) {
    for (double phi : {-0.45, 0.45}) {
        if (!turn.Faces(phi, 0.1)) continue;
        const double ex = cx + turn.X(phi, radius);
        switch (face) {
            case Face::Happy:
            case Face::Cry:
                Flat(
                    cr, [&](cairo_t* c) { RoundRect(c, ex - 2, ey - 3, 4, 6, 1.5); }, db32::kWhite);
                Flat(
                    cr,
                    [&](cairo_t* c) { cairo_rectangle(c, ex - 1 + turn.X(0, 1), ey - 1, 2, 3); },
                    kOutline, false);
                break;
            case Face::Determined:
                // Keen dark eyes under slanted brows.
                Flat(
                    cr,
                    [&](cairo_t* c) { cairo_rectangle(c, ex - 1 + turn.X(0, 1), ey - 1, 2, 4); },
                    kOutline, false);
                Flat(
                    cr,
                    [&](cairo_t* c) {
                        Bar(c, ex - 3, ey - 4 - (phi > 0 ? 1 : -1), ex + 3,
                            ey - 4 + (phi > 0 ? 1 : -1), 1.5);
                    },
                    kOutline, false);
                break;
            case Face::Shut:
                ShutEye(cr, ex, ey, 2, phi < 0 ? 1 : -1);
                break;
            case Face::Swirl:
                SetColor(cr, kOutline);
                cairo_set_line_width(cr, 1);
                cairo_new_path(cr);
                cairo_arc(cr, ex + 0.5, ey + 0.5, 2.5, 0, 2 * kPi);
                cairo_stroke(cr);
                Flat(
                    cr, [&](cairo_t* c) { cairo_rectangle(c, ex, ey, 1, 1); }, kOutline, false);
                break;
            case Face::Panic:
                Flat(
                    cr, [&](cairo_t* c) { Ellipse(c, ex, ey, 3, 3.5); }, db32::kWhite);
                Flat(
                    cr, [&](cairo_t* c) { cairo_rectangle(c, ex, ey, 1, 1); }, kOutline, false);
                break;
        }
        if (face == Face::Cry)
            Flat(
                cr, [&](cairo_t* c) { RoundRect(c, ex - 1, ey + 2, 2, 7, 1); }, db32::kViking,
                false);
    }
}

void DrawMouth(cairo_t* cr, const Turn& turn, Face face, double cx, double my, double radius) {
    if (!turn.Faces(0, 0.0)) return;
    const double mx = cx + turn.X(0, radius);
    switch (face) {
        case Face::Happy:
            SetColor(cr, kOutline);
            cairo_set_line_width(cr, 1);
            cairo_new_path(cr);
            cairo_arc(cr, mx, my - 1, 2.5, 0.3, kPi - 0.3);
            cairo_stroke(cr);
            break;
        case Face::Determined:
            Flat(
                cr, [&](cairo_t* c) { cairo_rectangle(c, mx - 2, my, 4, 1); }, kOutline, false);
            break;
        case Face::Shut:
        case Face::Swirl:
            Flat(
                cr, [&](cairo_t* c) { Ellipse(c, mx, my, 1.5, 1.5); }, db32::kBrown);
            break;
        case Face::Panic:
        case Face::Cry:
            Flat(
                cr, [&](cairo_t* c) { Ellipse(c, mx, my + 1, 3, 2.5); }, db32::kBrown);
            break;
    }
}

void DrawMember(cairo_t* cr, const Member& m, const Pose& p) {
    const Turn turn{p.yaw};
    const double cx = 28;
    const double sy = 1 - 0.25 * p.squash, sx = 1 + 0.2 * p.squash;
    const double bodyY = BodyCentreY(m.shape);
    const double cy = kFootY - (kFootY - bodyY) * sy + p.bob;
    cairo_save(cr);
    cairo_translate(cr, cx, kFootY);
    cairo_rotate(cr, p.tilt);
    cairo_translate(cr, -cx, -kFootY);
    const double width = (m.shape == 1 ? 18 : m.shape == 0 ? 13 : 14) * sx;
    const double fx = std::sin(p.yaw), fz = std::cos(p.yaw);
    // Feet first, the body sits on them.
    for (int side : {-1, 1}) {
        const double forward = side * p.step * 7;
        const double x = cx + turn.X(side * kPi / 2, width * 0.5) + fx * forward;
        const double y = kFootY - 1 + turn.Z(side * kPi / 2, 1) + fz * forward * 0.5 -
                         (side * p.step > 0.2 ? 3 : 0);
        Part(
            cr, [&](cairo_t* c) { Ellipse(c, x, y, 4, 2.5); }, m.accent, 1);
    }
    // Member 0's scarf tail flutters behind.
    if (m.shape == 0 && fz < 0.9) {
        const double bx = cx - fx * 12, by = cy + 2 - fz * 3;
        Part(
            cr,
            [&](cairo_t* c) {
                Polygon(c, {cx, cy, bx - 3, by - 3 - p.bob, bx - fx * 6, by + 4, cx + 2, cy + 4});
            },
            m.accent, 1);
    }
    // Member 2's plume sways behind the hat.
    const double hatY = cy - 14 * sy;
    if (m.shape == 2) {
        const double px = cx + turn.X(kPi, 3);
        Part(
            cr,
            [&](cairo_t* c) {
                cairo_move_to(c, px, hatY - 2);
                cairo_curve_to(c, px - 2, hatY - 12, px + 6, hatY - 18, px + 12, hatY - 18);
                cairo_curve_to(c, px + 8, hatY - 13, px + 6, hatY - 7, px + 3, hatY - 1);
                cairo_close_path(c);
            },
            {db32::kWhite, db32::kPlum, db32::kClairvoyant}, 1);
    }
    // Arms behind the body when down, over it when raised.
    // Stubby arms: a paw at the side, or raised on a short arm.
    auto arm = [&](int side) {
        const double ax = cx + turn.X(side * kPi / 2, width - 1);
        const double ay = cy + 2;
        if (p.armLift < 0.5) {
            const double hx = ax + turn.X(side * kPi / 2, 2) + fx * 3, hy = ay + 5;
            Part(
                cr, [&](cairo_t* c) { Ellipse(c, hx, hy, 3.5, 3.5); }, m.belly, 1);
            return;
        }
        const double hx = ax + turn.X(side * kPi / 2, 3), hy = ay - 14 * p.armLift;
        Part(
            cr, [&](cairo_t* c) { Bar(c, ax, ay, hx, hy, 5); }, m.body, 1);
        Part(
            cr, [&](cairo_t* c) { Ellipse(c, hx, hy, 3.5, 3.5); }, m.belly, 1);
    };
    for (int side : {-1, 1})
        if (!turn.Faces(side * kPi / 2, 0.2) && p.armLift < 0.5) arm(side);
    // The body.
    Part(
        cr, [&](cairo_t* c) { BodyPath(c, m.shape, cx, cy, sx, sy); }, m.body, 3);
    // The round one's stubby tail, seen from behind or in profile.
    if (m.shape == 1 && !turn.Faces(0, 0.3))
        Part(
            cr, [&](cairo_t* c) { Ellipse(c, cx + turn.X(kPi, 16), cy + 8, 4, 4); }, m.belly, 1);
    // A belly patch that turns with the figure.
    if (turn.Faces(0, 0.0)) {
        const double bx = cx + turn.X(0, width * 0.45);
        const double brx = width * 0.55 * std::max(0.3, std::cos(p.yaw));
        if (m.shape == 1)
            Flat(
                cr, [&](cairo_t* c) { Ellipse(c, bx, cy + 6 * sy, brx, 8 * sy); }, m.belly.base,
                false);
    }
    const double faceY = m.shape == 1 ? cy - 4 * sy : cy - 1 * sy;
    const double faceR = width * (m.shape == 0 ? 0.52 : 0.75);  // inside the hood's window
    if (m.shape == 0) {
        // A white face window in the hood, and the scarf round the neck.
        if (turn.Faces(0, -0.2)) {
            const double wx = cx + turn.X(0, width * 0.4);
            const double wrx = width * 0.62 * std::max(0.6, std::cos(p.yaw));
            Flat(
                cr, [&](cairo_t* c) { Ellipse(c, wx, faceY, wrx, 6 * sy); }, db32::kPancho);
        }
        Part(
            cr, [&](cairo_t* c) { RoundRect(c, cx - width + 1, cy + 5 * sy, 2 * width - 2, 4, 2); },
            m.accent, 1);
    }
    if (m.shape == 1) {
        // Little round ears.
        for (double phi : {-0.8, 0.8}) {
            const double ex = cx + turn.X(phi, width * 0.85);
            Part(
                cr, [&](cairo_t* c) { Ellipse(c, ex, cy - 15 * sy, 4, 4); }, m.body, 1);
        }
    }
    if (m.shape == 2) {
        // A jester's hat: a gold band and two floppy points, red and blue,
        // with bells on their tips.
        const Tones points[2] = {{db32::kCornflower, db32::kRoyalBlue, db32::kDeepKoamaru},
                                 {db32::kGoldenFizz, db32::kTahitiGold, db32::kRope}};
        for (int side : {-1, 1}) {
            const double spread = 0.6 + 0.4 * std::abs(std::cos(p.yaw));
            const double tx = cx + side * 19 * spread * sx, ty = hatY + 7;
            Part(
                cr,
                [&](cairo_t* c) {
                    cairo_move_to(c, cx - 5 * side, hatY + 1);
                    cairo_curve_to(c, cx, hatY - 14, tx, hatY - 12, tx, ty);
                    cairo_curve_to(c, tx - side * 4, hatY - 4, cx + 4 * side, hatY - 4,
                                   cx + 6 * side, hatY + 2);
                    cairo_close_path(c);
                },
                points[side > 0], 2);
            Part(
                cr, [&](cairo_t* c) { Ellipse(c, tx, ty + 1, 3, 3); },
                {db32::kWhite, db32::kGoldenFizz, db32::kTahitiGold}, 1);
        }
        Part(
            cr, [&](cairo_t* c) { RoundRect(c, cx - 12 * sx, hatY - 1, 24 * sx, 5, 2); },
            {db32::kWhite, db32::kGoldenFizz, db32::kTahitiGold}, 1);
        if (turn.Faces(0, 0.2))
            Flat(
                cr, [&](cairo_t* c) { Ellipse(c, cx + turn.X(0, 10), hatY + 1.5, 2, 2); },
                db32::kViking);
    }
    DrawEyes(cr, turn, p.face, cx, faceY, faceR);
    DrawMouth(cr, turn, p.face, cx, faceY + 6, faceR * 0.9);
    // Member 2's drum on its belly.
    if (m.shape == 2 && turn.Faces(0, -0.1)) {
        const double dx = cx + turn.X(0, 9);
        const double w = 6 + 3 * std::abs(std::cos(p.yaw));
        Part(
            cr, [&](cairo_t* c) { RoundRect(c, dx - w, cy + 6, 2 * w, 7, 2); },
            {db32::kWhite, db32::kGoldenFizz, db32::kTahitiGold}, 1);
        Flat(
            cr, [&](cairo_t* c) { Ellipse(c, dx, cy + 6, w, 2); }, db32::kWhite);
    }
    for (int side : {-1, 1})
        if (turn.Faces(side * kPi / 2, 0.2) || p.armLift >= 0.5) arm(side);
    cairo_restore(cr);
}

// Curled up and spinning through the air, eyes shut.
void DrawFlying(cairo_t* cr, const Member& m, int hammerDir, int step) {
    const double angle = kLaunchIndex[hammerDir] * kPi / 4;
    const double dx = std::cos(angle), dy = std::sin(angle);
    const double cx = 28, cy = 28;
    // Member 0 flies point first like a dart and only wobbles; the round
    // ones tumble a quarter turn a step.
    const double sx = cx - dx * (11 + step * 2), sy = cy - dy * (11 + step * 2);
    const double trail =
        std::min(m.shape == 0 ? 16.0 + step * 4 : 14.0, RoomAlong(sx, sy, -dx, -dy, kCell, 8));
    SpeedLines(cr, sx, sy, -dx * trail, -dy * trail, 9, 3);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle + kPi / 2 + (m.shape == 0 ? (step ? 0.15 : -0.15) : step * kPi / 2));
    cairo_translate(cr, -cx, -cy);
    const double r = m.shape == 1 ? 16 : 13;
    Part(
        cr,
        [&](cairo_t* c) {
            if (m.shape == 0) {
                cairo_move_to(c, cx, cy - r - 6);
                cairo_curve_to(c, cx + 6, cy - r, cx + r, cy - 4, cx + r, cy);
                cairo_arc(c, cx, cy, r, 0, kPi);
                cairo_curve_to(c, cx - r, cy - 4, cx - 6, cy - r, cx, cy - r - 6);
                cairo_close_path(c);
            } else {
                Ellipse(c, cx, cy, r, r);
            }
        },
        m.body, 3);
    if (m.shape == 2)
        Part(
            cr,
            [&](cairo_t* c) {
                Polygon(c, {cx - 4, cy - r + 2, cx + 2, cy - r - 8, cx + 5, cy - r + 3});
            },
            m.accent, 1);
    // Curled arms and feet round the belly.
    Part(
        cr, [&](cairo_t* c) { Ellipse(c, cx - r + 3, cy + 4, 3, 3); }, m.belly, 1);
    Part(
        cr, [&](cairo_t* c) { Ellipse(c, cx + r - 3, cy + 4, 3, 3); }, m.belly, 1);
    Part(
        cr, [&](cairo_t* c) { Ellipse(c, cx - 4, cy + r - 2, 4, 2.5); }, m.accent, 1);
    Part(
        cr, [&](cairo_t* c) { Ellipse(c, cx + 4, cy + r - 2, 4, 2.5); }, m.accent, 1);
    ShutEye(cr, cx - 5, cy - 2, 2, 1);
    ShutEye(cr, cx + 5, cy - 2, 2, -1);
    cairo_restore(cr);
}

Pose CellPose(int row, int column) {
    Pose p;
    p.yaw = kRowYaw[row];
    switch (column) {
        case 0:
            break;
        case 1:
            p.squash = 0.12;
            p.bob = 1;
            break;
        // Walking is played back and forth (2, 3, 4, 5, 4, 3): from one foot
        // ahead to the other, highest in between.
        // The body rocks onto the foot that carries it.
        case 2:
            p.step = 1;
            p.bob = 1;
            p.tilt = 0.08;
            break;
        case 3:
            p.step = 0.35;
            p.bob = -3;
            p.tilt = 0.03;
            break;
        case 4:
            p.step = -0.35;
            p.bob = -3;
            p.tilt = -0.03;
            break;
        case 5:
            p.step = -1;
            p.bob = 1;
            p.tilt = -0.08;
            break;
        case 6:  // hit: recoil away from the attacker it faces
            p.tilt = (row == 1 ? -0.35 : row == 3 ? 0.35 : 0);
            p.squash = row == 0 || row == 2 ? 0.3 : 0;
            p.face = Face::Shut;
            p.armLift = 0.7;
            break;
        case 7:
            p.tilt = (row == 1 ? -0.2 : row == 3 ? 0.2 : 0);
            p.squash = 0.15;
            p.face = Face::Shut;
            break;
        case 8:  // stunned, flattened with stars
            p.squash = 0.45;
            p.face = Face::Swirl;
            break;
        case 9:
        case 10:  // panic: hopping, arms up
            p.face = Face::Panic;
            p.armLift = 1;
            p.bob = column == 10 ? -3 : 0;
            p.squash = column == 9 ? 0.15 : 0;
            break;
        default:  // running off in tears
            p.face = Face::Cry;
            p.step = column == 11 ? 1 : -1;
            p.bob = column == 11 ? -2 : 0;
            p.tilt = row == 1 ? 0.25 : row == 3 ? -0.25 : 0;
            p.armLift = 0.6;
            break;
    }
    return p;
}

void DrawMemberSheet(int index) {
    const Member& m = kMembers[index];
    Picture pic(kColumns * kCell, kRows * kCell, Key::Magenta);
    // A cell of rows 0 to 3 (by facing), drawn at `sheetRow`.
    auto action = [&](int row, int column, int sheetRow) {
        InCell(pic, column, sheetRow, kCell, kCell, [&](cairo_t* cr) {
            Pose pose = CellPose(row, column);
            // The fast one looks keen where the others smile.
            if (m.shape == 0 && pose.face == Face::Happy) pose.face = Face::Determined;
            DrawMember(cr, m, pose);
            if (column == 8) Stars(cr, 28, 10, 12, row * 0.8);
            if (column == 9 || column == 10) {
                Sweat(cr, 9, 14 + (column - 9) * 2);
                Sweat(cr, 47, 12 - (column - 9) * 2);
            }
            if (column == 6) Stars(cr, 28, 12, 9, 1.0);
        });
    };
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < kColumns; ++column) action(row, column, row);
    // When the hero falls while a member flies, it panics and runs off on
    // its flight row: give those rows the front view of that.
    for (int step = 0; step < 2; ++step)
        for (int column = 8; column < kColumns; ++column) action(0, column, kFlightRow + step);
    for (int step = 0; step < 2; ++step)
        for (int dir = 0; dir < 8; ++dir)
            InCell(pic, dir, kFlightRow + step, kCell, kCell,
                   [&](cairo_t* cr) { DrawFlying(cr, m, dir, step); });
    BlinkCopy(pic, 0, 0, 0, kBlinkRowOffset * kCell, kColumns * kCell, 6 * kCell);
    pic.Save("BMP/damenzu_0" + std::to_string(index) + ".bmp", kCell, kCell);
}

// Member 0's flight effect: a blazing arrowhead half a cell ahead of it.
void DrawFlightEffect() {
    Picture pic(8 * kCell, 2 * kCell, Key::Magenta);
    for (int step = 0; step < 2; ++step) {
        for (int dir = 0; dir < 8; ++dir) {
            InCell(pic, dir, step, kCell, kCell, [&](cairo_t* cr) {
                const double angle = kLaunchIndex[dir] * kPi / 4;
                cairo_translate(cr, 28, 28);
                cairo_rotate(cr, angle);
                // In these coordinates the flight goes toward +x; the member
                // sits 28 pixels behind the cell's centre.
                const double reach = step == 0 ? 22 : 25, spread = step == 0 ? 17 : 14;
                const double inner = 2.0 * step;
                Flat(
                    cr,
                    [&](cairo_t* c) {
                        Polygon(c, {reach, 0, -6, -spread, 2, -spread * 0.45, -14, -spread * 0.8,
                                    -8, 0, -14, spread * 0.8, 2, spread * 0.45, -6, spread});
                    },
                    db32::kBrown);
                Flat(
                    cr,
                    [&](cairo_t* c) {
                        Polygon(c, {reach - 4, 0, -2, -spread * 0.7, 4, -spread * 0.3, -6, 0, 4,
                                    spread * 0.3, -2, spread * 0.7});
                    },
                    db32::kTahitiGold, false);
                Flat(
                    cr,
                    [&](cairo_t* c) {
                        Polygon(c, {reach - 8, 0, 2 + inner, -spread * 0.35, 0, 0, 2 + inner,
                                    spread * 0.35});
                    },
                    db32::kGoldenFizz, false);
                Flat(
                    cr,
                    [&](cairo_t* c) {
                        Polygon(c, {reach - 11, 0, 6 + inner, -3, 6 + inner, 3});
                    },
                    db32::kWhite, false);
            });
        }
    }
    pic.Save("BMP/damenzu_ef00.bmp", kCell, kCell);
}

void DrawCompanions() {
    for (int index = 0; index < 3; ++index) DrawMemberSheet(index);
    DrawFlightEffect();
}

const GeneratorRegistration registration("companions", DrawCompanions);

}  // namespace
}  // namespace gen
