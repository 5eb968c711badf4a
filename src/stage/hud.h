// The head-up display drawn over everything: frame, item slots, hit points.
#pragma once

// Width in pixels of the full part of the hit-point bar.
int HitPointBarWidth(int hitPoints);
void DrawHud();
