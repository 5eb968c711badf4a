// The camera over the 3 x 3 screens, the prerendered background and the
// screen-change machine that gathers the party and slides the view.
#pragma once

constexpr int kScreenWidth = 768;  // one screen of the world, in pixels
constexpr int kScreenHeight = 576;
constexpr int kFieldLeft = 16;  // the play field's offset in the window
constexpr int kFieldTop = 12;

extern int pi_x, pi_y;          // screen column and row in view, 0 to 2
extern float scrollX, scrollY;  // stage coordinate at the window origin
extern float scrollVelX, scrollVelY;
// 0 none, 1 right, 2 left, 3 up, 4 down.
extern int transitionDir;
extern float transitionProgressX, transitionProgressY;
extern float heroAutoSpeed, heroAutoVelX, heroAutoVelY;

extern int backgroundScreens[3][3];  // ObjectIds, [column][row]
extern int mapChipSheet;             // ObjectId of BMP\m_cp.bmp

// Draws the nine screens from the tile layer into backgroundScreens.
void PrerenderBackground();
// Once per stage frame: stage files, the screen-change machine, background,
// screen numbers.
void UpdateCamera();
// The screen-change machine alone (start test, gathering, slide, end).
void UpdateScreenChange();
// Advances the scroll and draws the background at it.
void DrawBackground();
// Formation places for the members after a change: dir 0 up, 1 down,
// 2 right, 3 left (not the transitionDir numbering).
void AssignFormationSlots(int dir);
