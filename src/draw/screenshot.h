// The back buffer, or its top-left area, saved as a 24-bit BMP file.
#pragma once

namespace voDraw {

// The file name is relative to the program's folder. 1 when the file was
// written; 0 when the back buffer cannot be locked, the area is empty or
// larger than the back buffer, or the file cannot be written.
int SaveScreenshot(const char* fileName, int width, int height);

}  // namespace voDraw
