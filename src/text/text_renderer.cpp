/*
 * Lays text out glyph by glyph on an off-screen layer, notes a rectangle for each glyph and copies
 * the layer to the screen at once or bit by bit. DrawTextLayer prints straight into the layer;
 * DrawSmoothText prints at double size into the font buffer, and ReduceTextStrip averages each
 * strip down into the layer. Layer and screen share coordinates, so one rectangle serves as source
 * and target. After a Prepare call, RevealText is called every frame until it returns 1. Layout
 * and reveal share one set of globals, so a new layout replaces the text being revealed.
 */
#include "text/text_renderer.h"

#include <algorithm>
#include <cstring>

#include "draw/blitters.h"
#include "draw/draw.h"
#include "platform/cp932.h"
#include "platform/surface.h"
#include "system/frame_clock.h"
#include "text/fonts.h"
#include "text/text_internal.h"

// Entry 0 encloses the whole text and glyphs start at 1. glyphCount is the next free index, so
// three glyphs make it 4.
GlyphRect glyphRects[kGlyphCapacity + 1];
int32_t glyphCount = 1;
int32_t revealIndex = 0;
float revealTimer = 0;
// While 0, a layout ends without being shown. FinishRender sets it back to 1, so a Prepare call
// holds back just its own text.
int32_t showTextAtOnce = 0;

