#include "platform/surface.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

constexpr int kMaxSide = 65535;
// A row whose runs average fewer pixels than this is copied with a select loop.
constexpr int kDenseRunLength = 6;

bool RectInside(const SurfaceRect& r, int width, int height) {
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
           r.right <= width && r.bottom <= height;
}

void Touch(Surface* s) {
    s->runsValid = false;
    s->keyedSinceWrite = 0;
}

// Pixel value ignoring the unused byte of 32-bit formats.
uint32_t ColourBits(const Surface* s) {
    return s->maskR | s->maskG | s->maskB;
}

template <typename T>
bool IsKey(T p, uint32_t low, uint32_t span) {
    return static_cast<uint32_t>(p - low) <= span;
}

// Per pixel: keep the destination where the source is in the key range.
void KeyedRowSelect(uint16_t* d, const uint16_t* s, int n, uint32_t low, uint32_t span,
                    uint32_t colour) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i keyLow = _mm_set1_epi16(static_cast<short>(low));
    const __m128i keySpan = _mm_set1_epi16(static_cast<short>(span));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // (p - low) <= span, unsigned: the saturated difference to span is 0.
        const __m128i key =
            _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(sp, keyLow), keySpan), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_or_si128(_mm_and_si128(key, dp), _mm_andnot_si128(key, sp)));
    }
#endif
    for (; i < n; ++i) {
        if (!IsKey<uint32_t>(s[i] & colour, low, span)) d[i] = s[i];
    }
}

void KeyedRowSelect(uint32_t* d, const uint32_t* s, int n, uint32_t low, uint32_t span,
                    uint32_t colour) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i bias = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i keyLow = _mm_set1_epi32(static_cast<int>(low));
    const __m128i biasedSpan = _mm_set1_epi32(static_cast<int>(span ^ 0x80000000u));
    const __m128i mask = _mm_set1_epi32(static_cast<int>(colour));
    for (; i + 4 <= n; i += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // Unsigned (p & colour) - low > span, through a biased signed compare.
        const __m128i diff = _mm_xor_si128(_mm_sub_epi32(_mm_and_si128(sp, mask), keyLow), bias);
        const __m128i opaque = _mm_cmpgt_epi32(diff, biasedSpan);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_or_si128(_mm_and_si128(opaque, sp), _mm_andnot_si128(opaque, dp)));
    }
#endif
    for (; i < n; ++i) {
        if (!IsKey<uint32_t>(s[i] & colour, low, span)) d[i] = s[i];
    }
}

template <typename T>
void BuildRuns(Surface* s) {
    const uint32_t colour = ColourBits(s);
    const uint32_t span = s->keyHigh - s->keyLow;
    s->rowRunStart.assign(s->height + 1, 0);
    s->rowDense.assign(s->height, 0);
    s->runs.clear();
    std::vector<T> packed;
    for (int y = 0; y < s->height; ++y) {
        const T* row = reinterpret_cast<const T*>(s->pixels + static_cast<size_t>(y) * s->pitch);
        s->rowRunStart[y] = static_cast<uint32_t>(s->runs.size());
        int opaque = 0;
        int x = 0;
        while (x < s->width) {
            while (x < s->width && IsKey<uint32_t>(row[x] & colour, s->keyLow, span)) ++x;
            if (x == s->width) break;
            const int start = x;
            while (x < s->width && !IsKey<uint32_t>(row[x] & colour, s->keyLow, span)) ++x;
            // Each span's start and length go into the stream before its pixels.
            if constexpr (sizeof(T) == 2) {
                packed.push_back(static_cast<T>(start));
                packed.push_back(static_cast<T>(x - start));
            } else {
                packed.push_back(static_cast<T>(start | ((x - start) << 16)));
            }
            s->runs.push_back({static_cast<uint16_t>(start), static_cast<uint16_t>(x - start),
                               static_cast<uint32_t>(packed.size())});
            packed.insert(packed.end(), row + start, row + x);
            opaque += x - start;
        }
        const int count = static_cast<int>(s->runs.size() - s->rowRunStart[y]);
        if (count > 0 && opaque < count * kDenseRunLength) s->rowDense[y] = 1;
    }
    s->denseRows = static_cast<int>(std::count(s->rowDense.begin(), s->rowDense.end(), 1));
    s->rowRunStart[s->height] = static_cast<uint32_t>(s->runs.size());
    s->runPixels.resize(packed.size() * sizeof(T));
    if (!packed.empty()) std::memcpy(s->runPixels.data(), packed.data(), s->runPixels.size());
    s->runsValid = true;
}

