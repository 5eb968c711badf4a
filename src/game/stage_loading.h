// Loading the stage from its number files and placing what they hold: the
// start screen, the three layers with the hero and the party placed as their
// codes are read, and each screen's enemies when the view arrives on it.
#pragma once

// Reads stagedata.txt on the first call and puts the view on the start screen.
void LoadStageData();
// Sets the hero's hit points, reads the three layers (placing the hero and the
// party as their codes are read) and prerenders the background; first call only.
void LoadStageMaps();
// At load time, what LoadStageMaps would do that nothing before it depends on:
// the tile and terrain layers and the prerendered background, so the first
// frame only reads the placements (and leaves the back buffer as before).
void PrepareStageMaps();
// Spawns the enemies placed on screen (pi_x, pi_y) into records 0, 1, ... of
// their kinds (codes 5 to 8: kinds A, B, C, D). Called whenever a screen
// change ends.
void SpawnScreenEnemies();

// Nothing loaded or reported yet: the next frame reads the files again.
void ResetStageLoading();