namespace {

// Marks that may hang past the right edge rather than start a line.
constexpr const char* kHangingChars[] = {
    "\x81\x41",  // 、
    "\x81\x42",  // 。
    "\x81\x43",  // ，
    "\x81\x44",  // ．
    "\x81\x45",  // ・
    "\x81\x63",  // …
    "\x81\x64",  // ‥
    "\x81\x68",  // ”
    "\x81\x66",  // ’
    "\x81\x69",  // （
    "\x81\x76",  // 」
    ",",        ".",
    "\x81\x40",  // ideographic space
    " ",
};

// Black is the text layer's colour key: near-black colours are lifted above it.
constexpr uint32_t kColourFloor = 0x101010;
constexpr uint32_t kFloorLimit = 16;

void ApplyColourFloor(uint32_t* color) {
    // All three channels must be below 16: 0x000005 is lifted to 0x101010, while 0x000020 stays as
    // it is.
    if ((*color & 0xFF) < kFloorLimit && ((*color >> 8) & 0xFF) < kFloorLimit &&
        ((*color >> 16) & 0xFF) < kFloorLimit)
        *color = kColourFloor;
}

bool MayHang(const char* glyph) {
    for (const char* mark : kHangingChars)
        if (std::strcmp(glyph, mark) == 0) return true;
    return false;
}

bool IsTrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// One character of the text at `pos`: its bytes in `glyph` (NUL-ended) and
// its byte length. A lead byte without a valid trail byte is a zero-width
// glyph of its own; the byte after it is read as a character again.
int TakeGlyph(const char* text, int pos, char glyph[3]) {
    glyph[0] = text[pos];
    glyph[1] = '\0';
    glyph[2] = '\0';
    // Reading one byte ahead stays inside the text: after the last character comes the NUL, which
    // is not a valid trail byte.
    if (platform::IsLeadByte(static_cast<unsigned char>(text[pos])) &&
        IsTrailByte(static_cast<unsigned char>(text[pos + 1]))) {
        glyph[1] = text[pos + 1];
        return 2;
    }
    return 1;
}

bool IsLoneLead(const char* glyph) {
    return platform::IsLeadByte(static_cast<unsigned char>(glyph[0])) && glyph[1] == '\0';
}

void Measure(const char* glyph, int* cx, int* cy) {
    *cx = 0;
    *cy = 0;
    // A lone lead byte or a missing pass measures 0 by 0, so the pen does not move.
    if (textPass.dc && !IsLoneLead(glyph))
        platform::TextExtent(textPass.dc, glyph, static_cast<int>(std::strlen(glyph)), cx, cy);
}

void Print(const char* glyph, int x, int y, uint32_t color) {
    if (!textPass.dc || IsLoneLead(glyph)) return;
    platform::SetTextColor(textPass.dc, color);
    PrintText(x, y, glyph);
}

// The glyph with its effects; `shadow` is the shadow's offset without widen
// or heighten (1 at final size, 2 at double size).
void PrintWithEffects(const char* glyph, int x, int y, int flags, int shadow) {
    bool widen = flags & kTextWiden;
    bool heighten = flags & kTextHeighten;
    // The shadow goes first so the glyph covers it. It moves one pixel further for widen or
    // heighten, since the thickened glyph would otherwise hide part of it.
    if (flags & kTextShadow)
        Print(glyph, x + shadow + widen, y + shadow + heighten, currentBackColor);
    Print(glyph, x, y, currentTextColor);
    if (widen) {
        Print(glyph, x + 1, y, currentTextColor);
        if (heighten) Print(glyph, x + 1, y + 1, currentTextColor);
    }
    if (heighten) Print(glyph, x, y + 1, currentTextColor);
}

void Enlarge(GlyphRect* whole, const GlyphRect& part) {
    whole->left = std::min(whole->left, part.left);
    whole->top = std::min(whole->top, part.top);
    whole->right = std::max(whole->right, part.right);
    whole->bottom = std::max(whole->bottom, part.bottom);
}

// Adds an entry while there is room; returns whether it did.
bool AddEntry(const GlyphRect& rect) {
    // Glyphs beyond the capacity are still printed and still enlarge entry 0; they just have no
    // rectangle of their own and appear when the whole text is drawn.
    if (glyphCount > kGlyphCapacity) return false;
    glyphRects[glyphCount++] = rect;
    return true;
}

void OpenTransparentPass(int target) {
    // A transparent background keeps a glyph's cell from painting over its shadow and its
    // neighbours. If no pass opens, Print and Measure do nothing.
    if (OpenTextPass(target)) platform::SetBkMode(textPass.dc, platform::kTransparent);
}

void BeginLayout(int x, int y) {
    ApplyColourFloor(&currentTextColor);
    ApplyColourFloor(&currentBackColor);
    // Starts as an empty rectangle at the text's origin, which Enlarge then grows. Text that
    // prints nothing leaves it empty, and DrawWhole skips it.
    glyphRects[0] = {x, y, x, y};
    glyphCount = 1;
}

void DrawWhole() {
    const GlyphRect& whole = glyphRects[0];
    if (whole.right > whole.left && whole.bottom > whole.top)
        voDraw::Draw(whole.left, whole.top, voDraw::fontObject, whole.left, whole.top, whole.right,
                     whole.bottom);
}

void FinishRender() {
    if (showTextAtOnce) DrawWhole();
    revealIndex = 0;
    revealTimer = 0;
    showTextAtOnce = 1;
}

// Shrinks to half size: each layer pixel comes from the 3 by 3 source pixels around every second
// column and row. Traits supplies the pixel size, the full channel value and the channel access.
template <typename Traits>
void ReduceWith(const PixelPlane& source, const PixelPlane& layer, const PixelPlane& back, int dx,
                int dy, int sx, int sy, int sRight, int sBottom, int w, int h) {
    for (int oy = 0; oy < h; ++oy) {
        for (int ox = 0; ox < w; ++ox) {
            int centreX = sx + 2 * ox;
            int centreY = sy + 2 * oy;
            int sum[3] = {0, 0, 0};
            int n = 0;
            // The neighbourhood is held inside the strip, so corner and edge pixels average fewer
            // samples and nothing outside is read.
            for (int ny = std::max(centreY - 1, sy); ny <= std::min(centreY + 1, sBottom - 1);
                 ++ny) {
                const uint8_t* row = source.pixels + static_cast<std::ptrdiff_t>(ny) * source.pitch;
                for (int nx = std::max(centreX - 1, sx); nx <= std::min(centreX + 1, sRight - 1);
                     ++nx) {
                    int c[3];
                    if (!Traits::Read(row + nx * Traits::kBytes, c)) continue;
                    ++n;
                    for (int i = 0; i < 3; ++i) sum[i] += c[i];
                }
            }
            // With no lit neighbour the layer pixel is left at the 0 it was cleared to, which is
            // transparent.
            if (n == 0) continue;
            std::ptrdiff_t out = static_cast<std::ptrdiff_t>(dx + ox) * Traits::kBytes;
            const uint8_t* under =
                back.pixels + static_cast<std::ptrdiff_t>(dy + oy) * back.pitch + out;
            int c[3];
            Traits::Read(under, c);
            for (int i = 0; i < 3; ++i) {
                // Lit pixels fill up to 8 shares and the background fills the rest; the extra
                // kFull brightens the result by up to an eighth. White on a background of 100 with
                // 4 lit pixels: 1020 + 255 + 400 = 1675, and 1675 >> 3 = 209. Nine lit white
                // pixels give 318, hence the cap at 255.
                sum[i] += Traits::kFull + (n < 8 ? (8 - n) * c[i] : 0);
                sum[i] = std::min(sum[i] >> 3, Traits::kFull);
            }
            Traits::Write(layer.pixels + static_cast<std::ptrdiff_t>(dy + oy) * layer.pitch + out,
                          sum);
        }
    }
}

// Reads a pixel's channels; false when the pixel is 0 (transparent).
struct Pixels16 {
    static constexpr int kBytes = 2;
    // Each channel is handled as five bits, so one full value of 31 serves all three.
    static constexpr int kFull = 31;
    static bool Read(const uint8_t* p, int c[3]) {
        uint16_t v;
        // Copied bytewise, so the pixel address needs no particular alignment.
        std::memcpy(&v, p, sizeof v);
        const voDraw::PixelFormatValues& f = voDraw::pixelFormat;
        c[0] = (v >> f.shift5R) & 31;
        c[1] = (v >> f.shift5G) & 31;
        c[2] = (v >> f.shift5B) & 31;
        return v != 0;
    }
    static void Write(uint8_t* p, const int c[3]) {
        const voDraw::PixelFormatValues& f = voDraw::pixelFormat;
        uint16_t v =
            static_cast<uint16_t>(c[0] << f.shift5R | c[1] << f.shift5G | c[2] << f.shift5B);
        std::memcpy(p, &v, sizeof v);
    }
};

struct Pixels32 {
    static constexpr int kBytes = 4;
    static constexpr int kFull = 255;
    static bool Read(const uint8_t* p, int c[3]) {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        const voDraw::PixelFormatValues& f = voDraw::pixelFormat;
        c[0] = static_cast<int>((v >> f.shiftR) & 255);
        c[1] = static_cast<int>((v >> f.shiftG) & 255);
        c[2] = static_cast<int>((v >> f.shiftB) & 255);
        return v != 0;
    }
    static void Write(uint8_t* p, const int c[3]) {
        const voDraw::PixelFormatValues& f = voDraw::pixelFormat;
        uint32_t v = static_cast<uint32_t>(c[0]) << f.shiftR |
                     static_cast<uint32_t>(c[1]) << f.shiftG |
                     static_cast<uint32_t>(c[2]) << f.shiftB;
        std::memcpy(p, &v, sizeof v);
    }
};

struct Pixels24 {
    static constexpr int kBytes = 3;
    static constexpr int kFull = 255;
    static bool Read(const uint8_t* p, int c[3]) {
        // Bytes are read and written in the same memory order, so the channel shifts are not
        // needed.
        for (int i = 0; i < 3; ++i) c[i] = p[i];
        return p[0] || p[1] || p[2];
    }
    static void Write(uint8_t* p, const int c[3]) {
        for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(c[i]);
    }
};

}  // namespace