// memcpy beats a pixel loop even for runs of a few pixels.
template <typename T>
inline void CopyRun(T* __restrict d, const T* __restrict s, int n) {
    std::memcpy(d, s, static_cast<size_t>(n) * sizeof(T));
}

// Whole rows of a picture without dense rows: one stream of span headers
// and pixels, kept out of line so its few values stay in registers across the
// memcpy calls.
template <typename T>
__attribute__((noinline)) void CopyWholeRows(uint8_t* dstRow, size_t dstPitch, int x,
                                             const T* stream, const uint32_t* rowStart, int rows) {
    constexpr int kHeader = sizeof(T) == 2 ? 2 : 1;
    for (int i = 0; i < rows; ++i, dstRow += dstPitch) {
        T* d = reinterpret_cast<T*>(dstRow) + x;
        for (uint32_t n = rowStart[i + 1] - rowStart[i]; n > 0; --n) {
            uint32_t start, length;
            if constexpr (kHeader == 2) {
                start = stream[0];
                length = stream[1];
            } else {
                start = stream[0] & 0xFFFF;
                length = stream[0] >> 16;
            }
            std::memcpy(d + start, stream + kHeader, length * sizeof(T));
            stream += kHeader + length;
        }
    }
}

template <typename T>
void KeyedBlitFast(Surface* dst, int x, int y, Surface* src, const SurfaceRect& r) {
    if (!src->runsValid) BuildRuns<T>(src);
    const uint32_t colour = ColourBits(src);
    const uint32_t low = src->keyLow;
    const uint32_t span = src->keyHigh - low;
    const int w = r.right - r.left;
    const int left = r.left;
    const int right = r.right;
    const bool whole = left == 0 && right == src->width;
    const uint8_t* srcBase = src->pixels;
    const size_t srcPitch = static_cast<size_t>(src->pitch);
    uint8_t* dstRow = dst->pixels + static_cast<size_t>(y) * dst->pitch;
    const size_t dstPitch = static_cast<size_t>(dst->pitch);
    const OpaqueRun* runs = src->runs.data();
    const uint32_t* rowStart = src->rowRunStart.data();
    const uint8_t* dense = src->rowDense.data();
    const T* packed = reinterpret_cast<const T*>(src->runPixels.data());
    if (whole && src->denseRows == 0) {
        if (rowStart[r.bottom] == rowStart[r.top]) return;
        constexpr int kHeader = sizeof(T) == 2 ? 2 : 1;
        CopyWholeRows<T>(dstRow, dstPitch, x, packed + runs[rowStart[r.top]].offset - kHeader,
                         rowStart + r.top, r.bottom - r.top);
        return;
    }
    for (int row = r.top; row < r.bottom; ++row, dstRow += dstPitch) {
        const T* s = reinterpret_cast<const T*>(srcBase + row * srcPitch);
        T* d = reinterpret_cast<T*>(dstRow) + x - left;
        if (dense[row]) {
            KeyedRowSelect(d + left, s + left, w, low, span, colour);
            continue;
        }
        const OpaqueRun* first = runs + rowStart[row];
        const OpaqueRun* last = runs + rowStart[row + 1];
        if (whole) {
            for (const OpaqueRun* run = first; run != last; ++run) {
                CopyRun(d + run->start, packed + run->offset, run->length);
            }
            continue;
        }
        if (left > 0) {
            first = std::partition_point(
                first, last, [&](const OpaqueRun& run) { return run.start + run.length <= left; });
        }
        for (const OpaqueRun* run = first; run != last && run->start < right; ++run) {
            const int from = std::max<int>(run->start, left);
            const int to = std::min<int>(run->start + run->length, right);
            CopyRun(d + from, packed + run->offset + (from - run->start), to - from);
        }
    }
}

