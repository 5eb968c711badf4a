/*
 * Copies, stretches and fills rectangles of pixel surfaces, optionally leaving out source pixels
 * whose colour lies in a key range. Blit, StretchBlit and Fill validate their arguments, choose a
 * 16-bit or 32-bit row loop, and report the written area through Wrote. Keyed copies either test
 * pixel by pixel or replay opaque runs that BuildRuns caches on the source surface. That cache
 * describes the pixels as they were when it was built, so a change to a surface must be reported
 * before it is next used as a keyed source. BlitReference and FillReference do the plain work one
 * pixel at a time.
 */
#include "draw/blitters.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "draw/write_record.h"

namespace voDraw {

using platform::OpaqueRun;
using platform::ReadPixel;
using platform::Surface;
using platform::SurfaceRect;
using platform::WritePixel;

namespace {

// A row whose runs average fewer pixels than this is copied with a select loop.
constexpr int kDenseRunLength = 6;

// Right and bottom are exclusive. An empty rectangle passes and an inverted one fails. The row
// loops below do no bounds checks of their own and depend on this test.
bool RectInside(const SurfaceRect& r, int width, int height) {
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
           r.right <= width && r.bottom <= height;
}

// The copies change their target: its cached spans are stale, and a target
// that keeps write marks is told what was written where.
void Wrote(Surface* dst, WriteKind kind, const SurfaceRect& to, const Surface* src,
           const SurfaceRect& from, uint32_t colour) {
    if (platform::KeepsWriteMarks(dst)) {
        RecordWrite(dst, kind, to, src, from, colour);
    } else {
        platform::MarkWrittenRecorded(dst);
    }
}

// Pixel value ignoring the unused byte of 32-bit formats.
uint32_t ColourBits(const Surface* s) {
    return s->maskR | s->maskG | s->maskB;
}

template <typename T>
bool IsKey(T p, uint32_t low, uint32_t span) {
    // One unsigned comparison covers both ends of the range, because a value below low wraps to a
    // huge number. With low 10 and span 5, 12 gives 2 and is key, 16 gives 6 and is not, and 9
    // wraps to 0xFFFFFFFF and is not. The key's high end must not be below its low end.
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
    // Eight pixels go at a time with unaligned loads, since a rectangle may start at any column.
    // For 21 pixels this takes two blocks and leaves five to the loop below.
    for (; i + 8 <= n; i += 8) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // (p - low) <= span, unsigned: the saturated difference to span is 0.
        const __m128i key =
            _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(sp, keyLow), keySpan), zero);
        // The key mask is all ones where the source is transparent, so those lanes write the
        // destination's own value back.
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
    // SSE2 compares 32-bit lanes only as signed numbers. Flipping the top bit on both sides turns
    // unsigned order into signed order: a wrapped difference of 0xFFFFFFFF becomes 0x7FFFFFFF, the
    // largest signed value, and so counts as opaque.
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
        // This mask marks opaque lanes, the reverse of the 16-bit version, so the operands swap
        // roles. The source is stored unmasked, and its unused byte travels with it.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         _mm_or_si128(_mm_and_si128(opaque, sp), _mm_andnot_si128(opaque, dp)));
    }
#endif
    for (; i < n; ++i) {
        if (!IsKey<uint32_t>(s[i] & colour, low, span)) d[i] = s[i];
    }
}

