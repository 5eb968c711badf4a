// The stage's two entry points for the shell: its assets, loaded once at
// start-up, and one frame of play.
#pragma once

void LoadStageAssets();
void StageFrame();
