/*
 * Describes fonts, opens a text pass on a drawing surface and prints through it. The setters fill
 * the one shared fontDesc, then OpenTextPass creates the font from it and keeps the context, font
 * and target in textPass. One pass is open at a time: opening another closes the current one, and
 * printing with none open does nothing. Colours reach just the pass that is open, so SetTextColors
 * belongs after the font setter. EnumerateFonts fills fontList, from which named fonts take their
 * character set.
 */
#include "text/fonts.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "draw/draw.h"
#include "platform/cp932.h"
#include "text/text_internal.h"
#include "text/text_renderer.h"

FontListEntry fontList[kFontListSize];
int fontCount = 0;
int32_t currentFontHeight = 0;
uint32_t currentTextColor = 0;
uint32_t currentBackColor = 0;
TextPass textPass = {nullptr, nullptr, nullptr, kBackBufferTarget};

namespace {

// The description lives for the whole run; EnumerateFonts zero-fills it.
platform::LogFont fontRecord;

constexpr char kFaceMincho[] = "\x95\x57\x8f\x80\x96\xbe\x92\xa9";                  // 標準明朝
constexpr char kFaceGothic[] = "\x95\x57\x8f\x80\x83\x53\x83\x56\x83\x62\x83\x4e";  // 標準ゴシック
constexpr uint8_t kShiftJisCharSet = 128;
constexpr uint8_t kSymbolCharSet = 2;
constexpr int kFaceNameBytes = 31;
constexpr int kDebugBuffer = 260;

// The longest prefix of at most `limit` bytes that ends on a character boundary.
std::size_t CutAtCharacter(const char* text, std::size_t length, std::size_t limit) {
    std::size_t pos = 0;
    while (pos < length) {
        std::size_t size = platform::IsLeadByte(static_cast<unsigned char>(text[pos])) ? 2 : 1;
        // With a limit of 31, thirty single bytes followed by a two-byte character are cut at 30.
        // A lead byte at the end without its trail byte is dropped as well.
        if (pos + size > limit || pos + size > length) break;
        pos += size;
    }
    return pos;
}

// Any other face number leaves faceName alone, so the face set last stays in use.
void PresetFace(int face) {
    if (face == 0) std::strcpy(fontDesc->faceName, kFaceMincho);
    if (face == 1) std::strcpy(fontDesc->faceName, kFaceGothic);
}

void NamedFace(const char* name) {
    std::size_t length = CutAtCharacter(name, std::strlen(name), kFaceNameBytes);
    std::memcpy(fontDesc->faceName, name, length);
    fontDesc->faceName[length] = '\0';
}

void LookUpCharSet() {
    // Shift JIS stands unless a filled entry has exactly this face name; the first match wins.
    // Entries of kind -1 are empty slots.
    fontDesc->charSet = kShiftJisCharSet;
    for (const FontListEntry& entry : fontList) {
        if (std::strcmp(entry.faceName, fontDesc->faceName) == 0 && entry.kind != -1) {
            fontDesc->charSet = entry.charSet;
            return;
        }
    }
}

void FillDescription(int height, int angle, int weight, int italic, int underline) {
    fontDesc->height = height;
    currentFontHeight = height;
    // 0 gives normal weight (400) and 1 gives bold (700); other values pass 0.
    fontDesc->weight = weight == 0 ? 400 : weight == 1 ? 700 : 0;
    // The escapement is in tenths of a degree, so 45 becomes 450. The product is formed in 64 bits
    // and clamped, as a large angle would overflow an int.
    fontDesc->escapement =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{angle} * 10, INT32_MIN, INT32_MAX));
    fontDesc->width = 0;
    fontDesc->italic = static_cast<uint8_t>(italic);
    fontDesc->underline = static_cast<uint8_t>(underline);
    fontDesc->charSet = kShiftJisCharSet;
}

void FillBufferDescription(int size) {
    // The height is twice the size, 24 for 12, widened and clamped for the same reason as the
    // angle.
    int height = static_cast<int>(std::clamp<int64_t>(int64_t{size} * 2, INT32_MIN, INT32_MAX));
    FillDescription(height, 0, 0, 0, 0);
}

bool CollectFace(const char* name, uint8_t charSet, void*) {
    // A full list refuses the face before fontCount moves, so nothing is written past the array.
    if (fontCount >= kFontListSize) return false;
    FontListEntry& entry = fontList[fontCount++];
    // strncpy adds no terminator when the name has 31 bytes or more, so the last byte is set by
    // hand.
    std::strncpy(entry.faceName, name, kFaceNameBytes);
    entry.faceName[kFaceNameBytes] = '\0';
    entry.kind = charSet == kShiftJisCharSet ? 1 : charSet == kSymbolCharSet ? 3 : 2;
    entry.charSet = charSet;
    return true;
}

// This replaces and then closes any pass the caller had open, and it overwrites fontDesc and the
// current colours. A caller in the middle of its own text must set its font again.
void DebugStyle(int x, int y, const char* text) {
    SetFont(1, 12, 0, 0, 0, 0);
    SetTextColors(0xFFFFFF, 0x800000, 0);
    PrintText(x, y, text);
    EndFont();
}

}  // namespace

