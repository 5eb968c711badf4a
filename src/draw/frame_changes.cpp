#include "draw/frame_changes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace voDraw {
namespace {

// Sixteen bytes as one value of the machine's vector registers (SSE2, NEON).
using Block = uint64_t __attribute__((vector_size(16)));
constexpr int kBlockBytes = 16;
constexpr int kBlocksAtOnce = 4;  // one tile row of 5-6-5 pixels
// Three quarters of the tiles changed count as everything; then so many
// pictures are taken whole before comparing again.
constexpr int kMostlyChangedQuarters = 3;
constexpr int kWholeFramesAfterFullChange = 8;
// A tile's state in a band: not yet found changed, changed, or known to be
// unchanged without looking.
constexpr uint8_t kUnseen = 0;
constexpr uint8_t kChanged = 1;
constexpr uint8_t kKnownSame = 2;

// Whether two tile rows differ: four blocks at a time while they last, then
// single blocks, then bytes.
bool RowDiffers(const uint8_t* a, const uint8_t* b, int bytes) {
    Block difference{};
    int i = 0;
    for (; i + kBlocksAtOnce * kBlockBytes <= bytes; i += kBlocksAtOnce * kBlockBytes) {
        Block x[kBlocksAtOnce], y[kBlocksAtOnce];
        std::memcpy(x, a + i, sizeof x);
        std::memcpy(y, b + i, sizeof y);
        difference |= (x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3]);
    }
    for (; i + kBlockBytes <= bytes; i += kBlockBytes) {
        Block x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        difference |= x ^ y;
    }
    uint64_t rest = difference[0] | difference[1];
    for (; i < bytes; ++i) rest |= static_cast<uint64_t>(a[i] ^ b[i]);
    return rest != 0;
}

}  // namespace

bool FrameChanges::SameShape(int width, int height, int bytesPerPixel) const {
    return !copy.empty() && copyWidth == width && copyHeight == height &&
           copyBytes == bytesPerPixel;
}

void FrameChanges::TakeWhole(const uint8_t* pixels, int pitch, int width, int height,
                             int bytesPerPixel) {
    areas.clear();
    if (wholeFramesLeft > 0) --wholeFramesLeft;
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    if (!SameShape(width, height, bytesPerPixel)) {
        copy.assign(rowBytes * height, 0);
        copyWidth = width;
        copyHeight = height;
        copyBytes = bytesPerPixel;
        tileChanged.assign((width + kChangeTileWidth - 1) / kChangeTileWidth, 0);
    }
    for (int y = 0; y < height; ++y) {
        std::memcpy(copy.data() + rowBytes * y, pixels + static_cast<ptrdiff_t>(pitch) * y,
                    rowBytes);
    }
}

void FrameChanges::PassWhole(const uint8_t* pixels, int pitch, int width, int height,
                             int bytesPerPixel) {
    if (wholeFramesLeft > 1) {
        --wholeFramesLeft;
        areas.clear();
        return;
    }
    TakeWhole(pixels, pitch, width, height, bytesPerPixel);
}

void FrameChanges::Forget() {
    copy.clear();
    areas.clear();
    wholeFramesLeft = 0;
}

// A run of changed tiles grows the area above it when that has the same
// columns; otherwise it starts an area of its own.
void FrameChanges::AddRun(int firstColumn, int endColumn, int band, size_t* above) {
    const int x = firstColumn * kChangeTileWidth;
    const int width = std::min(endColumn * kChangeTileWidth, copyWidth) - x;
    const int y = band * kChangeTileHeight;
    const int height = std::min(y + kChangeTileHeight, copyHeight) - y;
    while (*above < openAbove.size() && areas[openAbove[*above]].x < x) ++*above;
    if (*above < openAbove.size()) {
        ChangedArea& area = areas[openAbove[*above]];
        if (area.x == x && area.width == width) {
            area.height += height;
            openHere.push_back(openAbove[*above]);
            return;
        }
    }
    openHere.push_back(static_cast<int>(areas.size()));
    areas.push_back({x, y, width, height});
}

bool FrameChanges::Compare(const uint8_t* pixels, int pitch, int width, int height,
                           int bytesPerPixel, const uint8_t* mayChange, int tileStride) {
    if (!SameShape(width, height, bytesPerPixel)) {
        TakeWhole(pixels, pitch, width, height, bytesPerPixel);
        return false;
    }
    areas.clear();
    openAbove.clear();
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    const int columns = static_cast<int>(tileChanged.size());
    const int tileBytes = kChangeTileWidth * bytesPerPixel;
    int changedTiles = 0;
    int tiles = 0;
    for (int band = 0; band * kChangeTileHeight < height; ++band) {
        const int top = band * kChangeTileHeight;
        const int bottom = std::min(top + kChangeTileHeight, height);
        // Tiles known to be unchanged count as looked at and found the same.
        if (mayChange != nullptr) {
            const uint8_t* marks = mayChange + static_cast<ptrdiff_t>(band) * tileStride;
            for (int c = 0; c < columns; ++c) tileChanged[c] = marks[c] ? kUnseen : kKnownSame;
        } else {
            std::fill(tileChanged.begin(), tileChanged.end(), kUnseen);
        }
        // Only the tiles still to be looked at are visited on each row.
        pending.clear();
        for (int c = 0; c < columns; ++c) {
            if (tileChanged[c] == kUnseen) pending.push_back(c);
        }
        for (int y = top; y < bottom && !pending.empty(); ++y) {
            const uint8_t* now = pixels + static_cast<ptrdiff_t>(pitch) * y;
            const uint8_t* then = copy.data() + rowBytes * y;
            size_t kept = 0;
            for (const int c : pending) {
                const int offset = c * tileBytes;
                const int bytes = std::min(tileBytes, static_cast<int>(rowBytes) - offset);
                if (!RowDiffers(now + offset, then + offset, bytes)) {
                    pending[kept++] = c;
                    continue;
                }
                tileChanged[c] = kChanged;
                // The rows above matched; this one and those below are taken.
                for (int r = y; r < bottom; ++r) {
                    std::memcpy(copy.data() + rowBytes * r + offset,
                                pixels + static_cast<ptrdiff_t>(pitch) * r + offset, bytes);
                }
            }
            pending.resize(kept);
        }
        tiles += columns;
        for (uint8_t& state : tileChanged) {
            if (state == kKnownSame) state = kUnseen;
            changedTiles += state;
        }
        openHere.clear();
        size_t above = 0;
        for (int c = 0; c < columns;) {
            if (!tileChanged[c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns && tileChanged[end]) ++end;
            AddRun(c, end, band, &above);
            c = end;
        }
        openAbove.swap(openHere);
    }
    if (changedTiles * 4 >= tiles * kMostlyChangedQuarters) {
        wholeFramesLeft = kWholeFramesAfterFullChange;
    }
    return true;
}

}  // namespace voDraw
