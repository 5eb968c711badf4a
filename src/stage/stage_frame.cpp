/*
 * Sets the frame rate and the scene numbers when the stage loads.
 */
#include "stage/stage_frame.h"

#include "system/frame_clock.h"
#include "system/shell.h"

void LoadStageAssets() {
    voSystem::SetFrameRate(75);
    voSystem::Scene = 1;
    voSystem::previousScene = 0;
}

void StageFrame() {}
