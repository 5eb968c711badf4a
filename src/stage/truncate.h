// Float to integer as the game converts everywhere: toward zero. Values
// beyond 32 bits saturate and NaN gives 0, so no conversion is undefined.
#pragma once

#include <cmath>
#include <limits>

inline int Truncate(double value) {
    if (std::isnan(value)) return 0;
    if (value >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
