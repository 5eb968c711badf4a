#include "draw/write_record.h"

#include <algorithm>
#include <cstddef>

namespace voDraw {
namespace {

using platform::kWriteTileHeight;
using platform::kWriteTileWidth;
using platform::Surface;
using platform::SurfaceRect;

constexpr int kWritesPerTile = 16;
constexpr uint8_t kUnknown = 0xFF;  // a tile's writes were not all listed
constexpr size_t kMaxWrites = 0xFFFF;
// How far ahead in the earlier list a write is looked for, when writes were
// added or left out in between.
constexpr int kMatchWindow = 8;

struct Write {
    WriteKind kind;
    uint64_t source;  // the source's version; 0 for a fill
    SurfaceRect from;
    SurfaceRect to;
    uint32_t colour;
};

bool operator==(const SurfaceRect& a, const SurfaceRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool operator==(const Write& a, const Write& b) {
    return a.kind == b.kind && a.source == b.source && a.from == b.from && a.to == b.to &&
           a.colour == b.colour;
}

bool Opaque(WriteKind kind) {
    return kind == WriteKind::kFill || kind == WriteKind::kCopy || kind == WriteKind::kStretch;
}

// One presentation's worth of writes and, per tile, the writes on it.
struct Interval {
    std::vector<Write> writes;
    std::vector<uint16_t> tileWrites;  // kWritesPerTile a tile
    std::vector<uint8_t> tileCount;    // or kUnknown
};

struct Record {
    const Surface* surface = nullptr;
    int columns = 0;
    int rows = 0;
    Interval now;
    Interval before;
    std::vector<int> match;  // per write of now, the same write of before or -1
    std::vector<uint8_t> changed;
};

Record record;

void Reset(Interval* interval, size_t tiles) {
    interval->writes.clear();
    interval->tileWrites.assign(tiles * kWritesPerTile, 0);
    interval->tileCount.assign(tiles, kUnknown);
}

// A new surface, or one of another size: nothing is known of its tiles.
void Follow(const Surface* surface) {
    record.surface = surface;
    record.columns = surface->tileColumns;
    record.rows = (surface->height + kWriteTileHeight - 1) / kWriteTileHeight;
    const size_t tiles = static_cast<size_t>(record.columns) * record.rows;
    Reset(&record.now, tiles);
    Reset(&record.before, tiles);
}

bool Followed(const Surface* surface) {
    return record.surface == surface && record.columns == surface->tileColumns &&
           static_cast<size_t>(record.columns) * record.rows == surface->writeMarks.size();
}

// Pairs each write of now with the same write of before, in order.
void MatchWrites() {
    const std::vector<Write>& now = record.now.writes;
    const std::vector<Write>& before = record.before.writes;
    record.match.assign(now.size(), -1);
    size_t next = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        const size_t end = std::min(before.size(), next + kMatchWindow);
        for (size_t j = next; j < end; ++j) {
            if (now[i] == before[j]) {
                record.match[i] = static_cast<int>(j);
                next = j + 1;
                break;
            }
        }
    }
}

// The same writes as before. None of them reads what it writes over (a
// keyed copy keeps or replaces each pixel by its source alone), so the same
// list again over the pixels it made leaves them as they are.
bool SameAsBefore(size_t tile) {
    const uint8_t count = record.now.tileCount[tile];
    if (count != record.before.tileCount[tile]) return false;
    const uint16_t* now = record.now.tileWrites.data() + tile * kWritesPerTile;
    const uint16_t* before = record.before.tileWrites.data() + tile * kWritesPerTile;
    for (int k = 0; k < count; ++k) {
        if (record.match[now[k]] != before[k]) return false;
    }
    return true;
}

}  // namespace

void RecordWrite(Surface* dst, WriteKind kind, const SurfaceRect& to, const Surface* src,
                 const SurfaceRect& from, uint32_t colour) {
    // Writes the record cannot tell apart from others: through a held lock,
    // from a source being written, onto itself, or too many.
    if (!Followed(dst) || dst->lockCount > 0 || (src != nullptr && src->lockCount > 0) ||
        src == dst || record.now.writes.size() >= kMaxWrites) {
        platform::MarkWrittenArea(dst, to);
        return;
    }
    platform::MarkWrittenRecorded(dst);
    if (to.right <= to.left || to.bottom <= to.top) return;
    const auto index = static_cast<uint16_t>(record.now.writes.size());
    record.now.writes.push_back({kind, src != nullptr ? src->version : 0,
                                 src != nullptr ? from : SurfaceRect{}, to,
                                 src != nullptr ? 0 : colour});
    // The columns whose tiles the write covers from side to side.
    const int width = dst->width;
    const int height = dst->height;
    const int coverFirst = (to.left + kWriteTileWidth - 1) / kWriteTileWidth;
    const int coverEnd = to.right >= width ? record.columns : to.right / kWriteTileWidth;
    for (int row = to.top / kWriteTileHeight; row <= (to.bottom - 1) / kWriteTileHeight; ++row) {
        const int top = row * kWriteTileHeight;
        const bool covers =
            Opaque(kind) && to.top <= top && to.bottom >= std::min(top + kWriteTileHeight, height);
        const size_t rowStart = static_cast<size_t>(row) * record.columns;
        for (int column = to.left / kWriteTileWidth; column <= (to.right - 1) / kWriteTileWidth;
             ++column) {
            const size_t tile = rowStart + column;
            uint8_t& count = record.now.tileCount[tile];
            uint16_t* list = record.now.tileWrites.data() + tile * kWritesPerTile;
            // An opaque cover of the whole tile makes whatever came before
            // it on the tile (and its marks) matter no more.
            if (covers && column >= coverFirst && column < coverEnd) {
                list[0] = index;
                count = 1;
                dst->writeMarks[tile] = 0;
            } else if (count < kWritesPerTile) {
                list[count++] = index;
            } else {
                count = kUnknown;
            }
        }
    }
}

const std::vector<uint8_t>& TakeChangedTiles(Surface* surface) {
    const size_t tiles = surface->writeMarks.size();
    record.changed.assign(tiles, 1);
    if (!Followed(surface)) {
        Follow(surface);
    } else {
        MatchWrites();
        for (size_t t = 0; t < tiles; ++t) {
            const uint8_t count = record.now.tileCount[t];
            if (surface->writeMarks[t] != 0 || count == kUnknown) {
                record.now.tileCount[t] = kUnknown;
            } else if (count == 0 || SameAsBefore(t)) {
                record.changed[t] = 0;
            }
        }
    }
    std::swap(record.now, record.before);
    record.now.writes.clear();
    std::fill(record.now.tileCount.begin(), record.now.tileCount.end(), 0);
    platform::ClearWriteMarks(surface);
    return record.changed;
}

}  // namespace voDraw
