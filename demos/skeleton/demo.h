// The skeleton every demo stands on. A demo hands the engine's shell its own
// load and frame functions through the skeleton, which opens the 800 × 600
// display, polls the keys and ends each frame with the demo's one-line hint
// bar; Escape quits, as in every program on the engine. With the frame runner's options (--frames
// N,
// --shot FRAME:PATH, --keys FILE) the demo runs headless: N frames without
// waiting, screenshots at the frames asked for, then exit 0.
#pragma once

#include <string>

namespace demo {

struct Demo {
    const char* name;   // the program is picoratta-demo-NAME
    const char* hint;   // UTF-8: the keys to page, change a parameter, quit
    void (*load)();     // once the display is up: pictures, sounds
    void (*frame)();    // draws one whole frame into the back buffer
    void (*release)();  // before the display goes; may be null
};

int Run(int argc, char** argv, const Demo& demo);

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kHintBarHeight = 24;
constexpr float kFrameSeconds = 1.0f / 60;  // every frame, so headless runs repeat exactly

// Key edges and states of this frame, polled by the skeleton before the
// frame function runs.
bool Pushed(int virtualKey);
bool Held(int virtualKey);
// Plus or Minus (keypad or main keyboard) pushed: +1, −1 or 0.
int PlusMinus();
// Left and Right page through count pages, wrapping; the page shown.
int Page(int count);
// Frames since the current page was entered (counts from 0).
long PageFrames();
long Frames();

// CP932 text for the engine from UTF-8 source text.
std::string Cp932(const std::string& utf8);
// A line of text in "標準ゴシック" at (x, y), colour 0x00BBGGRR, over a
// one-pixel shadow.
void Text(int x, int y, const std::string& utf8, int height = 16, unsigned color = 0xFFFFFF);
// The page's title and a line of detail below it, over the whole screen
// whatever the clip window.
void Title(const std::string& utf8, const std::string& detail = "");

// Pictures the demos share, loaded by the skeleton: the game's own art, and
// a grass tile of the demos' own.
constexpr int kCell = 180;  // a dragon head cell: 180 × 250
constexpr int kCellHeight = 250;
struct Art {
    int dragon;    // one dragon head on black: the effect blitters' key is pixel 0
    int princess;  // the princess sheet, its key from the top-left pixel
    int chips;     // the map chip sheet
    int grass;     // 64 × 64, tiles seamlessly
};
extern Art art;
// The backdrop: grass tiled over the whole screen, dimmed.
void Backdrop();

}  // namespace demo