namespace voDraw {

void ClearObject(int id) {
    platform::Surface* surface = ObjectSurface(id);
    // Fills with 0, the value the layer treats as transparent.
    if (surface) voDraw::Fill(surface, {0, 0, surface->width, surface->height}, 0);
}

}  // namespace voDraw

void DrawTextLayer(int x, int y, int right, int bottom, const char* text, int textFlags) {
    CloseTextPass();
    voDraw::ClearObject(voDraw::fontObject);
    OpenTransparentPass(voDraw::fontObject);

    int px = x;
    int py = y;
    // The low byte of textFlags is extra line spacing: 4 with a font height of 16 gives lines of
    // 20.
    int lineHeight = (textFlags & 0xFF) + currentFontHeight;
    BeginLayout(x, y);
    int length = text ? static_cast<int>(std::strlen(text)) : 0;
    for (int pos = 0; pos < length;) {
        char glyph[3];
        int size = TakeGlyph(text, pos, glyph);
        bool newline = glyph[0] == '\n';
        int cx = 0;
        int cy = 0;
        if (!newline) {
            Measure(glyph, &cx, &cy);
            // The effects print outside the measured cell, so the cell grows with them and the
            // next glyph keeps clear.
            if (textFlags & kTextShadow) ++cx, ++cy;
            if (textFlags & kTextWiden) ++cx;
            if (textFlags & kTextHeighten) ++cy;
        }
        GlyphRect rect{px, py, px + cx, py + cy};
        bool recorded = AddEntry(rect);
        bool atLineStart = px == x;
        px += cx;
        // Grows with the tallest glyph so far and is kept for the lines that follow.
        lineHeight = std::max(lineHeight, cy);
        int next = pos + size;
        // A glyph wider than the box is kept on its own line, not retried.
        if ((px > right && !atLineStart) || newline) {
            // Takes the entry back: a newline needs none, and a wrapped glyph is recorded again in
            // its new place.
            if (recorded) --glyphCount;
            bool hangs = px > right && MayHang(glyph);
            if (!newline && !hangs) next = pos;
            if (hangs) {
                PrintWithEffects(glyph, px - cx, py, textFlags, 1);
                Enlarge(&glyphRects[0], rect);
            }
            px = x;
            py += lineHeight;
            // Stops before a line that would reach the bottom edge: with bottom 100 and lines of
            // 20 from 0, the last line starts at 60.
            if (py + lineHeight >= bottom) break;
        } else {
            PrintWithEffects(glyph, px - cx, py, textFlags, 1);
            Enlarge(&glyphRects[0], rect);
            if (px > right) {
                px = x;
                py += lineHeight;
                if (py + lineHeight >= bottom) break;
            }
        }
        pos = next;
    }

    CloseTextPass();
    FinishRender();
    // The layer needed a pass of its own, so one on the back buffer is opened again for the caller
    // to go on with.
    OpenTextPass(kBackBufferTarget);
}

