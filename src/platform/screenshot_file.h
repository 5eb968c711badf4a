// The player's screenshot key: the picture as shown, unscaled, saved as PNG
// in $XDG_PICTURES_DIR/picoratta/ (else ~/Pictures/picoratta/).
#pragma once

#include <string>

namespace platform {

// The folder screenshots go to (empty when no home folder is known).
std::string ScreenshotFolder();

// Saves picoratta-YYYYMMDD-HHMMSS.png (-2, -3 ... when taken); a failure is
// reported once on stderr. The path written, or empty.
std::string SaveScreenshot();

// The last picture presented as PNG at the given path (replaced when there);
// false when there is none or it cannot be written. For the frame runner.
bool WritePicturePng(const std::string& path);

}  // namespace platform
