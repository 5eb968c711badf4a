// Software surfaces in the display's pixel format: the memory every picture,
// the back buffer and the text live in. Creation, locking, colour keys, pixel
// access, BMP decoding, and a lost flag with restore for the engine's repair
// path; the copies between surfaces are draw/blitters.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Left, top, right, bottom; right and bottom exclusive.
struct SurfaceRect {
    int left;
    int top;
    int right;
    int bottom;
};

// The tiles writes are marked in, for a surface that keeps marks (the back
// buffer: its presentation compares only the tiles that may have changed).
constexpr int kWriteTileWidth = 32;   // pixels; a cache line of 5-6-5 pixels
constexpr int kWriteTileHeight = 16;  // rows

struct PixelFormat {
    int bitsPerPixel;  // 16 or 32
    uint32_t maskR;
    uint32_t maskG;
    uint32_t maskB;
};

// One opaque span of a row, for the colour-keyed copy; its pixels are kept
// packed one span after another, so a copy reads them as one stream.
struct OpaqueRun {
    uint16_t start;
    uint16_t length;
    uint32_t offset;  // first pixel of the span in runPixels
};

struct Surface {
    // Fields the text and primitive drawing read directly; kept stable. Code
    // that writes the memory through `pixels` does so between Lock and Unlock,
    // or calls MarkWritten afterwards, so the keyed-copy cache is rebuilt.
    uint8_t* pixels;
    int width;
    int height;
    int pitch;         // bytes per row
    int bitsPerPixel;  // 16 or 32
    uint32_t maskR;
    uint32_t maskG;
    uint32_t maskB;

    // Source colour key: pixels in [keyLow, keyHigh] are transparent.
    bool hasKey;
    uint32_t keyLow;
    uint32_t keyHigh;

    bool lost;
    int lockCount;

    // Opaque spans per row while a key is set; rebuilt after any write
    // through Lock, Fill or a copy into this surface, at the second keyed
    // copy from it (a picture written between every copy never pays for it).
    bool runsValid;
    int keyedSinceWrite;
    std::vector<uint32_t> rowRunStart;  // height + 1 offsets into runs
    std::vector<OpaqueRun> runs;
    std::vector<uint8_t> runPixels;
    std::vector<uint8_t> rowDense;  // 1: the row is copied with a select loop
    int denseRows;

    // Changes with every write: no two contents of any surfaces ever share
    // a number, so a copy from it is known by its source's version.
    uint64_t version;
    // Only while marks are kept: 1 for each tile that a write without a
    // record of its own (locks, text, shapes, effects) may have changed
    // since ClearWriteMarks, tileColumns to a row of tiles.
    std::vector<uint8_t> writeMarks;
    int tileColumns;
};

// The emulated desktop: 5-6-5 by default, X8R8G8B8 with VO_DISPLAY_DEPTH=32
// or once UseFullColourDesktop has been called (tools that convert pictures).
PixelFormat DisplayFormat();
int DisplayDepth();
void UseFullColourDesktop();

// A zero-filled surface in the display format, or null for a size of 0 or
// less, above 65535, or when memory runs out.
Surface* CreateSurface(int width, int height);
// A zero-filled surface in any 16- or 32-bit format (tests, converters).
Surface* CreateSurfaceFormat(int width, int height, const PixelFormat& format);
void ReleaseSurface(Surface* surface);

// Direct pixel access. Locking marks the contents as changed.
uint8_t* Lock(Surface* surface);
void Unlock(Surface* surface);
// Tells the surface its memory was written by other means (effects); with
// marks kept, every tile is marked.
void MarkWritten(Surface* surface);
// The same for a write that knows its rectangle (clipped or not): only the
// tiles it touches are marked.
void MarkWrittenArea(Surface* surface, const SurfaceRect& area);
// The same for a copy or fill whose caller records it in its own way: no
// tiles are marked.
void MarkWrittenRecorded(Surface* surface);

// Write marks, kept from now on (all tiles marked) or no longer.
void KeepWriteMarks(Surface* surface, bool keep);
bool KeepsWriteMarks(const Surface* surface);
void ClearWriteMarks(Surface* surface);

void SetColorKey(Surface* surface, uint32_t low, uint32_t high);
void ClearColorKey(Surface* surface);

// Loss: tests set it; Restore clears it and the contents (zero-filled).
void SetLost(Surface* surface, bool lost);
bool IsLost(const Surface* surface);
void Restore(Surface* surface);

uint32_t ReadPixel(const Surface* surface, int x, int y);
void WritePixel(Surface* surface, int x, int y, uint32_t value);

// Colour (8-bit channels) to a pixel of the given format, truncating each
// channel to its field, and back.
uint32_t MapRgb(const PixelFormat& format, int r, int g, int b);

// Decodes a BMP file image (any variant SDL reads) into a display-format
// surface; null when the data is not a readable BMP.
Surface* LoadBmp(const void* data, std::size_t size);

}  // namespace platform