template <typename T>
void KeyedBlitSelect(Surface* dst, int x, int y, Surface* src, const SurfaceRect& r) {
    const uint32_t colour = ColourBits(src);
    const uint32_t span = src->keyHigh - src->keyLow;
    const int w = r.right - r.left;
    // Same surface: copy through a row buffer so overlapping rows read the old pixels.
    std::vector<T> temp(dst == src ? w : 0);
    const bool upward = dst == src && y > r.top;
    for (int i = 0; i < r.bottom - r.top; ++i) {
        const int row = upward ? r.bottom - 1 - i : r.top + i;
        const T* s =
            reinterpret_cast<const T*>(src->pixels + static_cast<size_t>(row) * src->pitch) +
            r.left;
        T* d =
            reinterpret_cast<T*>(dst->pixels + static_cast<size_t>(y + row - r.top) * dst->pitch) +
            x;
        if (dst == src) {
            std::memcpy(temp.data(), s, static_cast<size_t>(w) * sizeof(T));
            s = temp.data();
        }
        KeyedRowSelect(d, s, w, src->keyLow, span, colour);
    }
}

void PlainBlit(Surface* dst, int x, int y, Surface* src, const SurfaceRect& r) {
    const int bytes = src->bitsPerPixel / 8;
    const size_t rowBytes = static_cast<size_t>(r.right - r.left) * bytes;
    const int h = r.bottom - r.top;
    const bool upward = dst == src && y > r.top;
    for (int i = 0; i < h; ++i) {
        const int row = upward ? h - 1 - i : i;
        const uint8_t* s = src->pixels + static_cast<size_t>(r.top + row) * src->pitch +
                           static_cast<size_t>(r.left) * bytes;
        uint8_t* d = dst->pixels + static_cast<size_t>(y + row) * dst->pitch +
                     static_cast<size_t>(x) * bytes;
        if (dst == src) {
            std::memmove(d, s, rowBytes);
        } else {
            std::memcpy(d, s, rowBytes);
        }
    }
}

template <typename T>
void FillRows(Surface* dst, const SurfaceRect& r, uint32_t color) {
    const T v = static_cast<T>(color);
    const int w = r.right - r.left;
    const bool bytewise = sizeof(T) == 2 && (v & 0xFF) == (v >> 8);
    for (int row = r.top; row < r.bottom; ++row) {
        T* d = reinterpret_cast<T*>(dst->pixels + static_cast<size_t>(row) * dst->pitch) + r.left;
        if (bytewise) {
            std::memset(d, v & 0xFF, static_cast<size_t>(w) * sizeof(T));
        } else {
            std::fill_n(d, w, v);
        }
    }
}

template <typename T>
void Stretch(Surface* dst, const SurfaceRect& dr, Surface* src, const SurfaceRect& sr, bool keyed) {
    const int dw = dr.right - dr.left;
    const int dh = dr.bottom - dr.top;
    const int sw = sr.right - sr.left;
    const int sh = sr.bottom - sr.top;
    const uint32_t colour = ColourBits(src);
    const uint32_t span = src->keyHigh - src->keyLow;
    std::vector<int> columns(dw);
    for (int i = 0; i < dw; ++i) {
        columns[i] = sr.left + static_cast<int>((static_cast<int64_t>(i) * sw) / dw);
    }
    // A copy onto itself reads from a snapshot of the source rectangle.
    std::vector<uint8_t> snapshot;
    const uint8_t* base = src->pixels;
    size_t pitch = src->pitch;
    if (dst == src) {
        snapshot.assign(src->pixels, src->pixels + static_cast<size_t>(src->height) * src->pitch);
        base = snapshot.data();
    }
    for (int j = 0; j < dh; ++j) {
        const int sy = sr.top + static_cast<int>((static_cast<int64_t>(j) * sh) / dh);
        const T* s = reinterpret_cast<const T*>(base + static_cast<size_t>(sy) * pitch);
        T* d = reinterpret_cast<T*>(dst->pixels + static_cast<size_t>(dr.top + j) * dst->pitch) +
               dr.left;
        for (int i = 0; i < dw; ++i) {
            const T p = s[columns[i]];
            if (keyed && IsKey<uint32_t>(p & colour, src->keyLow, span)) continue;
            d[i] = p;
        }
    }
}

