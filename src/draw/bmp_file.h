// 24-bit BMP files as the engine writes them: screenshots of the back buffer
// and pictures taken out of a picture pack.
#pragma once

#include <cstdint>
#include <functional>

namespace voDraw {

// Writes a width × height picture to an engine path; row(y, bgr) fills the
// blue, green and red bytes of row y (top row 0). False when the file cannot
// be written.
bool WriteBmp24(const char* path, int width, int height,
                const std::function<void(int y, uint8_t* bgr)>& row);

}  // namespace voDraw