platform::LogFont* fontDesc = &fontRecord;

namespace {

platform::Surface* TargetSurface(int target) {
    return target == kBackBufferTarget ? voDraw::backSurface : voDraw::ObjectSurface(target);
}

}  // namespace

bool OpenTextPass(int target) {
    // Closing first frees the old font and context before textPass is overwritten. If no context
    // can be opened, no pass is left open and later prints are skipped.
    CloseTextPass();
    platform::DeviceContext* dc = platform::OpenDeviceContext(TargetSurface(target));
    if (!dc) return false;
    textPass.dc = dc;
    textPass.font = platform::CreateFont(*fontDesc);
    // The font selected before is kept, so that CloseTextPass can put it back.
    textPass.previous = platform::SelectFont(dc, textPass.font);
    textPass.target = target;
    return true;
}

void CloseTextPass() {
    if (!textPass.dc) return;
    // The order is fixed: the old font is selected back so that ours is no longer in use, then
    // ours is deleted, and the context is closed last because the selection needs it.
    platform::SelectFont(textPass.dc, textPass.previous);
    platform::DeleteFont(textPass.font);
    platform::CloseDeviceContext(textPass.dc);
    textPass = {nullptr, nullptr, nullptr, kBackBufferTarget};
}

void EnumerateFonts() {
    std::memset(fontDesc, 0, sizeof *fontDesc);
    // Kind -1 marks each slot as empty for LookUpCharSet. fontCount returns to 0 before the
    // enumeration because CollectFace appends at that index.
    for (FontListEntry& entry : fontList) entry = {"", -1, 0};
    voDraw::GetBackDC();
    fontCount = 0;
    platform::EnumerateFontFaces(CollectFace, nullptr);
    voDraw::ReleaseBackDC();
    showTextAtOnce = 1;
}

// Closes the pass and zeroes the description; fontList and fontCount keep their contents.
void FreeFontList() {
    CloseTextPass();
    std::memset(fontDesc, 0, sizeof *fontDesc);
}

void SetFont(int face, int height, int angle, int weight, int italic, int underline) {
    PresetFace(face);
    FillDescription(height, angle, weight, italic, underline);
    OpenTextPass(kBackBufferTarget);
}

void SetFontByName(const char* name, int height, int angle, int weight, int italic, int underline) {
    NamedFace(name ? name : "");
    FillDescription(height, angle, weight, italic, underline);
    // Must follow FillDescription, which resets charSet, and precede OpenTextPass, which creates
    // the font from it.
    LookUpCharSet();
    OpenTextPass(kBackBufferTarget);
}

void EndFont() {
    CloseTextPass();
}

void SetBufferFont(int face, int size) {
    PresetFace(face);
    FillBufferDescription(size);
    OpenTextPass(voDraw::fontBufferObject);
}

void SetBufferFontByName(const char* name, int size) {
    NamedFace(name ? name : "");
    FillBufferDescription(size);
    LookUpCharSet();
    OpenTextPass(voDraw::fontBufferObject);
}

void EndBufferFont() {
    CloseTextPass();
}

void SetTextColors(uint32_t textColor, uint32_t backColor, int transparent) {
    currentTextColor = textColor;
    currentBackColor = backColor;
    // The colours are remembered even without a pass, but OpenTextPass does not apply them to a
    // new one.
    if (!textPass.dc) return;
    platform::SetTextColor(textPass.dc, textColor);
    platform::SetBkColor(textPass.dc, backColor);
    platform::SetBkMode(textPass.dc, transparent ? platform::kTransparent : platform::kOpaque);
}

void PrintText(int x, int y, const char* text) {
    if (!textPass.dc || !text) return;
    platform::TextOut(textPass.dc, x, y, text, static_cast<int>(std::strlen(text)));
}

void PrintTextBox(int left, int top, int right, int bottom, const char* text, int align) {
    if (!textPass.dc || !text || align < 0 || align > 2) return;
    platform::DrawTextBox(textPass.dc, left, top, right, bottom, text, align, true);
}

int MeasureTextBox(int left, int top, int right, int bottom, const char* text) {
    if (!textPass.dc || !text) return 0;
    // Goes through the same call as PrintTextBox, with false where that passes true, and returns
    // its result.
    return platform::DrawTextBox(textPass.dc, left, top, right, bottom, text, 0, false);
}

void DebugPrint(int x, int y, const char* format, ...) {
    char text[kDebugBuffer];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length < 0) return;
    // A longer text is cut, never in the middle of a two-byte character.
    std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(length), sizeof text - 1);
    // vsnprintf reports the full length, so a text of 300 bytes is first taken as the 259 stored,
    // and then shortened by one more if that splits a character.
    text[CutAtCharacter(text, kept, sizeof text - 1)] = '\0';
    DebugStyle(x, y, text);
}

void DebugText(int x, int y, const char* text) {
    if (text) DebugStyle(x, y, text);
}
