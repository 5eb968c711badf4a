// The real clock's sleep to a deadline never ends before the millisecond that
// precedes the deadline, whatever the margin below one millisecond.
#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

TEST(Clock, SleepUntilEndsNoEarlierThanItsMargin) {
    for (uint32_t ahead : {1u, 2u, 5u, 13u}) {
        for (uint32_t margin : {0u, 300u, 999u}) {
            const uint32_t deadline = platform::Milliseconds() + ahead;
            platform::SleepUntil(deadline, margin);
            const uint32_t now = platform::Milliseconds();
            EXPECT_GE(static_cast<int32_t>(now - (deadline - 1)), 0) << ahead << " " << margin;
            if (margin == 0) {
                EXPECT_GE(static_cast<int32_t>(now - deadline), 0) << ahead;
            }
        }
    }
}

}  // namespace
