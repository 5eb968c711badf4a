#include "platform/surface.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {

namespace {

constexpr int kMaxSide = 65535;

uint64_t lastVersion = 0;

void Touch(Surface* s) {
    s->runsValid = false;
    s->keyedSinceWrite = 0;
    s->version = ++lastVersion;
}

void MarkAll(Surface* s) {
    std::fill(s->writeMarks.begin(), s->writeMarks.end(), 1);
}

// A pixel write: the whole surface's tiles are marked, as its rectangle is
// not known.
void TouchPixels(Surface* s) {
    Touch(s);
    MarkAll(s);
}

// Pixel value ignoring the unused byte of 32-bit formats.
uint32_t ColourBits(const Surface* s) {
    return s->maskR | s->maskG | s->maskB;
}

// One colour field of a BMP's pixels, decoded to 8 bits. A narrower field
// is widened by repeating its high bits in the low ones, so its full scale
// is 255 (a 5-bit 31 is 255, not 248) and white or magenta keys match; a
// wider one keeps its top 8 bits.
struct Channel {
    uint32_t mask;
    int shift;
    int bits;              // from the field's lowest to its highest bit
    uint8_t widened[256];  // fields of 8 bits or fewer, by value
};

Channel MakeChannel(uint32_t mask) {
    Channel c{mask, 0, 0, {}};
    if (mask == 0) return c;
    c.shift = __builtin_ctz(mask);
    c.bits = 32 - __builtin_clz(mask >> c.shift);
    if (c.bits > 8) return c;
    for (uint32_t v = 0; v < (1u << c.bits); ++v) {
        uint32_t wide = v << (8 - c.bits);
        for (int filled = c.bits; filled < 8; filled *= 2) wide |= wide >> filled;
        c.widened[v] = static_cast<uint8_t>(wide);
    }
    return c;
}

uint8_t Decode(uint32_t p, const Channel& c) {
    const uint32_t v = (p & c.mask) >> c.shift;
    return c.bits > 8 ? static_cast<uint8_t>(v >> (c.bits - 8)) : c.widened[v];
}

// One row of a decoded BMP into the display format: palette indices, or
// pixels of `Bytes` bytes taken apart by their channel masks. The masks are
// copied to locals: the stores below could otherwise alias them.
template <int Bytes, typename Out>
void ConvertRow(const uint8_t* s, Out* d, int width, const Channel channels[3],
                const uint32_t palette[256]) {
    const Channel red = channels[0];
    const Channel green = channels[1];
    const Channel blue = channels[2];
    for (int x = 0; x < width; ++x) {
        uint32_t value;
        if constexpr (Bytes == 1) {
            // The palette was already mapped to the display format by LoadBmp, and a byte index
            // cannot leave its 256 entries.
            value = palette[s[x]];
        } else {
            uint32_t p = 0;
            if constexpr (Bytes == 3) {
                p = s[x * 3] | (uint32_t{s[x * 3 + 1]} << 8) | (uint32_t{s[x * 3 + 2]} << 16);
            } else {
                std::memcpy(&p, s + static_cast<size_t>(x) * Bytes, Bytes);  // little-endian
            }
            const uint32_t r = Decode(p, red);
            const uint32_t g = Decode(p, green);
            const uint32_t b = Decode(p, blue);
            if constexpr (sizeof(Out) == 4) {
                // This layout and the 16-bit one below are fixed, so they have to agree with the
                // masks in DisplayFormat.
                value = (r << 16) | (g << 8) | b;
            } else {
                // Red 255, green 128, blue 0 becomes 31 << 11 | 32 << 5 = 0xFC00.
                value = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
            }
        }
        d[x] = static_cast<Out>(value);
    }
}

// The usual 24-bit file: bytes blue, green, red.
template <typename Out>
void ConvertBgrRow(const uint8_t* s, Out* d, int width) {
    for (int x = 0; x < width; ++x) {
        const uint32_t b = s[x * 3];
        const uint32_t g = s[x * 3 + 1];
        const uint32_t r = s[x * 3 + 2];
        if constexpr (sizeof(Out) == 4) {
            d[x] = (r << 16) | (g << 8) | b;
        } else {
            // Gives the same pixel as ConvertRow: masking first and shifting once replaces the
            // separate shifts down and up.
            d[x] = static_cast<Out>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
        }
    }
}

// Picks the row converter by the decoded image's pixel size. Out must match the depth of the
// surface, which must be at least as large as the image; LoadBmp creates it with the image's
// sides.
template <typename Out>
void ConvertRows(const SDL_Surface* image, Surface* out, const Channel channels[3],
                 const uint32_t palette[256]) {
    const SDL_PixelFormat* f = image->format;
    const int bytes = f->BytesPerPixel;
    // On a little-endian machine these masks mean that blue comes first in memory, the order
    // ConvertBgrRow reads.
    const bool bgr =
        bytes == 3 && f->Rmask == 0xFF0000 && f->Gmask == 0x00FF00 && f->Bmask == 0x0000FF;
    for (int y = 0; y < image->h; ++y) {
        const auto* s =
            static_cast<const uint8_t*>(image->pixels) + static_cast<size_t>(y) * image->pitch;
        auto* d = reinterpret_cast<Out*>(out->pixels + static_cast<size_t>(y) * out->pitch);
        if (bgr) {
            ConvertBgrRow(s, d, image->w);
            continue;
        }
        switch (bytes) {
            case 1:
                ConvertRow<1>(s, d, image->w, channels, palette);
                break;
            case 2:
                ConvertRow<2>(s, d, image->w, channels, palette);
                break;
            case 3:
                ConvertRow<3>(s, d, image->w, channels, palette);
                break;
            default:
                ConvertRow<4>(s, d, image->w, channels, palette);
                break;
        }
    }
}

}  // namespace

