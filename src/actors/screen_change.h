// The screen change: when the hero leaves the screen the party gathers on
// her, is carried while the view slides one screen, and regroups on the new
// one.
#pragma once

enum TransitionDirection {
    kChangeNone = 0,
    kChangeRight = 1,
    kChangeLeft = 2,
    kChangeUp = 3,
    kChangeDown = 4,
};

extern int transitionDir;  // a TransitionDirection
extern float transitionProgressX, transitionProgressY;
extern float heroAutoSpeed, heroAutoVelX, heroAutoVelY;

// No change under way.
void ResetScreenChange();
// Once per stage frame (start test, gathering, slide, end); true in the
// frame a change ends, when the new screen's enemies are due.
bool UpdateScreenChange();
// Formation places for the members after a change: dir 0 up, 1 down,
// 2 right, 3 left (not the transitionDir numbering).
void AssignFormationSlots(int dir);
