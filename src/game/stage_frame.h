// The stage scene: its start and its frame, the one place that knows both the
// world and the actors and fixes the order in which every part of the stage
// is updated and drawn.
#pragma once

#include "system/shell.h"

// 1 once the boss screen has been entered and the party has regrouped; never cleared.
extern int bossActive;

// Every module of the stage, world and actors, back to its state at the
// program's start, once-flags included: the next frame begins the stage anew.
void ResetStage();
// Resets the stage, opens the display, loads every picture of the stage and
// enters the stage scene.
void LoadStageAssets();
// One frame of the stage; called by the main loop while the scene is the stage.
void StageFrame();

// The stage as the engine runs it: LoadStageAssets, StageFrame, nothing to
// release. Each start-up of it begins the stage anew.
extern const voSystem::Game stageGame;
