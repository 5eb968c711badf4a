// A GDI-like device context on a software surface: fonts and text, pens and
// brushes, lines, shapes and pixels, drawn straight into the surface's memory
// with every pixel exactly one of the colours asked for (no antialiasing).
// Colours are COLORREF values (0x00BBGGRR); strings are CP932 bytes.
#pragma once

#include <cstdint>

namespace platform {

struct Surface;

// The font description record, field for field as the engine keeps it
// (60 bytes). Height is the character cell's height in pixels; escapement
// is in tenths of a degree, counter-clockwise; weight 0 is the default.
struct LogFont {
    int32_t height;
    int32_t width;
    int32_t escapement;
    int32_t orientation;
    int32_t weight;
    uint8_t italic;
    uint8_t underline;
    uint8_t strikeOut;
    uint8_t charSet;
    uint8_t outPrecision;
    uint8_t clipPrecision;
    uint8_t quality;
    uint8_t pitchAndFamily;
    char faceName[32];
};
static_assert(sizeof(LogFont) == 60);

struct Font;
struct DeviceContext;

struct DcPoint {
    int32_t x;
    int32_t y;
};

// Fonts. Creating the same description again is cheap: faces and their
// glyph images are cached behind the handles.
Font* CreateFont(const LogFont& desc);
void DeleteFont(Font* font);

// Calls visit(name, charSet, user) once for each installed font family with
// its CP932 name (at most 31 bytes) and character set: 128 for faces that
// cover Japanese, 2 for symbol faces, 0 for the rest. Stops when visit
// returns false.
void EnumerateFontFaces(bool (*visit)(const char* name, uint8_t charSet, void* user), void* user);

// A context on the surface's memory; null for a surface it cannot draw on.
// Closing it tells the surface its pixels changed.
DeviceContext* OpenDeviceContext(Surface* surface);
void CloseDeviceContext(DeviceContext* dc);

// Returns the font selected before (null: the context's own default font).
Font* SelectFont(DeviceContext* dc, Font* font);

constexpr int kTransparent = 1;
constexpr int kOpaque = 2;
void SetTextColor(DeviceContext* dc, uint32_t color);
void SetBkColor(DeviceContext* dc, uint32_t color);
void SetBkMode(DeviceContext* dc, int mode);

// One line of text; (x, y) is the top-left of the first character cell. In
// opaque mode the cells are filled with the background colour first.
void TextOut(DeviceContext* dc, int x, int y, const char* text, int length);
// The advance width and the cell height of a string.
void TextExtent(DeviceContext* dc, const char* text, int length, int* cx, int* cy);

// Text broken into lines between words to fit the box, clipped to it; align
// 0 left, 1 centred, 2 right. Draws only when draw is set; returns the
// height of the laid-out text either way.
int DrawTextBox(DeviceContext* dc, int left, int top, int right, int bottom, const char* text,
                int align, bool draw);

// Pens are solid; a width below 1 is 1. Brushes: hollow, solid, or the
// diagonal cross hatch whose gaps take the background colour in opaque mode
// and are left alone in transparent mode.
enum class BrushStyle { kHollow, kSolid, kDiagonalCross };
struct Pen {
    uint32_t color;
    int width;
};
struct Brush {
    BrushStyle style;
    uint32_t color;
};

// A one-pixel line leaves out its end point; wider pens have round caps.
void Line(DeviceContext* dc, int x1, int y1, int x2, int y2, const Pen& pen);
// Right and bottom exclusive; a one-pixel outline runs along the edge pixels,
// a wider one is centred on them.
void Rectangle(DeviceContext* dc, int left, int top, int right, int bottom, const Pen& pen,
               const Brush& brush);
// Filled even-odd, then outlined.
void Polygon(DeviceContext* dc, const DcPoint* points, int count, const Pen& pen,
             const Brush& brush);
// Start point, then two control points and an end point per segment.
void PolyBezier(DeviceContext* dc, const DcPoint* points, int count, const Pen& pen);
void SetPixel(DeviceContext* dc, int x, int y, uint32_t color);
// The COLORREF of a pixel; 0xFFFFFF outside the surface.
uint32_t GetPixel(DeviceContext* dc, int x, int y);
// Flips every colour bit inside the rectangle.
void InvertRect(DeviceContext* dc, int left, int top, int right, int bottom);

}  // namespace platform
