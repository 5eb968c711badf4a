// The camera over the 3 x 3 screens: which screen is in view, the scroll
// that slides the view between them, and the prerendered background drawn
// at it.
#pragma once

constexpr int kScreenWidth = 768;  // one screen of the world, in pixels
constexpr int kScreenHeight = 576;
constexpr int kFieldLeft = 16;  // the play field's offset in the window
constexpr int kFieldTop = 12;

extern int pi_x, pi_y;          // screen column and row in view, 0 to 2
extern float scrollX, scrollY;  // stage coordinate at the window origin
extern float scrollVelX, scrollVelY;

extern int backgroundScreens[3][3];  // ObjectIds, [column][row]
extern int mapChipSheet;             // ObjectId of BMP\m_cp.bmp

// Draws the nine screens from the tile layer into backgroundScreens; the back
// buffer is left holding the last screen's tiles.
void PrerenderBackground();
// Leaves the back buffer as PrerenderBackground does, without the nine again.
void RedrawLastPrerenderedScreen();
// Once per stage frame, after the screen change: advances the scroll, draws
// the background at it and prints the screen numbers.
void UpdateCamera();

// The view on screen (0, 0) at rest, no background yet.
void ResetCamera();