// Channel decoding of one SDL pixel format into 8-bit values.
struct Channel {
    uint32_t mask;
    int shift;
    int loss;
};

uint8_t Decode(uint32_t p, const Channel& c) {
    return static_cast<uint8_t>(((p & c.mask) >> c.shift) << c.loss);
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
                value = (r << 16) | (g << 8) | b;
            } else {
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
            d[x] = static_cast<Out>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
        }
    }
}

template <typename Out>
void ConvertRows(const SDL_Surface* image, Surface* out, const Channel channels[3],
                 const uint32_t palette[256]) {
    const SDL_PixelFormat* f = image->format;
    const int bytes = f->BytesPerPixel;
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

Surface* CreateSurfaceFormat(int width, int height, const PixelFormat& format) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    if (format.bitsPerPixel != 16 && format.bitsPerPixel != 32) return nullptr;
    const int bytes = format.bitsPerPixel / 8;
    // Rows start on 4-byte boundaries, as display drivers lay them out.
    const int pitch = (width * bytes + 3) & ~3;
    // Cache-line aligned rows copy faster.
    const size_t bytesTotal = (static_cast<size_t>(pitch) * height + 63) & ~size_t{63};
    auto* memory = static_cast<uint8_t*>(std::aligned_alloc(64, bytesTotal));
    if (memory == nullptr) return nullptr;
    std::memset(memory, 0, bytesTotal);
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
    return s;
}

Surface* CreateSurface(int width, int height) {
    return CreateSurfaceFormat(width, height, DisplayFormat());
}

void ReleaseSurface(Surface* surface) {
    if (surface == nullptr) return;
    std::free(surface->pixels);
    delete surface;
}

uint8_t* Lock(Surface* surface) {
    ++surface->lockCount;
    Touch(surface);
    return surface->pixels;
}

void Unlock(Surface* surface) {
    if (surface->lockCount > 0) --surface->lockCount;
    Touch(surface);
}

void MarkWritten(Surface* surface) {
    Touch(surface);
}

void SetColorKey(Surface* surface, uint32_t low, uint32_t high) {
    const uint32_t colour = ColourBits(surface);
    surface->hasKey = true;
    surface->keyLow = low & colour;
    surface->keyHigh = std::max(low & colour, high & colour);
    Touch(surface);
}

void ClearColorKey(Surface* surface) {
    surface->hasKey = false;
    Touch(surface);
}

bool Blit(Surface* dst, int x, int y, Surface* src, const SurfaceRect& srcRect, bool keyed) {
    if (dst->lost || src->lost) return false;
    if (dst->bitsPerPixel != src->bitsPerPixel) return false;
    if (!RectInside(srcRect, src->width, src->height)) return false;
    const SurfaceRect to{x, y, x + (srcRect.right - srcRect.left),
                         y + (srcRect.bottom - srcRect.top)};
    if (!RectInside(to, dst->width, dst->height)) return false;
    if (to.left == to.right || to.top == to.bottom) return true;
    keyed = keyed && src->hasKey;
    if (!keyed) {
        PlainBlit(dst, x, y, src, srcRect);
    } else if (dst == src || (!src->runsValid && src->keyedSinceWrite++ == 0)) {
        if (src->bitsPerPixel == 16) {
            KeyedBlitSelect<uint16_t>(dst, x, y, src, srcRect);
        } else {
            KeyedBlitSelect<uint32_t>(dst, x, y, src, srcRect);
        }
    } else if (src->bitsPerPixel == 16) {
        KeyedBlitFast<uint16_t>(dst, x, y, src, srcRect);
    } else {
        KeyedBlitFast<uint32_t>(dst, x, y, src, srcRect);
    }
    Touch(dst);
    return true;
}