namespace {
bool fullColourDesktop = false;
}  // namespace

int DisplayDepth() {
    if (fullColourDesktop) return 32;
    const char* depth = std::getenv("VO_DISPLAY_DEPTH");
    return (depth != nullptr && std::strcmp(depth, "32") == 0) ? 32 : 16;
}

void UseFullColourDesktop() {
    fullColourDesktop = true;
}

PixelFormat DisplayFormat() {
    if (DisplayDepth() == 32) return {32, 0xFF0000, 0x00FF00, 0x0000FF};
    return {16, 0xF800, 0x07E0, 0x001F};
}

namespace {

// Zero-filled, or with only the bytes no row reaches cleared (the padding of
// each row and the tail), for a caller that writes every row at once.
Surface* AllocateSurface(int width, int height, const PixelFormat& format, bool zeroed) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    if (format.bitsPerPixel != 16 && format.bitsPerPixel != 32) return nullptr;
    const int bytes = format.bitsPerPixel / 8;
    // Rows start on 4-byte boundaries, as display drivers lay them out.
    const int pitch = (width * bytes + 3) & ~3;
    // Cache-line aligned rows copy faster.
    const size_t used = static_cast<size_t>(pitch) * height;
    const size_t bytesTotal = (used + 63) & ~size_t{63};
    auto* memory = static_cast<uint8_t*>(std::aligned_alloc(64, bytesTotal));
    if (memory == nullptr) return nullptr;
    if (zeroed) {
        std::memset(memory, 0, bytesTotal);
    } else {
        const size_t rowBytes = static_cast<size_t>(width) * bytes;
        if (rowBytes < static_cast<size_t>(pitch)) {
            for (int y = 0; y < height; ++y) {
                std::memset(memory + static_cast<size_t>(y) * pitch + rowBytes, 0,
                            pitch - rowBytes);
            }
        }
        std::memset(memory + used, 0, bytesTotal - used);
    }
    auto* s = new (std::nothrow) Surface{};
    if (s == nullptr) {
        std::free(memory);
        return nullptr;
    }
    s->pixels = memory;
    s->width = width;
    s->height = height;
    s->pitch = pitch;
    s->bitsPerPixel = format.bitsPerPixel;
    s->maskR = format.maskR;
    s->maskG = format.maskG;
    s->maskB = format.maskB;
    s->version = ++lastVersion;
    return s;
}

}  // namespace

Surface* CreateSurfaceFormat(int width, int height, const PixelFormat& format) {
    return AllocateSurface(width, height, format, true);
}

