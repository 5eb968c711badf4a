// The portable copies between surfaces: plain rectangle copies, colour-keyed
// copies (through the opaque spans a keyed picture caches in its surface),
// nearest-neighbour stretches and fills, each beside a plain reference
// version. Nothing here draws outside a surface's memory: an operation whose
// rectangles do not fit is refused and reports false.
#pragma once

#include <cstdint>

#include "platform/surface.h"

namespace voDraw {

// Copies src's rectangle to (x, y) in dst. keyed skips the key colour range.
// False when either surface is lost or a rectangle is not inside its surface.
bool Blit(platform::Surface* dst, int x, int y, platform::Surface* src,
          const platform::SurfaceRect& srcRect, bool keyed);
// Nearest-neighbour stretch of srcRect onto dstRect, both inside their surfaces.
bool StretchBlit(platform::Surface* dst, const platform::SurfaceRect& dstRect,
                 platform::Surface* src, const platform::SurfaceRect& srcRect, bool keyed);
bool Fill(platform::Surface* dst, const platform::SurfaceRect& rect, uint32_t color);

// Caches s's opaque spans now, when it has a key and they are not cached, so
// that its keyed copies allocate nothing later (otherwise its second keyed
// copy after a write caches them).
void PrepareKeyedCopies(platform::Surface* s);

// Plain reference versions of the fast copies, for tests.
void BlitReference(platform::Surface* dst, int x, int y, platform::Surface* src,
                   const platform::SurfaceRect& srcRect, bool keyed);
void FillReference(platform::Surface* dst, const platform::SurfaceRect& rect, uint32_t color);

}  // namespace voDraw
