// Fonts, simple text and the debug print. A text pass runs from a font
// setter to its end call: the setter builds a font from the shared font
// description and opens a device context on the back buffer (or on the
// font buffer object), the colour setter sets its colours, and text goes out
// through that context. Only one pass is open at a time.
#pragma once

#include <cstdint>

#include "platform/device_context.h"

// One installed face as the font list reports it.
struct FontListEntry {
    char faceName[33];  // up to 31 bytes and the NUL
    int32_t kind;       // -1 empty, 1 Shift-JIS face, 3 symbol face, 2 any other
    uint8_t charSet;
};

constexpr int kFontListSize = 200;
extern FontListEntry fontList[kFontListSize];
extern int fontCount;

// The shared font description; each setter overwrites only its own fields.
extern platform::LogFont* fontDesc;
// Height last written into the description, and the colours last set: the
// text renderer reads them.
extern int32_t currentFontHeight;
extern uint32_t currentTextColor;
extern uint32_t currentBackColor;

// Called by display setup once the surfaces exist; and by shutdown.
void EnumerateFonts();
void FreeFontList();

// face: 0 "標準明朝", 1 "標準ゴシック", other values keep the previous face.
// weight: 0 normal, 1 bold, other values the default. angle in degrees.
void SetFont(int face, int height, int angle, int weight, int italic, int underline);
void SetFontByName(const char* name, int height, int angle, int weight, int italic, int underline);
void EndFont();
// The font buffer's pass, at twice the size for the smooth text renderer.
void SetBufferFont(int face, int size);
void SetBufferFontByName(const char* name, int size);
void EndBufferFont();

void SetTextColors(uint32_t textColor, uint32_t backColor, int transparent);
void PrintText(int x, int y, const char* text);
// align 0 left, 1 centred, 2 right; other values draw nothing.
void PrintTextBox(int left, int top, int right, int bottom, const char* text, int align);
int MeasureTextBox(int left, int top, int right, int bottom, const char* text);

// White on an opaque navy box, 12-pixel "標準ゴシック", in a pass of its own.
void DebugPrint(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void DebugText(int x, int y, const char* text);
