/*
 * Paces the caller on a software grid of refresh periods, sleeping through most of the wait and
 * spinning on the performance counter for the rest.
 */
#include "platform/vertical_blank.h"

#include <SDL.h>

namespace platform {

void WaitForVerticalBlank() {
    int rate = 60;
    SDL_DisplayMode mode{};
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentDisplayMode(0, &mode) == 0 &&
        mode.refresh_rate > 0) {
        rate = mode.refresh_rate;
    }
    // Refreshes counted from a fixed origin: wait for the next boundary.
    static const Uint64 origin = SDL_GetPerformanceCounter();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = frequency / static_cast<Uint64>(rate);
    const Uint64 now = SDL_GetPerformanceCounter();
    // The next boundary strictly after now: with a period of 100 ticks and 250 elapsed, (2 + 1) *
    // 100 gives 300.
    const Uint64 next = origin + ((now - origin) / period + 1) * period;
    const Uint64 milliseconds = (next - now) * 1000 / frequency;
    if (milliseconds > 1) SDL_Delay(static_cast<Uint32>(milliseconds - 1));
    while (SDL_GetPerformanceCounter() < next) {
    }
}

}  // namespace platform
