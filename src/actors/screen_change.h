// The screen change: when the hero leaves the screen the party gathers on
// her, is carried while the view slides one screen, and regroups on the new
// one.
#pragma once

// 0 none, 1 right, 2 left, 3 up, 4 down.
extern int transitionDir;
extern float transitionProgressX, transitionProgressY;
extern float heroAutoSpeed, heroAutoVelX, heroAutoVelY;

// Once per stage frame (start test, gathering, slide, end); true in the
// frame a change ends, when the new screen's enemies are due.
bool UpdateScreenChange();
// Formation places for the members after a change: dir 0 up, 1 down,
// 2 right, 3 left (not the transitionDir numbering).
void AssignFormationSlots(int dir);
