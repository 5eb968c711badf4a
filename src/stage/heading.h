// Directions shared by every actor: the heading of a difference vector and
// the four-way facing it falls into.
#pragma once

// The game's own value of pi; its last digits decide the sign of tiny
// velocity components, so every actor uses this one.
constexpr float kGamePi = 3.141592f;
// The same digits in double, for the computations the game carries out in
// double (a flight's direction): a float here would change their results.
constexpr double kGamePiDouble = 3.141592;

// Heading in radians of (dx, dy): atan(dy / dx), plus pi when dx < 0, with a
// dx of exactly 0 taken as 1e-8. The result lies in (-pi/2, 3pi/2).
float HeadingTo(float dx, float dy);

// The four ranges FacingQuadrant sorts a heading into. Party members and
// enemies number them differently: map the result with a table of their own.
enum Quadrant { kQuadrantRight, kQuadrantDown, kQuadrantLeft, kQuadrantUp };

// Right for -1..0.5, down for 0.5..2, left for 2..4, up for >= 4 or <= -1;
// tested in that order, the later match winning at the boundaries.
Quadrant FacingQuadrant(float heading);

// Brings an angle in radians into (-pi/2, 3pi/2], the range FacingQuadrant
// sorts correctly; knock angles of up to 2pi come from projectiles.
float WrapHeading(float angle);