void BlitReference(Surface* dst, int x, int y, Surface* src, const SurfaceRect& r, bool keyed) {
    keyed = keyed && src->hasKey;
    const uint32_t colour = ColourBits(src);
    for (int j = r.top; j < r.bottom; ++j) {
        for (int i = r.left; i < r.right; ++i) {
            const uint32_t p = ReadPixel(src, i, j);
            if (keyed && (p & colour) >= src->keyLow && (p & colour) <= src->keyHigh) continue;
            WritePixel(dst, x + i - r.left, y + j - r.top, p);
        }
    }
}

bool StretchBlit(Surface* dst, const SurfaceRect& dstRect, Surface* src, const SurfaceRect& srcRect,
                 bool keyed) {
    if (dst->lost || src->lost) return false;
    if (dst->bitsPerPixel != src->bitsPerPixel) return false;
    if (!RectInside(srcRect, src->width, src->height)) return false;
    if (!RectInside(dstRect, dst->width, dst->height)) return false;
    if (dstRect.left == dstRect.right || dstRect.top == dstRect.bottom) return true;
    if (srcRect.left == srcRect.right || srcRect.top == srcRect.bottom) return true;
    keyed = keyed && src->hasKey;
    if (dst->bitsPerPixel == 16) {
        Stretch<uint16_t>(dst, dstRect, src, srcRect, keyed);
    } else {
        Stretch<uint32_t>(dst, dstRect, src, srcRect, keyed);
    }
    Touch(dst);
    return true;
}

bool Fill(Surface* dst, const SurfaceRect& rect, uint32_t color) {
    if (dst->lost) return false;
    if (!RectInside(rect, dst->width, dst->height)) return false;
    if (dst->bitsPerPixel == 16) {
        FillRows<uint16_t>(dst, rect, color);
    } else {
        FillRows<uint32_t>(dst, rect, color);
    }
    Touch(dst);
    return true;
}

void FillReference(Surface* dst, const SurfaceRect& rect, uint32_t color) {
    for (int j = rect.top; j < rect.bottom; ++j) {
        for (int i = rect.left; i < rect.right; ++i) WritePixel(dst, i, j, color);
    }
}

void SetLost(Surface* surface, bool lost) {
    surface->lost = lost;
}

bool IsLost(const Surface* surface) {
    return surface->lost;
}

void Restore(Surface* surface) {
    surface->lost = false;
    std::memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * surface->height);
    Touch(surface);
}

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
    Touch(s);
}

uint32_t MapRgb(const PixelFormat& f, int r, int g, int b) {
    auto field = [](uint32_t mask, int value) -> uint32_t {
        if (mask == 0) return 0;
        const int shift = __builtin_ctz(mask);
        const int bits = __builtin_popcount(mask);
        const uint32_t v = static_cast<uint32_t>(std::clamp(value, 0, 255));
        return (bits >= 8 ? v << (bits - 8) : v >> (8 - bits)) << shift;
    };
    return field(f.maskR, r) | field(f.maskG, g) | field(f.maskB, b);
}

namespace {

uint32_t Little(const uint8_t* p, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

// Whether the header's picture can come from a file of this size, checked
// before the decoder allocates it: rows stored plainly must be in the file,
// and a run-length picture may not claim more pixels than its bytes could
// encode (255 for every two). Sides above the surface limit are refused too.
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
        return static_cast<uint64_t>(width * height) <= uint64_t{size} / 2 * 255;
    }
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    return rowBytes * static_cast<uint64_t>(height) <= size;
}

}  // namespace

Surface* LoadBmp(const void* data, std::size_t size) {
    if (data == nullptr || size == 0 || size > 0x7FFFFFFF) return nullptr;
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
    const Channel channels[3] = {{f->Rmask, f->Rshift, f->Rloss},
                                 {f->Gmask, f->Gshift, f->Gloss},
                                 {f->Bmask, f->Bshift, f->Bloss}};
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
