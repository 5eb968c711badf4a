/*
 * Opens and closes the picture by moving the edges of clipWindow a few pixels per step. StartWipe
 * saves the window in wipeSaved and chooses a pattern, and StepWipe, called repeatedly, moves the
 * edges of the current stage until the last stage is done. PatternOf works the closed places out
 * again at each step from wipeSaved, wipeType and wipeSlot, so these must not change during a
 * wipe.
 */
#include "draw/wipe.h"

#include <algorithm>
#include <cstdlib>

#include "draw/effects_internal.h"
#include "system/frame_clock.h"

namespace voDraw {

// 0 idle with the window open, 1 opening, 2 closing, -1 closed.
int32_t wipeState = 0;
Rect wipeSaved = {0, 0, 0, 0};
int32_t wipeClosing = 0;
int32_t wipeType = 0;
float wipeSpeed = 0;
int32_t wipeSlot = 0;
int32_t wipeOpened = 0;
int32_t wipeClosed = 0;

namespace {

constexpr int kTypes = 9;

// Each pattern closes in one or two stages; a stage moves some edges to
// their closed places. Opening runs the stages backwards to the saved window.
struct EdgeTarget {
    int32_t Rect::*edge;
    int32_t place;
};
struct Stage {
    int count = 0;
    EdgeTarget edges[4];
};
struct Pattern {
    int stages = 0;
    Stage stage[2];
};

int currentStage = 0;

Pattern PatternOf(int type, const Rect& s, int slot) {
    const int32_t midX = (s.left + s.right) / 2;
    const int32_t midY = (s.top + s.bottom) / 2;
    // The larger side must not be negative, as std::clamp needs its upper limit to be at least 0.
    const int32_t half = std::clamp(slot, 0, std::max(s.right - s.left, s.bottom - s.top)) / 2;
    Pattern p;
    const auto stage = [&](std::initializer_list<EdgeTarget> edges) {
        // The arrays hold two stages of four edges and nothing checks this, so a larger pattern
        // needs larger arrays.
        Stage& st = p.stage[p.stages++];
        for (const EdgeTarget& e : edges) st.edges[st.count++] = e;
    };
    switch (type) {
        case 1:
            stage({{&Rect::top, s.bottom}});
            break;
        case 2:
            stage({{&Rect::bottom, s.top}});
            break;
        case 3:
            stage({{&Rect::left, s.right}});
            break;
        case 4:
            stage({{&Rect::right, s.left}});
            break;
        case 5:
            stage({{&Rect::top, midY}, {&Rect::bottom, midY}});
            break;
        case 6:
            stage({{&Rect::left, midX}, {&Rect::right, midX}});
            break;
        case 7:
            stage({{&Rect::left, midX},
                   {&Rect::right, midX},
                   {&Rect::top, midY},
                   {&Rect::bottom, midY}});
            break;
        case 8:
            // With a window of 640 × 480 and a slot of 40, the sides first stop at 300 and 340;
            // then top and bottom meet at 240.
            stage({{&Rect::left, midX - half}, {&Rect::right, midX + half}});
            stage({{&Rect::top, midY}, {&Rect::bottom, midY}});
            break;
        default:
            stage({{&Rect::top, midY - half}, {&Rect::bottom, midY + half}});
            stage({{&Rect::left, midX}, {&Rect::right, midX}});
            break;
    }
    return p;
}

// Moves the stage's edges n pixels towards their places (closed places, or
// the saved window when opening); true once all are there.
bool MoveStage(const Stage& stage, bool opening, int n) {
    bool arrived = true;
    for (int i = 0; i < stage.count; ++i) {
        const EdgeTarget& e = stage.edges[i];
        int32_t& edge = clipWindow.*e.edge;
        const int32_t target = opening ? wipeSaved.*e.edge : e.place;
        // min and max stop an edge at its target: from 95 towards 100 with n = 8 it lands on 100.
        // The second test then finds nothing left to move.
        if (edge < target) edge = std::min(edge + n, target);
        if (edge > target) edge = std::max(edge - n, target);
        arrived = arrived && edge == target;
    }
    return arrived;
}

}  // namespace

int StartWipe(int closing, int type, float speed, int slotWidth) {
    // Written as !(speed > 0) so that NaN is refused along with 0 and negative speeds.
    if (wipeState > 0 || type < 0 || type > kTypes || !(speed > 0)) return 0;
    // After a close clipWindow is collapsed. It must be put back first, or the next line would
    // save the empty window as the one to return to.
    if (wipeState == -1) clipWindow = wipeSaved;
    wipeSaved = clipWindow;
    if (type == 0) type = std::rand() % kTypes + 1;
    wipeOpened = 0;
    wipeClosed = 0;
    wipeClosing = closing ? 1 : 0;
    wipeType = type;
    wipeSpeed = speed;
    wipeSlot = slotWidth;
    const Pattern p = PatternOf(wipeType, wipeSaved, wipeSlot);
    if (closing) {
        wipeState = 2;
        currentStage = 0;
    } else {
        wipeState = 1;
        // Opening starts from the fully closed window, so the edges of both stages are placed
        // before the last stage is run first.
        for (int s = 0; s < p.stages; ++s) {
            for (int i = 0; i < p.stage[s].count; ++i) {
                clipWindow.*p.stage[s].edges[i].edge = p.stage[s].edges[i].place;
            }
        }
        currentStage = p.stages - 1;
    }
    return 1;
}

void CloseClip() {
    // In the other states clipWindow is partly or fully closed and wipeSaved already holds the
    // full window, so it must not be overwritten.
    if (wipeState == 0) wipeSaved = clipWindow;
    clipWindow.right = clipWindow.left;
    clipWindow.bottom = clipWindow.top;
    wipeState = -1;
}

int StepWipe() {
    if (wipeState != 1 && wipeState != 2) return 0;
    // The added 1 keeps the edges moving in frames where Trunc gives 0.
    const int n = effects::Trunc(voSystem::frameTime * wipeSpeed) + 1;
    const Pattern p = PatternOf(wipeType, wipeSaved, wipeSlot);
    const bool opening = wipeState == 1;
    if (MoveStage(p.stage[currentStage], opening, n)) {
        // The test of `opening` comes before each change of currentStage, so a step counts in one
        // direction only. When opening ends, the whole window is set from wipeSaved.
        if (!opening && ++currentStage == p.stages) {
            wipeState = -1;
            wipeClosed = 1;
        } else if (opening && --currentStage < 0) {
            clipWindow = wipeSaved;
            wipeState = 0;
            wipeOpened = 1;
        }
    }
    // Also 1 for the step that finishes the wipe; the next call gives 0. wipeClosed or wipeOpened
    // tells how it ended, until StartWipe clears them.
    return 1;
}

}  // namespace voDraw
