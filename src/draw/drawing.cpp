/*
 * Draws sprite objects, effects and fills onto the back buffer, or onto another object. Copies at
 * original size pass through ClippedBlit, which trims them to the clip window; stretches, plain
 * fills and screen grabs are not trimmed, so a rectangle that does not fit draws nothing. The wave
 * and scroll effects are built from many small Draw calls. Each of them moves its own phase or
 * offset after drawing, scaled by the frame time, and that state belongs to the operation and not
 * to the picture: two calls in one frame advance it twice.
 */
#include "draw/drawing.h"

#include <algorithm>
#include <cmath>

#include "draw/blitters.h"
#include "draw/display.h"
#include "draw/pixel_tables.h"
#include "draw/sprites.h"
#include "platform/surface.h"
#include "system/frame_clock.h"

namespace voDraw {

namespace {

// Effect states, one set per operation, kept between calls.
float wavePhase = 0;
// Sign of the next alternating row in WaveDraw, carried from row to row and from call to call.
int32_t waveSign = 1;
float waveScrollPhase = 0;
float waveScrollOffset = 0;
float waveTilePhase = 0;
float waveTileOffset = 0;
// Position of the first tile, kept from minus one tile size up to 0 so that tiling starts at or
// before the screen's edge.
float tileOffsetX = 0;
float tileOffsetY = 0;

// Clips (x, y, source rectangle) to the clip window and copies; a lost
// surface is repaired for the next blit.
void ClippedBlit(platform::Surface* destination, int x, int y, int id, int left, int top, int right,
                 int bottom, bool keyed) {
    platform::Surface* source = ObjectSurface(id);
    if (destination == nullptr || source == nullptr) return;
    const Rect& c = clipWindow;
    // Trims the far edges by shortening the source rectangle. With a clip right of 640, a 32-wide
    // picture at x 620 keeps 20 columns; at x 700 right falls 60 below left, and the test further
    // down drops the copy.
    if (x + (right - left) > c.right) right = c.right - x + left;
    if (y + (bottom - top) > c.bottom) bottom = c.bottom - y + top;
    // Trims the near edges by moving source and destination together: at x -10 with a clip left of
    // 0, the copy starts 10 columns into the source at x 0.
    if (x < c.left) {
        left += c.left - x;
        x = c.left;
    }
    if (y < c.top) {
        top += c.top - y;
        y = c.top;
    }
    if (right < left || bottom < top) return;
    // Blit also returns false for a source rectangle outside its surface, and that must not set
    // off a repair, hence the check for a lost surface. The failed copy itself is not repeated.
    if (!Blit(destination, x, y, source, {left, top, right, bottom}, keyed) &&
        (platform::IsLost(destination) || platform::IsLost(source))) {
        RestoreAll();
    }
}

// Whole-degree cosine wave offset for row k, as the row effects share it.
int WaveOffset(int k, int period, float phase, int amplitude) {
    // Each period rows advance the angle by one degree, and a period of 0 counts as 1 to avoid
    // dividing by zero. With period 2, phase 0 and amplitude 8, row 90 stands at 45 degrees: 5.65,
    // cut to 5.
    const int angle = (period != 0 ? k / period : k) + static_cast<int>(phase);
    return static_cast<int>(std::cos(angle * kTwoPi / 360.0) * amplitude);
}

void AdvancePhase(float* phase, float speed) {
    *phase += voSystem::frameTime * speed;
    // One subtraction is enough for steps below 360, and a phase left larger still gives the same
    // wave because the cosine repeats.
    if (*phase >= 360) *phase -= 360;
}

void AdvanceScroll(float* scroll, float speed, int height) {
    *scroll -= voSystem::frameTime * speed;
    // A positive speed lowers the offset, which moves the picture down. From 0, a step of 3 at
    // height 100 gives -3 and then 97, so source row 0 appears three rows lower. The second test
    // also catches a tiny negative offset that rounds up to the height itself.
    if (*scroll < 0) *scroll += height;
    if (*scroll >= height) *scroll -= height;
}

void FillBack(int left, int top, int right, int bottom, uint32_t value) {
    if (backSurface == nullptr) return;
    // The clip window does not apply here, and Fill refuses a rectangle that is partly outside the
    // back buffer instead of trimming it.
    Fill(backSurface, {left, top, right, bottom}, value);
}

void Stretched(int x, int y, int id, int left, int top, int right, int bottom, int width,
               int height, bool keyed) {
    platform::Surface* source = ObjectSurface(id);
    if (backSurface == nullptr || source == nullptr) return;
    // The destination is not clipped: a stretch that leaves the back buffer is refused whole.
    if (!StretchBlit(backSurface, {x, y, x + width, y + height}, source, {left, top, right, bottom},
                     keyed) &&
        (platform::IsLost(backSurface) || platform::IsLost(source))) {
        RestoreAll();
    }
}

}  // namespace

void Draw(int x, int y, int id, int left, int top, int right, int bottom) {
    ClippedBlit(backSurface, x, y, id, left, top, right, bottom, true);
}

void DrawTo(int destination, int x, int y, int id, int left, int top, int right, int bottom) {
    // The clip window applies here too, read in the destination object's own coordinates.
    ClippedBlit(ObjectSurface(destination), x, y, id, left, top, right, bottom, true);
}

void DrawOpaque(int x, int y, int id, int left, int top, int right, int bottom) {
    ClippedBlit(backSurface, x, y, id, left, top, right, bottom, false);
}

void DrawToOpaque(int destination, int x, int y, int id, int left, int top, int right, int bottom) {
    ClippedBlit(ObjectSurface(destination), x, y, id, left, top, right, bottom, false);
}

void WaveDraw(int x, int y, int amplitude, int period, float speed, int id, int left, int top,
              int right, int bottom, int alternate) {
    for (int k = top; k < bottom; ++k) {
        int offset = WaveOffset(k, period, wavePhase, amplitude);
        // Neighbouring rows swing to opposite sides. The sign survives the call, so a picture of 5
        // rows begins the next call with the other sign, while one of 6 rows begins with the same.
        if (alternate) {
            offset *= waveSign;
            waveSign = -waveSign;
        }
        Draw(x + offset, y + (k - top), id, left, k, right, k + 1);
    }
    AdvancePhase(&wavePhase, speed);
}

void WaveScrollDraw(int x, int y, int amplitude, int period, float waveSpeed, float scrollSpeed,
                    int id, int left, int top, int right, int bottom) {
    const int height = bottom - top;
    if (height <= 0 || right - left <= 0) return;
    for (int k = top; k < bottom; ++k) {
        const int offset = WaveOffset(k, period, waveScrollPhase, amplitude);
        int s = k + static_cast<int>(waveScrollOffset);
        // The offset stays below one height while calls use the same height, so one subtraction
        // wraps it. With top 0, height 100 and offset 97, row 2 reads source row 99 and row 3
        // reads row 0.
        if (s >= bottom) s -= height;
        Draw(x + offset, y + k, id, left, s, right, s + 1);
    }
    AdvancePhase(&waveScrollPhase, waveSpeed);
    AdvanceScroll(&waveScrollOffset, scrollSpeed, height);
    // A large step leaves the offset outside one height: wrap it fully.
    waveScrollOffset = std::fmod(waveScrollOffset, static_cast<float>(height));
    if (waveScrollOffset < 0) waveScrollOffset += height;
}

void WaveTileDraw(int topY, int bottomY, int amplitude, int period, float waveSpeed,
                  float scrollSpeed, int id, int left, int top, int right, int bottom) {
    const int width = right - left;
    const int height = bottom - top;
    if (width <= 0 || height <= 0) return;
    for (int k = 0; k < bottomY - topY; ++k) {
        int s = (k % height) + static_cast<int>(waveTileOffset);
        if (s > height - 1) s -= height;
        // Rows start between twice the amplitude left of the screen and 0. The tiles span more
        // than the screen plus one tile, so no gap opens at the right while twice the amplitude is
        // at most the tile width.
        for (int n = 0; n < screenWidth / width + 2; ++n) {
            const int offset = WaveOffset(k, period, waveTilePhase, amplitude);
            Draw(width * n + offset - amplitude, topY + k, id, left, top + s, right, top + s + 1);
        }
    }
    AdvancePhase(&waveTilePhase, waveSpeed);
    AdvanceScroll(&waveTileOffset, scrollSpeed, height);
    waveTileOffset = std::fmod(waveTileOffset, static_cast<float>(height));
    if (waveTileOffset < 0) waveTileOffset += height;
}

void TileScroll(float xSpeed, float ySpeed, int id, int left, int top, int right, int bottom) {
    const int width = right - left;
    const int height = bottom - top;
    if (width <= 0 || height <= 0) return;
    // Two extra tiles cover the rounded-down division and the shift to the left or up: for 640 and
    // a width of 64, 12 tiles span 768 pixels and still reach 704 when shifted by a whole tile.
    for (int n = 0; n < screenHeight / height + 2; ++n) {
        for (int m = 0; m < screenWidth / width + 2; ++m) {
            Draw(width * m + static_cast<int>(tileOffsetX),
                 height * n + static_cast<int>(tileOffsetY), id, left, top, right, bottom);
        }
    }
    // A positive remainder is moved back by one tile, which shows the same pattern: at width 64,
    // -4 plus a step of 10 gives 6, stored as -58.
    tileOffsetX = std::fmod(tileOffsetX + voSystem::frameTime * xSpeed, static_cast<float>(width));
    tileOffsetY = std::fmod(tileOffsetY + voSystem::frameTime * ySpeed, static_cast<float>(height));
    if (tileOffsetX < -width) tileOffsetX += width;
    if (tileOffsetX > 0) tileOffsetX -= width;
    if (tileOffsetY < -height) tileOffsetY += height;
    if (tileOffsetY > 0) tileOffsetY -= height;
}

void BlockDraw(int x, int y, int blockHeight, int id, int left, int top, int right, int bottom) {
    // A height of 0 would keep the outer loop from ever advancing.
    if (blockHeight <= 0) return;
    for (int row = top; row < bottom; row += blockHeight) {
        for (int k = row; k < row + blockHeight; ++k) {
            // Each band repeats its first source row: with a block height of 4, rows 0 to 3 show
            // row 0 and rows 4 to 7 show row 4. The last band is drawn at full height too.
            Draw(x, y + (k - top), id, left, row, right, row + 1);
        }
    }
}

void StretchDraw(int x, int y, int id, int left, int top, int right, int bottom, int width,
                 int height) {
    Stretched(x, y, id, left, top, right, bottom, width, height, true);
}

void StretchDrawOpaque(int x, int y, int id, int left, int top, int right, int bottom, int width,
                       int height) {
    Stretched(x, y, id, left, top, right, bottom, width, height, false);
}

void Clear() {
    FillBack(0, 0, screenWidth, screenHeight, 0);
}

void FillBlack(int left, int top, int right, int bottom) {
    FillBack(left, top, right, bottom, 0);
}

// right and bottom lie just outside the frame. Each edge is a separate fill, so an edge that does
// not fit is left out on its own.
void FrameBlack(int left, int top, int right, int bottom) {
    FillBack(left, top, right, top + 1, 0);
    FillBack(left, bottom - 1, right, bottom, 0);
    FillBack(left, top, left + 1, bottom, 0);
    FillBack(right - 1, top, right, bottom, 0);
}

void ClearWhite() {
    FillBack(0, 0, screenWidth, screenHeight, pixelFormat.whiteMask);
}

void FillWhite(int left, int top, int right, int bottom) {
    FillBack(left, top, right, bottom, pixelFormat.whiteMask);
}

void FillPixel(int left, int top, int right, int bottom, uint32_t value) {
    // Only the low 16 bits of the value are used, at every colour depth.
    FillBack(left, top, right, bottom, value & 0xFFFF);
}

// Mixes half of each pixel with half of color, trimmed to both the clip window and the surface.
// Returns 0 when the back buffer is absent or lost, and 1 otherwise, even if nothing was left to
// blend.
int BlendRect(int left, int top, int right, int bottom, uint32_t color) {
    if (backSurface == nullptr) return 0;
    platform::Surface* s = backSurface;
    right = std::min({right, clipWindow.right, s->width});
    bottom = std::min({bottom, clipWindow.bottom, s->height});
    left = std::max({left, clipWindow.left, 0});
    top = std::max({top, clipWindow.top, 0});
    if (right < left || bottom < top) return 1;
    if (s->lost) return 0;
    uint8_t* memory = platform::Lock(s);
    const uint32_t mask = pixelFormat.halfMask;
    if (s->bitsPerPixel == 16) {
        // The mask drops the bits that the shift pushes into the neighbouring channel, and two
        // halves cannot overflow a channel. In a 5-6-5 format with mask 0x7BEF, white 0xFFFF mixed
        // with black becomes 0x7BEF.
        const auto half = static_cast<uint16_t>((static_cast<uint16_t>(color) >> 1) & mask);
        for (int row = top; row < bottom; ++row) {
            auto* p = reinterpret_cast<uint16_t*>(memory + static_cast<size_t>(row) * s->pitch);
            for (int col = left; col < right; ++col) {
                p[col] = static_cast<uint16_t>(((p[col] >> 1) & mask) + half);
            }
        }
    } else {
        // The same mix on 32-bit pixels, the colour taken as a pixel value.
        const uint32_t half = (color >> 1) & mask;
        for (int row = top; row < bottom; ++row) {
            auto* p = reinterpret_cast<uint32_t*>(memory + static_cast<size_t>(row) * s->pitch);
            for (int col = left; col < right; ++col) p[col] = ((p[col] >> 1) & mask) + half;
        }
    }
    platform::Unlock(s);
    return 1;
}

// Flips the colour bits by XOR with white, so a second call on the same rectangle restores it. It
// is trimmed to the surface but ignores the clip window.
void InvertRect(int left, int top, int right, int bottom) {
    platform::Surface* s = backSurface;
    if (s == nullptr) return;
    right = std::min(right, s->width);
    bottom = std::min(bottom, s->height);
    left = std::max(left, 0);
    top = std::max(top, 0);
    if (right <= left || bottom <= top) return;
    const uint32_t white = pixelFormat.whiteMask;
    platform::Lock(s);
    for (int row = top; row < bottom; ++row) {
        for (int col = left; col < right; ++col) {
            platform::WritePixel(s, col, row, platform::ReadPixel(s, col, row) ^ white);
        }
    }
    platform::Unlock(s);
}

// Copies to the object's top left corner, key colour included. The rectangle must lie inside the
// back buffer and fit the object, or nothing is copied.
void GrabScreen(int id, int left, int top, int right, int bottom) {
    platform::Surface* target = ObjectSurface(id);
    if (backSurface == nullptr || target == nullptr) return;
    if (!Blit(target, 0, 0, backSurface, {left, top, right, bottom}, false) &&
        (platform::IsLost(target) || platform::IsLost(backSurface))) {
        RestoreAll();
    }
}

}  // namespace voDraw