void PrepareText(int x, int y, int right, int bottom, const char* text, int textFlags) {
    // Set before the layout, because FinishRender reads it at the end.
    showTextAtOnce = 0;
    DrawTextLayer(x, y, right, bottom, text, textFlags);
}

void DrawSmoothText(int x, int y, int right, int bottom, const char* text, int textFlags) {
    voDraw::ClearObject(voDraw::fontObject);
    CloseTextPass();
    voDraw::ClearObject(voDraw::fontBufferObject);
    OpenTransparentPass(voDraw::fontBufferObject);

    int o = 0;  // strip offset, double-size pixels
    // Left edge of the current strip in layer pixels. Offsets in the strip are double size and are
    // halved before being added to it.
    int x0 = x;
    int py = y;
    int baseHeight = (textFlags & 0xFF) + currentFontHeight;
    int lineHeight = baseHeight;
    BeginLayout(x, y);

    auto flush = [&] {
        CloseTextPass();
        int h = lineHeight;
        // Cuts rows below the box: with py 90, a line height of 40 and bottom 100, h falls from 40
        // to 20, which is 10 layer rows.
        if (py + lineHeight / 2 > bottom) h -= (py + lineHeight / 2 - bottom) * 2;
        Enlarge(&glyphRects[0], {x0, py, x0 + o / 2, py + h / 2});
        ReduceTextStrip(x0, py, 0, 0, o, h);
        // The buffer is emptied after each strip so that the next one starts on blank pixels at
        // offset 0.
        voDraw::ClearObject(voDraw::fontBufferObject);
        OpenTransparentPass(voDraw::fontBufferObject);
    };

    int length = text ? static_cast<int>(std::strlen(text)) : 0;
    for (int pos = 0; pos < length;) {
        char glyph[3];
        int size = TakeGlyph(text, pos, glyph);
        bool newline = glyph[0] == '\n';
        int cx = 0;
        int cy = 0;
        if (!newline) {
            PrintWithEffects(glyph, o, 0, textFlags, 2);
            Measure(glyph, &cx, &cy);
            // Rounded up to even so the measured size halves exactly: 13 becomes 14, or 7 in the
            // layer.
            cx += cx & 1;
            cy += cy & 1;
            if (textFlags & kTextShadow) cx += 2, cy += 2;
            if (textFlags & kTextWiden) ++cx;
            if (textFlags & kTextHeighten) ++cy;
        }
        bool recorded = AddEntry({x0 + o / 2, py, x0 + o / 2 + cx / 2, py + cy / 2});
        bool alone = o == 0;
        o += cx;
        lineHeight = std::max(lineHeight, cy);
        int next = pos + size;
        bool pastRight = x0 + o / 2 >= right;
        // A glyph alone in its strip that would come back to the same place
        // (too wide for the box or for the strip) is kept, not retried.
        bool keep = alone && (x0 == x || !pastRight);
        if (((pastRight || o >= voDraw::screenWidth) && !keep) || newline) {
            if (recorded) --glyphCount;
            bool hangs = pastRight && MayHang(glyph);
            if (!newline && !hangs) {
                // The glyph is already in the buffer, but taking its width back keeps it out of
                // the flushed strip. Clearing the buffer then wipes it, and it is printed again in
                // the next strip.
                o -= cx;
                next = pos;
            }
            flush();
            x0 += o / 2;
            // A strip can also end because the buffer is full. If the glyph still fits in the box,
            // the next strip continues on the same line; otherwise a new line begins.
            if (x0 + cx / 2 >= right || newline) {
                x0 = x;
                py += lineHeight / 2;
            }
            o = 0;
            lineHeight = baseHeight;
            if (py >= bottom) break;
        }
        pos = next;
    }
    // Flushes the last strip. After a newline or a stop at the bottom o is 0 and nothing is left
    // to copy.
    if (o != 0) flush();

    FinishRender();
}

