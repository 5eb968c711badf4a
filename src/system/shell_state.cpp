/*
 * Defines the shared window globals and the shutdown hook, which does nothing while it is null.
 */
#include "system/shell_state.h"

namespace voSystem {

int32_t windowWidth, windowHeight;
int32_t fullScreen;
int32_t cursorShown;
int32_t clientOriginX, clientOriginY;
ScreenRect clientScreenRect;
int (*shutdownHandler)() = nullptr;

void RunShutdown() {
    if (shutdownHandler != nullptr) shutdownHandler();
}

}  // namespace voSystem