Surface* CreateSurface(int width, int height) {
    return CreateSurfaceFormat(width, height, DisplayFormat());
}

// The pixels came from aligned_alloc and the surface from new, hence the two ways of freeing. A
// nullptr is accepted, which LoadBmp relies on when it fails.
void ReleaseSurface(Surface* surface) {
    if (surface == nullptr) return;
    std::free(surface->pixels);
    delete surface;
}

uint8_t* Lock(Surface* surface) {
    ++surface->lockCount;
    TouchPixels(surface);
    return surface->pixels;
}

void Unlock(Surface* surface) {
    if (surface->lockCount > 0) --surface->lockCount;
    TouchPixels(surface);
}

void MarkWritten(Surface* surface) {
    TouchPixels(surface);
}

void MarkWrittenArea(Surface* surface, const SurfaceRect& area) {
    Touch(surface);
    if (surface->writeMarks.empty()) return;
    const int left = std::max(area.left, 0);
    const int top = std::max(area.top, 0);
    const int right = std::min(area.right, surface->width);
    const int bottom = std::min(area.bottom, surface->height);
    if (right <= left || bottom <= top) return;
    for (int row = top / kWriteTileHeight; row <= (bottom - 1) / kWriteTileHeight; ++row) {
        uint8_t* marks =
            surface->writeMarks.data() + static_cast<size_t>(row) * surface->tileColumns;
        std::fill(marks + left / kWriteTileWidth, marks + (right - 1) / kWriteTileWidth + 1, 1);
    }
}

void MarkWrittenRecorded(Surface* surface) {
    Touch(surface);
}

void KeepWriteMarks(Surface* surface, bool keep) {
    if (!keep) {
        surface->writeMarks.clear();
        surface->tileColumns = 0;
        return;
    }
    surface->tileColumns = (surface->width + kWriteTileWidth - 1) / kWriteTileWidth;
    const int rows = (surface->height + kWriteTileHeight - 1) / kWriteTileHeight;
    surface->writeMarks.assign(static_cast<size_t>(surface->tileColumns) * rows, 1);
}

bool KeepsWriteMarks(const Surface* surface) {
    return !surface->writeMarks.empty();
}

void ClearWriteMarks(Surface* surface) {
    std::fill(surface->writeMarks.begin(), surface->writeMarks.end(), 0);
}

// Both ends lose the unused bits, as pixels do before they are compared. The range applies to the
// pixel value as a whole, not to its channels.
void SetColorKey(Surface* surface, uint32_t low, uint32_t high) {
    const uint32_t colour = ColourBits(surface);
    surface->hasKey = true;
    surface->keyLow = low & colour;
    // Keeps high from falling below low, which would make the span wrap and match nearly
    // everything. A reversed pair such as 0x20 and 0x10 keys 0x20 alone.
    surface->keyHigh = std::max(low & colour, high & colour);
    // The runs were cut according to the old key.
    Touch(surface);
}

void ClearColorKey(Surface* surface) {
    surface->hasKey = false;
    Touch(surface);
}

// Changes the flag alone. While it is set, Blit, StretchBlit and Fill return false; the pixels
// stay as they were.
void SetLost(Surface* surface, bool lost) {
    surface->lost = lost;
}

bool IsLost(const Surface* surface) {
    return surface->lost;
}

void Restore(Surface* surface) {
    surface->lost = false;
    std::memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * surface->height);
    TouchPixels(surface);
}

// Coordinates are not checked. A 32-bit pixel comes back with its unused byte, so comparisons with
// a key need the colour mask first.
uint32_t ReadPixel(const Surface* s, int x, int y) {
    const uint8_t* row = s->pixels + static_cast<size_t>(y) * s->pitch;
    if (s->bitsPerPixel == 16) return reinterpret_cast<const uint16_t*>(row)[x];
    return reinterpret_cast<const uint32_t*>(row)[x];
}

void WritePixel(Surface* s, int x, int y, uint32_t value) {
    uint8_t* row = s->pixels + static_cast<size_t>(y) * s->pitch;
    if (s->bitsPerPixel == 16) {
        reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(value);
    } else {
        reinterpret_cast<uint32_t*>(row)[x] = value;
    }
    MarkWrittenArea(s, {x, y, x + 1, y + 1});
}

