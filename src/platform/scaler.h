// The engine's own picture scaler for a window larger (or smaller) than the
// picture: 4:3 kept with black bars, whole factors by pixel and row
// replication, the remaining fraction blended linearly. Output X8R8G8B8.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/settings.h"

namespace platform {

// Where the picture goes inside a target of the given size.
struct PictureRect {
    int x, y, w, h;
};

// The largest 4:3 (source-shaped) rectangle the mode allows, centred:
// integer mode keeps to whole factors while the target holds at least one.
PictureRect FitPicture(int sourceW, int sourceH, int targetW, int targetH, ScaleMode mode);

// Per target column and row: the two source samples and the weight of the
// second (0-256). Made once per size, not per frame.
struct ScaleAxis {
    std::vector<int> first, second;
    std::vector<uint32_t> weight;
    int replication = 0;  // the whole factor when that is all there is, else 0
};
struct ScalePlan {
    int sourceW = 0, sourceH = 0;
    PictureRect rect{0, 0, 0, 0};
    ScaleAxis columns, rows;
    std::vector<uint32_t> sourceRow;   // one source row widened, reused
    std::vector<uint32_t> rowA, rowB;  // scaled source rows, reused
};

void PlanScale(int sourceW, int sourceH, const PictureRect& rect, ScaleMode mode, ScalePlan* plan);

// Scales a picture (bitsPerPixel 16: RGB 5-6-5, 32: X8R8G8B8) into the plan's
// rectangle of target (X8R8G8B8, targetPitch bytes per row).
void ScalePicture(ScalePlan* plan, const void* pixels, int pitch, int bitsPerPixel, void* target,
                  int targetPitch);

// The plain reference: the same result, one target pixel at a time.
void ScalePictureReference(const ScalePlan& plan, const void* pixels, int pitch, int bitsPerPixel,
                           void* target, int targetPitch);

// Every 5-6-5 value as X8R8G8B8, each channel scaled to 0-255 and rounded.
const uint32_t* Rgb565Table();

}  // namespace platform
