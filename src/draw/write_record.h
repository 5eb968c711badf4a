// What the copies and fills wrote into the back buffer since its last
// presentation, tile by tile, so that the presentation compares only the
// tiles that may have changed. A tile nothing wrote is unchanged; so is a
// tile written by the same fully described writes (same sources in the same
// state, same rectangles, same colours) as before the last presentation,
// since none of them depends on the pixels it writes over. Writes the record
// cannot describe (locks, text, shapes, effects) mark their tiles in the
// surface, and those tiles are always compared.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/surface.h"

namespace voDraw {

enum class WriteKind : uint8_t { kFill, kCopy, kKeyedCopy, kStretch, kKeyedStretch };

// The copies and fills tell of each write into a surface that keeps write
// marks, after writing; from is the source's rectangle (unused for a fill).
void RecordWrite(platform::Surface* dst, WriteKind kind, const platform::SurfaceRect& to,
                 const platform::Surface* src, const platform::SurfaceRect& from, uint32_t colour);

// For each tile of the surface (tileColumns to a row) 1 where it may differ
// from the picture at the last call, 0 where it cannot; then the record and
// the surface's marks start again.
const std::vector<uint8_t>& TakeChangedTiles(platform::Surface* surface);

}  // namespace voDraw