void PrepareSmoothText(int x, int y, int right, int bottom, const char* text, int textFlags) {
    showTextAtOnce = 0;
    DrawSmoothText(x, y, right, bottom, text, textFlags);
}

int RevealText(float delay) {
    // A delay of 0 shows everything at once. After the end revealIndex stays past glyphCount, so
    // later calls keep drawing the whole text and returning 1.
    if (delay == 0 || revealIndex > glyphCount) {
        DrawWhole();
        revealIndex = glyphCount + 1;
        return 1;
    }
    // With three glyphs glyphCount is 4: index 2 draws the first glyph, index 4 all three, and at
    // 5 the next call draws the whole rectangle and reports the end.
    for (int i = 1; i < revealIndex && i < glyphCount; ++i) {
        const GlyphRect& g = glyphRects[i];
        if (g.right > g.left && g.bottom > g.top)
            voDraw::Draw(g.left, g.top, voDraw::fontObject, g.left, g.top, g.right, g.bottom);
    }
    revealTimer += voSystem::frameTime;
    if (revealTimer >= delay) {
        if (revealIndex <= glyphCount) ++revealIndex;
        // Time beyond the delay is dropped, so a slow frame reveals one glyph at most.
        revealTimer = 0;
    }
    return 0;
}

void ReduceStripPixels(int depth, const PixelPlane& source, const PixelPlane& layer,
                       const PixelPlane& back, int dx, int dy, int sx, int sy, int sRight,
                       int sBottom, int w, int h) {
    // Works on bare pixel planes: the caller must have locked the surfaces and clipped the
    // rectangles. Depths other than 16 and 32 are treated as 24-bit.
    if (depth == 16)
        ReduceWith<Pixels16>(source, layer, back, dx, dy, sx, sy, sRight, sBottom, w, h);
    else if (depth == 32)
        ReduceWith<Pixels32>(source, layer, back, dx, dy, sx, sy, sRight, sBottom, w, h);
    else
        ReduceWith<Pixels24>(source, layer, back, dx, dy, sx, sy, sRight, sBottom, w, h);
}

