// The glyph-by-glyph text renderer for message windows: lays a CP932 string
// out in a box with line breaks, hanging punctuation and shadow or thickening
// effects, into the text layer (sprite object 2), recording every glyph's
// rectangle so the text can be revealed one glyph at a time. The smooth
// variant draws each line at double size into the font buffer (object 3) and
// reduces it 2:1 with a 3 x 3 filter, blending edges with the back buffer.
#pragma once

#include <cstdint>

struct GlyphRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// textFlags: bits 0-7 extra line spacing, and the effects.
constexpr int kTextShadow = 0x100;
constexpr int kTextWiden = 0x200;
constexpr int kTextHeighten = 0x400;

// Entry 0 is the whole text; entries 1 to glyphCount - 1 the glyphs. Glyphs
// past the capacity are drawn but get no entry.
constexpr int kGlyphCapacity = 1024;
extern GlyphRect glyphRects[kGlyphCapacity + 1];
extern int32_t glyphCount;
extern int32_t revealIndex;
extern float revealTimer;
// Set: a render ends by drawing the whole text onto the back buffer.
extern int32_t showTextAtOnce;

// Inside a SetFont pass (DrawTextLayer, PrepareText) or a SetBufferFont pass
// (DrawSmoothText, PrepareSmoothText); the caller's end call still closes it.
void DrawTextLayer(int x, int y, int right, int bottom, const char* text, int textFlags);
void PrepareText(int x, int y, int right, int bottom, const char* text, int textFlags);
void DrawSmoothText(int x, int y, int right, int bottom, const char* text, int textFlags);
void PrepareSmoothText(int x, int y, int right, int bottom, const char* text, int textFlags);
// Called once a frame after a Prepare call; 1 once every glyph is shown.
int RevealText(float delay);
// Reduces the font buffer's double-size rectangle into the text layer at (dx, dy).
void ReduceTextStrip(int dx, int dy, int sx, int sy, int sRight, int sBottom);

// The reduction's pixel work on plain memory, by display depth: 16 (5-bit
// channels through the 5-bit shifts), 32 (8-bit channels), anything else
// 3 bytes a pixel. Output pixel (ox, oy) for ox < w, oy < h goes to
// (dx + ox, dy + oy) of the layer; the caller has clipped everything.
struct PixelPlane {
    uint8_t* pixels;
    int pitch;
};
void ReduceStripPixels(int depth, const PixelPlane& source, const PixelPlane& layer,
                       const PixelPlane& back, int dx, int dy, int sx, int sy, int sRight,
                       int sBottom, int w, int h);

namespace voDraw {
// Fills the whole object with pixel value 0.
void ClearObject(int id);
}  // namespace voDraw
