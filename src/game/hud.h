// The head-up display drawn over everything: frame, item slots, hit points.
#pragma once

void DrawHud();