// Splits each row into the longest possible opaque spans and packs their pixels into one stream,
// each span behind a small header. In a 16-bit picture whose first opaque pixels are columns 3 to
// 5, the stream begins 3, 3 and then the three pixels, and the run's offset is 2. In a 32-bit
// picture the header is the single value 0x00030003 and the offset is 1.
template <typename T>
void BuildRuns(Surface* s) {
    const uint32_t colour = ColourBits(s);
    const uint32_t span = s->keyHigh - s->keyLow;
    // The extra entry closes the last row, so the runs of row y are those from rowRunStart[y] up
    // to rowRunStart[y + 1] for every row.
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
            // The offset is taken after the header has been pushed, so it names the span's first
            // pixel, counted in pixels and not in bytes. Start and length are held in 16 bits,
            // which limits the width a surface may have.
            s->runs.push_back({static_cast<uint16_t>(start), static_cast<uint16_t>(x - start),
                               static_cast<uint32_t>(packed.size())});
            packed.insert(packed.end(), row + start, row + x);
            opaque += x - start;
        }
        const int count = static_cast<int>(s->runs.size() - s->rowRunStart[y]);
        // Four runs with 20 opaque pixels make a dense row, as 20 is less than 24; with 24 pixels
        // the row stays on runs. A fully transparent row is not dense and simply has no runs.
        if (count > 0 && opaque < count * kDenseRunLength) s->rowDense[y] = 1;
    }
    s->denseRows = static_cast<int>(std::count(s->rowDense.begin(), s->rowDense.end(), 1));
    s->rowRunStart[s->height] = static_cast<uint32_t>(s->runs.size());
    s->runPixels.resize(packed.size() * sizeof(T));
    // The test avoids handing memcpy the null pointers that empty vectors may return.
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
    // The header size must agree with what BuildRuns pushes: two values for 16-bit pixels, one for
    // 32-bit.
    constexpr int kHeader = sizeof(T) == 2 ? 2 : 1;
    for (int i = 0; i < rows; ++i, dstRow += dstPitch) {
        T* d = reinterpret_cast<T*>(dstRow) + x;
        // Only the number of runs comes from the row index; start and length are read from the
        // stream. The stream runs on from row to row, so it must begin at the header of the first
        // run in the first row, and a row without runs takes nothing from it.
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

// Picks the cheapest way for each case: the whole stream when full rows are copied and none is
// dense, otherwise row by row with a select loop for dense rows and runs for the rest. The source
// must be a different surface from the target, because dense rows are read straight from the
// source's pixels; Blit sees to that.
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
        // With no runs in these rows, rowStart[r.top] may equal the number of runs, and the lookup
        // below would read past the end.
        if (rowStart[r.bottom] == rowStart[r.top]) return;
        constexpr int kHeader = sizeof(T) == 2 ? 2 : 1;
        // The offset points at pixels, so stepping back by the header size lands on the header
        // CopyWholeRows expects. If the first rows are empty, this is the first run of a later
        // row, and the row counts still line up.
        CopyWholeRows<T>(dstRow, dstPitch, x, packed + runs[rowStart[r.top]].offset - kHeader,
                         rowStart + r.top, r.bottom - r.top);
        return;
    }
    for (int row = r.top; row < r.bottom; ++row, dstRow += dstPitch) {
        const T* s = reinterpret_cast<const T*>(srcBase + row * srcPitch);
        // Shifting by left lets one source column number index both rows: column c lands at x + c
        // - left.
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
            // Runs are sorted and do not overlap, so a binary search finds the first one that
            // reaches past the left edge.
            first = std::partition_point(
                first, last, [&](const OpaqueRun& run) { return run.start + run.length <= left; });
        }
        for (const OpaqueRun* run = first; run != last && run->start < right; ++run) {
            // A run of 20 pixels from column 10, cut to columns 15 to 25, copies 10 pixels
            // starting 5 into its packed pixels.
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
    // When a surface is copied further down onto itself, the rows go bottom first; top first would
    // overwrite source rows before they were read. The row buffer handles overlap within a row.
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
            // Row order protects overlapping rows from each other; memmove is needed as well for a
            // sideways shift, where source and target share the same row.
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
    // A 16-bit colour with two equal bytes, such as 0x2121, can be filled with memset. Other
    // colours and all 32-bit fills go pixel by pixel.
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

// Takes the nearest source pixel, rounding down, without blending. Stretching 3 columns to 5 reads
// columns 0, 0, 1, 1 and 2. The last index always stays below the source size, so no clamping is
// needed.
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
        // The column table is worked out once and reused for each row. The product is formed in 64
        // bits so that large sizes cannot overflow.
        columns[i] = sr.left + static_cast<int>((static_cast<int64_t>(i) * sw) / dw);
    }
    // A copy onto itself reads from a snapshot of the source rectangle.
    std::vector<uint8_t> snapshot;
    const uint8_t* base = src->pixels;
    size_t pitch = src->pitch;
    if (dst == src) {
        // The snapshot holds the whole surface and not just the rectangle, so the same pitch and
        // row numbers apply to it.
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

}  // namespace

