/*
 * Turns difference vectors into angles and sorts angles into four facings.
 */
#include "stage/heading.h"

#include <cmath>

float HeadingTo(float dx, float dy) {
    // Avoids dividing by zero: dy = 5 gives almost pi/2, and (0, 0) gives 0.
    if (dx == 0.0f) dx = 1e-8f;
    float heading = std::atan(dy / dx);
    if (dx < 0.0f) heading += kGamePi;
    return heading;
}

Quadrant FacingQuadrant(float heading) {
    Quadrant quadrant = kQuadrantRight;
    if (heading >= -1.0f && heading <= 0.5f) quadrant = kQuadrantRight;
    if (heading >= 0.5f && heading <= 2.0f) quadrant = kQuadrantDown;
    if (heading >= 2.0f && heading <= 4.0f) quadrant = kQuadrantLeft;
    if (heading >= 4.0f || heading <= -1.0f) quadrant = kQuadrantUp;
    return quadrant;
}

float WrapHeading(float angle) {
    constexpr double kTwoPi = 6.283185307179586;
    constexpr double kLow = -1.5707963267948966;
    if (!std::isfinite(angle)) return 0.0f;
    double wrapped = std::fmod(static_cast<double>(angle) - kLow, kTwoPi);
    // fmod keeps the sign of its first argument, and 0 moves up too, so -pi/2 becomes 3pi/2. An
    // angle of 5 leaves 0.2876 and ends as -1.2832.
    if (wrapped <= 0.0) wrapped += kTwoPi;
    return static_cast<float>(wrapped + kLow);
}