// Fits 8-bit channels into the fields given by the masks, limiting values to 0 to 255 first. The
// bits of each mask must be adjacent, as the shift and width are taken from the mask.
uint32_t MapRgb(const PixelFormat& f, int r, int g, int b) {
    auto field = [](uint32_t mask, int value) -> uint32_t {
        // __builtin_ctz is undefined for 0, so a missing channel contributes nothing.
        if (mask == 0) return 0;
        const int shift = __builtin_ctz(mask);
        const int bits = __builtin_popcount(mask);
        const uint32_t v = static_cast<uint32_t>(std::clamp(value, 0, 255));
        // Green 128 in the mask 0x07E0 has 6 bits at shift 5: 128 >> 2 is 32, and 32 << 5 is
        // 0x0400.
        return (bits >= 8 ? v << (bits - 8) : v >> (8 - bits)) << shift;
    };
    return field(f.maskR, r) | field(f.maskG, g) | field(f.maskB, b);
}

namespace {

// Takes the last byte first, so the result does not depend on the machine's byte order or the
// pointer's alignment.
uint32_t Little(const uint8_t* p, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

// The most pixels a run-length picture may have: its end-of-line and delta
// codes skip whole rows in two or four bytes, so its bytes alone do not
// bound it.
constexpr uint64_t kMaxRunLengthPixels = uint64_t{1} << 25;

// Whether a run-length stream reaches every pixel of a width × height
// picture, counted row by row from the first one it codes: runs and literal
// pixels advance along the row (a run may pass its end, as encoders that
// code the row padding do), end-of-line and delta codes skip ahead (what they
// pass stays at index 0), and the end of the picture closes the row it is
// in. Stops there, at the end of the data, or once the picture is reached.
bool RunLengthCovers(const uint8_t* code, std::size_t size, uint64_t width, uint64_t height,
                     bool fourBit) {
    constexpr uint8_t kEndOfLine = 0, kEndOfPicture = 1, kDelta = 2;
    const uint64_t pixels = width * height;
    uint64_t x = 0, y = 0, reached = 0;
    std::size_t at = 0;
    while (reached < pixels && size - at >= 2) {
        const uint8_t count = code[at];
        const uint8_t value = code[at + 1];
        at += 2;
        if (count > 0) {
            x += count;
        } else if (value == kEndOfLine) {
            ++y;
            x = 0;
        } else if (value == kEndOfPicture) {
            reached = std::max(reached, (y + 1) * width);
            break;
        } else if (value == kDelta) {
            if (size - at < 2) break;
            x += code[at];
            y += code[at + 1];
            at += 2;
        } else {
            // Literal pixels, their bytes padded to a 16-bit boundary.
            const std::size_t bytes = fourBit ? (value + 1) / 2 : value;
            if (size - at < bytes) break;
            at += std::min(bytes + (bytes & 1), size - at);
            x += value;
        }
        reached = std::max(reached, y * width + x);
    }
    return reached >= pixels;
}

// Whether the header's picture can come from a file of this size, checked
// before the decoder allocates it: rows stored plainly must be in the file,
// and a run-length stream must reach the whole picture, which stays within
// kMaxRunLengthPixels. Sides above the surface limit are refused too.
bool BmpFitsFile(const uint8_t* data, std::size_t size) {
    constexpr uint32_t kRle8 = 1, kRle4 = 2;
    if (size < 26) return false;
    const uint32_t headerSize = Little(data + 14, 4);
    int64_t width, height;
    uint32_t bits, compression = 0;
    if (headerSize == 12) {
        width = Little(data + 18, 2);
        height = Little(data + 20, 2);
        bits = Little(data + 24, 2);
    } else if (headerSize >= 40 && size >= 14 + 40) {
        width = static_cast<int32_t>(Little(data + 18, 4));
        height = static_cast<int32_t>(Little(data + 22, 4));
        bits = Little(data + 28, 2);
        compression = Little(data + 30, 4);
    } else {
        return false;
    }
    if (height < 0) height = -height;
    if (width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
    if (compression == kRle8 || compression == kRle4) {
        const uint32_t pixelOffset = Little(data + 10, 4);
        if (static_cast<uint64_t>(width * height) > kMaxRunLengthPixels || pixelOffset >= size) {
            return false;
        }
        return RunLengthCovers(data + pixelOffset, size - pixelOffset, width, height,
                               compression == kRle4);
    }
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    return rowBytes * static_cast<uint64_t>(height) <= size;
}

// The game's own pictures are uncompressed 24-bit files: their rows go
// straight from the file into a display-format surface, with none of SDL's
// zero-filled intermediate picture. Null for anything else, which SDL reads.
template <typename Out>
Surface* DecodePlainBmp24(const uint8_t* data, std::size_t size) {
    constexpr std::size_t kFileHeader = 14;
    constexpr uint32_t kInfoHeader = 40;
    if (size < kFileHeader + kInfoHeader || data[0] != 'B' || data[1] != 'M') return nullptr;
    const uint32_t headerSize = Little(data + 14, 4);
    // Later headers may carry masks that SDL would heed.
    if (headerSize != kInfoHeader) return nullptr;
    if (Little(data + 28, 2) != 24 || Little(data + 30, 4) != 0) return nullptr;
    const auto width = static_cast<int32_t>(Little(data + 18, 4));
    const int64_t height = static_cast<int32_t>(Little(data + 22, 4));
    const int64_t rows = height < 0 ? -height : height;
    if (width <= 0 || rows == 0 || width > kMaxSide || rows > kMaxSide) return nullptr;
    const uint64_t offset = Little(data + 10, 4);
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * 3 + 3) & ~uint64_t{3};
    if (offset < kFileHeader + headerSize || offset > size) return nullptr;
    if (rowBytes * static_cast<uint64_t>(rows) > size - offset) return nullptr;
    Surface* out = AllocateSurface(width, static_cast<int>(rows), DisplayFormat(), false);
    if (out == nullptr) return nullptr;
    for (int64_t y = 0; y < rows; ++y) {
        // Bottom-up unless the height is negative.
        const int64_t stored = height > 0 ? rows - 1 - y : y;
        ConvertBgrRow(data + offset + static_cast<uint64_t>(stored) * rowBytes,
                      reinterpret_cast<Out*>(out->pixels + static_cast<size_t>(y) * out->pitch),
                      width);
    }
    return out;
}

}  // namespace

Surface* LoadBmp(const void* data, std::size_t size) {
    if (data == nullptr || size == 0 || size > 0x7FFFFFFF) return nullptr;
    const auto* file = static_cast<const uint8_t*>(data);
    Surface* plain = DisplayDepth() == 32 ? DecodePlainBmp24<uint32_t>(file, size)
                                          : DecodePlainBmp24<uint16_t>(file, size);
    if (plain != nullptr) return plain;
    if (!BmpFitsFile(static_cast<const uint8_t*>(data), size)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw == nullptr) return nullptr;
    SDL_Surface* image = SDL_LoadBMP_RW(rw, 1);
    if (image == nullptr) return nullptr;
    Surface* out = CreateSurface(image->w, image->h);
    const SDL_PixelFormat* f = image->format;
    const int bytes = f->BytesPerPixel;
    if (out == nullptr || SDL_LockSurface(image) != 0) {
        ReleaseSurface(out);
        SDL_FreeSurface(image);
        return nullptr;
    }
    const PixelFormat display = DisplayFormat();
    uint32_t palette[256] = {};
    if (bytes == 1 && f->palette != nullptr) {
        const int colours = std::min(f->palette->ncolors, 256);
        for (int i = 0; i < colours; ++i) {
            const SDL_Color& c = f->palette->colors[i];
            palette[i] = MapRgb(display, c.r, c.g, c.b);
        }
    }
    const Channel channels[3] = {MakeChannel(f->Rmask), MakeChannel(f->Gmask),
                                 MakeChannel(f->Bmask)};
    if (display.bitsPerPixel == 32) {
        ConvertRows<uint32_t>(image, out, channels, palette);
    } else {
        ConvertRows<uint16_t>(image, out, channels, palette);
    }
    SDL_UnlockSurface(image);
    SDL_FreeSurface(image);
    return out;
}

}  // namespace platform