// Nothing is clipped: a rectangle that sticks out of either surface makes the call return false
// with no pixel written, as do a lost surface and differing pixel depths.
bool Blit(Surface* dst, int x, int y, Surface* src, const SurfaceRect& srcRect, bool keyed) {
    if (dst->lost || src->lost) return false;
    if (dst->bitsPerPixel != src->bitsPerPixel) return false;
    if (!RectInside(srcRect, src->width, src->height)) return false;
    const SurfaceRect to{x, y, x + (srcRect.right - srcRect.left),
                         y + (srcRect.bottom - srcRect.top)};
    if (!RectInside(to, dst->width, dst->height)) return false;
    // An empty copy succeeds without calling Wrote, so the target's cached runs are left alone.
    if (to.left == to.right || to.top == to.bottom) return true;
    // Asking for a keyed copy from a surface without a key gives a plain copy, and it is also
    // recorded as one.
    keyed = keyed && src->hasKey;
    // A source without runs is copied by the select loop while keyedSinceWrite is 0, and the next
    // keyed copy builds the runs. A picture used just once thus avoids the scan of its whole
    // surface. A copy onto itself takes the select loop every time and, as the test stops early,
    // does not raise the counter.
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
    Wrote(dst, keyed ? WriteKind::kKeyedCopy : WriteKind::kCopy, to, src, srcRect, 0);
    return true;
}

// Builds the runs ahead of time, so that the next keyed Blit to another surface takes the run path
// at once and does not pause for the scan. Nothing happens for a lost surface, one without a key,
// or one whose runs are still valid.
void PrepareKeyedCopies(Surface* s) {
    if (s->lost || !s->hasKey || s->runsValid) return;
    if (s->bitsPerPixel == 16) {
        BuildRuns<uint16_t>(s);
    } else {
        BuildRuns<uint32_t>(s);
    }
}

// Tests the key with two plain comparisons, where the fast loops use the wrapped difference. It
// checks no bounds and has no row buffer, so the caller must pass rectangles inside both surfaces
// that do not overlap.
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
    // An empty source has no pixel to sample, so the call succeeds and leaves the target as it
    // was.
    if (srcRect.left == srcRect.right || srcRect.top == srcRect.bottom) return true;
    keyed = keyed && src->hasKey;
    if (dst->bitsPerPixel == 16) {
        Stretch<uint16_t>(dst, dstRect, src, srcRect, keyed);
    } else {
        Stretch<uint32_t>(dst, dstRect, src, srcRect, keyed);
    }
    // The key decision is recorded as it was after the hasKey test, together with both rectangles,
    // since a stretch may differ in size between source and target.
    Wrote(dst, keyed ? WriteKind::kKeyedStretch : WriteKind::kStretch, dstRect, src, srcRect, 0);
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
    // A fill has no source, hence the null surface and empty rectangle. Unlike Blit, an empty
    // rectangle gets this far and is reported too.
    Wrote(dst, WriteKind::kFill, rect, nullptr, {}, color);
    return true;
}

// Does no checks, so the caller must keep the rectangle inside the surface; an empty one writes
// nothing.
void FillReference(Surface* dst, const SurfaceRect& rect, uint32_t color) {
    for (int j = rect.top; j < rect.bottom; ++j) {
        for (int i = rect.left; i < rect.right; ++i) WritePixel(dst, i, j, color);
    }
}

}  // namespace voDraw