void ReduceTextStrip(int dx, int dy, int sx, int sy, int sRight, int sBottom) {
    platform::Surface* source = voDraw::ObjectSurface(voDraw::fontBufferObject);
    platform::Surface* layer = voDraw::ObjectSurface(voDraw::fontObject);
    platform::Surface* back = voDraw::backSurface;
    if (!source || !layer || !back) return;

    int w = (sRight - sx) / 2;
    int h = (sBottom - sy) / 2;
    const voDraw::Rect& clip = voDraw::clipWindow;
    // The clip window, and the surfaces themselves.
    int clipRight = std::min({clip.right, layer->width, back->width});
    int clipBottom = std::min({clip.bottom, layer->height, back->height});
    int clipLeft = std::max(clip.left, 0);
    int clipTop = std::max(clip.top, 0);
    // Cutting on the right or bottom just shortens the copy. Cutting on the left or top must also
    // move the source, two pixels for each layer pixel: dx 4 with clip left 10 skips 6 columns and
    // moves sx by 12.
    if (dx + w > clipRight) w = clipRight - dx;
    if (dy + h > clipBottom) h = clipBottom - dy;
    if (dx < clipLeft) {
        int d = clipLeft - dx;
        dx = clipLeft;
        w -= d;
        sx += 2 * d;
    }
    if (dy < clipTop) {
        int d = clipTop - dy;
        dy = clipTop;
        h -= d;
        sy += 2 * d;
    }
    if (sx < 0 || sy < 0) return;
    // The source rectangle stays inside the font buffer.
    sRight = std::min(sRight, source->width);
    sBottom = std::min(sBottom, source->height);
    // Rounded up because an odd last column still has a centre: 5 source columns give centres at
    // 0, 2 and 4.
    w = std::min(w, (sRight - sx + 1) / 2);
    h = std::min(h, (sBottom - sy + 1) / 2);
    if (w <= 0 || h <= 0) return;

    uint8_t* sourcePixels = platform::Lock(source);
    // Each lock is tried only when the one before it succeeded, so a non-null pointer marks what
    // has to be unlocked below, in reverse order.
    uint8_t* layerPixels = sourcePixels ? platform::Lock(layer) : nullptr;
    uint8_t* backPixels = layerPixels ? platform::Lock(back) : nullptr;
    if (backPixels) {
        int depth = voDraw::ColorDepth();
        // Matches the choice of pixel type in ReduceStripPixels. Setting w to 0 leaves its loops
        // with nothing to do, while the unlocking still runs.
        int bits = depth == 16 ? 16 : depth == 32 ? 32 : 24;
        // Never address wider pixels than the surfaces hold.
        if (bits > std::min({source->bitsPerPixel, layer->bitsPerPixel, back->bitsPerPixel})) w = 0;
        ReduceStripPixels(depth, {sourcePixels, source->pitch}, {layerPixels, layer->pitch},
                          {backPixels, back->pitch}, dx, dy, sx, sy, sRight, sBottom, w, h);
    }
    if (backPixels) platform::Unlock(back);
    if (layerPixels) platform::Unlock(layer);
    if (sourcePixels) platform::Unlock(source);
}
