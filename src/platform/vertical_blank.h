// The wait for the display's vertical blank that the presentation makes when
// the frame limiter is off.
#pragma once

namespace platform {

// Sleeps until the display's next refresh begins (its rate, else 60 Hz).
void WaitForVerticalBlank();

}  // namespace platform
