// Every effect member of the drawing engine, one per page, over the game's
// own art: on the left the dragon's head drawn plainly, on the right the same
// picture through the member, animated, with its main parameter on +/−.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "skeleton/demo.h"

namespace {

using demo::art;
using demo::kCell;
using demo::kCellHeight;

// The plain and the effect picture share one top edge, so only their x differs. kRight and kBottom
// are one cell beyond the right-hand picture's corner and serve the members that want corners
// instead of sizes.
constexpr int kPlainX = 90, kEffectX = 480, kTop = 150;
constexpr int kRight = kEffectX + kCell, kBottom = kTop + kCellHeight;
// The rotation members' destination: a square around the right-hand picture.
constexpr int kBoxLeft = kEffectX - 80, kBoxTop = kTop - 70;
// Opposite margins are equal (80 left and right, 70 above and below), so the box keeps the
// picture's centre while giving a turned picture room beyond its own edges. Change the margins in
// pairs.
constexpr int kBoxRight = kRight + 80, kBoxBottom = kBottom + 70;
constexpr int kTunnelWidth = 320, kTunnelHeight = 240;
// The tunnel page's parameter runs from 0 to kTunnelPaths - 1, here 0 to 4.
constexpr int kTunnelPaths = 5;
constexpr float kPi = 3.14159265f;

// One page of the demo. The current step count is not kept here but in values, at the same index.
// Each row needs low <= start <= high, because Frame clamps the step count between low and high.
struct Effect {
    const char* name;
    // The name is shown in the title and is also what WorksInPlace compares, so renaming a member
    // listed there means changing both places.
    const char* parameter;  // shown with its value; empty when it has none
    // These are whole steps, not scaled values. Counting in integers keeps repeated presses of +/−
    // from piling up rounding errors.
    int low, high, start;
    // AlphaDraw starts at step 10 with scale 0.05, so it draws with 0.5, and its top step 20 gives
    // 1.0.
    float scale;  // the parameter's value is its step count times this
    // Receives the already scaled value and the page's frame count. Rows whose member takes
    // integers use scale 1, so their int(v) gives the step count back exactly.
    std::function<void(float value, long frame)> draw;
};

// The path the tunnel table was last built for. The parameter never goes below 0, so -1 matches no
// path and the first draw has to build the table.
int tunnelPath = -1;

// The whole dragon's head, the source rectangle of most members.
constexpr int L = 0, T = 0, R = kCell, B = kCellHeight;

// Swings between -1 and 1, once every period frames: Wave(30, 120) is the sine of a quarter turn,
// 1. The period must not be 0.
float Wave(long frame, float period) {
    return std::sin(static_cast<float>(frame) * 2 * kPi / period);
}

void Tunnel(float path, long frame) {
    // The table depends on the path but not on the frame, so it is rebuilt only when the path
    // changes; the movement comes from the arguments of TunnelDraw.
    if (tunnelPath != static_cast<int>(path)) {
        tunnelPath = static_cast<int>(path);
        voDraw::BuildTunnelTable(640, 368, kTunnelWidth, kTunnelHeight, -1, -1, -1, tunnelPath, 0,
                                 0);
    }
    // The two moving arguments grow at different rates, by 2 and 3 a frame: at frame 10 they are
    // 20 and 30.
    voDraw::TunnelDraw(kEffectX - 70, kTop, static_cast<int>(frame * 2),
                       static_cast<int>(frame * 3), art.chips);
}

// The flames and the smoke build up over frames: their region is kept in an
// object between frames, and the picture feeds it anew each frame.
constexpr int kTrailLeft = kEffectX - 30, kTrailTop = kTop - 110;
// The region reaches 30 pixels past the picture on either side and 110 above it, but ends level
// with its bottom edge. The object made in Load has this same size.
constexpr int kTrailWidth = kCell + 60, kTrailHeight = kCellHeight + 110;
// Handle of the one object that the flame and smoke pages share; it holds nothing usable until
// Load has created it.
int trail = 0;

// Runs one frame of a feedback loop: last frame's region goes back on the screen, the picture is
// drawn over it, the passes change the result in place, and the region is saved for the next
// frame. In any other order the effect would not build up.
void Trail(const std::function<void()>& pass, int passes) {
    // While the page's frame count is 0 the saved region is left out. It may still hold another
    // page's flames or smoke, as these pages share the object.
    if (demo::PageFrames() > 0) {
        voDraw::DrawOpaque(kTrailLeft, kTrailTop, trail, 0, 0, kTrailWidth, kTrailHeight);
    }
    // The picture has to be drawn before the passes, since they work on what is already on the
    // screen.
    voDraw::Draw(kEffectX, kTop, art.dragon, 0, 0, kCell, kCellHeight);
    for (int i = 0; i < passes; ++i) pass();
    // The grab comes after the last pass, so the next frame continues from the finished result.
    // The far corner is the left and top plus the region's size.
    voDraw::GrabScreen(trail, kTrailLeft, kTrailTop, kTrailLeft + kTrailWidth,
                       kTrailTop + kTrailHeight);
}

// The table is a function static, built on the first call and then reused, so the dragon's handle
// must be valid by that call. Row order is page order and also the order of values; since values
// is filled from this table, a new row needs no other change unless its member works in place.
const std::vector<Effect>& Effects() {
    // The rows copy this handle into their lambdas, so a later change of art.dragon would not
    // reach them. Some rows derive further arguments from the one parameter: CrossfadeDrawRGB at
    // red 28 passes green 31 - 28 = 3, MaskDraw at 5 keeps red and blue, and ScanlineDraw turns
    // step 0 into 1. Angles wrap at 360: RotateDraw at 2 degrees a frame passes 400 % 360 = 40 at
    // frame 200.
    const int d = art.dragon;
    // One member a line.
    // clang-format off
    static const std::vector<Effect> effects = {
        {"MirrorDraw", "mode", 0, 3, 2, 1, [d](float v, long) { voDraw::MirrorDraw(kEffectX, kTop, int(v), d, L, T, R, B); }},
        {"HalfDraw", "", 0, 0, 0, 0, [d](float, long) { voDraw::HalfDraw(kEffectX, kTop, d, L, T, R, B); }},
        {"AlphaDraw", "alpha", 0, 20, 10, 0.05f, [d](float v, long) { voDraw::AlphaDraw(kEffectX, kTop, v, d, L, T, R, B); }},
        {"AlphaDrawRGB", "alpha of red (green 0.5, blue 1 - red)", 0, 20, 16, 0.05f, [d](float v, long) { voDraw::AlphaDrawRGB(kEffectX, kTop, v, 0.5f, 1 - v, d, L, T, R, B); }},
        {"GradientAlphaDraw", "rows a step (alpha 0.2)", 1, 16, 6, 1, [d](float v, long) { voDraw::GradientAlphaDraw(kEffectX, kTop, 0.2f, 0.2f, 0.2f, 1, 0, int(v), d, L, T, R, B); }},
        {"CrossfadeDraw", "level", 0, 31, 16, 1, [d](float v, long) { voDraw::CrossfadeDraw(kEffectX, kTop, int(v), d, L, T, R, B); }},
        {"CrossfadeDrawRGB", "level of red (green 31 - red, blue 16)", 0, 31, 28, 1, [d](float v, long) { voDraw::CrossfadeDrawRGB(kEffectX, kTop, int(v), 31 - int(v), 16, d, L, T, R, B); }},
        {"GradientCrossfadeDraw", "rows a step (levels 4)", 1, 16, 6, 1, [d](float v, long) { voDraw::GradientCrossfadeDraw(kEffectX, kTop, 4, 4, 4, 1, 0, int(v), d, L, T, R, B); }},
        {"AddDraw", "", 0, 0, 0, 0, [d](float, long) { voDraw::AddDraw(kEffectX, kTop, d, L, T, R, B); }},
        {"AddDrawLevel", "brightness", 0, 20, 12, 0.05f, [d](float v, long) { voDraw::AddDrawLevel(kEffectX, kTop, v, d, L, T, R, B); }},
        {"SubtractDraw", "", 0, 0, 0, 0, [d](float, long) { voDraw::SubtractDraw(kEffectX, kTop, d, L, T, R, B); }},
        {"MaskDraw", "channels kept (bits: 4 red, 2 green, 1 blue)", 0, 7, 4, 1, [d](float v, long) { voDraw::MaskDraw(kEffectX, kTop, int(v) & 4, int(v) & 2, int(v) & 1, d, L, T, R, B); }},
        {"DimDraw", "factor", 0, 20, 10, 0.05f, [d](float v, long) { voDraw::DimDraw(kEffectX, kTop, v, d, L, T, R, B); }},
        {"DimDrawRGB", "factor of red (green 1, blue 1 - red)", 0, 20, 4, 0.05f, [d](float v, long) { voDraw::DimDrawRGB(kEffectX, kTop, v, 1, 1 - v, d, L, T, R, B); }},
        {"LevelDraw", "level", 0, 31, 20, 1, [d](float v, long) { voDraw::LevelDraw(kEffectX, kTop, int(v), d, L, T, R, B); }},
        {"LevelDrawRGB", "level of red (green 31, blue 31 - red)", 0, 31, 10, 1, [d](float v, long) { voDraw::LevelDrawRGB(kEffectX, kTop, int(v), 31, 31 - int(v), d, L, T, R, B); }},
        {"GreyDraw", "", 0, 0, 0, 0, [d](float, long) { voDraw::GreyDraw(kEffectX, kTop, d, L, T, R, B); }},
        {"SmoothDraw", "", 0, 0, 0, 0, [d](float, long) { voDraw::SmoothDraw(kEffectX, kTop, d, L, T, R, B); }},
        {"BlurDraw", "block size", 1, 16, 5, 1, [d](float v, long) { voDraw::BlurDraw(kEffectX, kTop, int(v), d, L, T, R, B); }},
        {"RippleDraw", "amplitude (frequency swings)", 0, 60, 16, 1, [d](float v, long f) { voDraw::RippleDraw(kEffectX, kTop - 20, int(v), 10 + int(6 * Wave(f, 120)), 1, 1, 0, d, L, T, R, B); }},
        {"SmearDraw", "mode (from the middle column or row)", 0, 3, 0, 1, [d](float v, long) { voDraw::SmearDraw(kEffectX, kTop, int(v), int(v) % 2 == 0 ? kCell / 2 : kCellHeight / 2, d, L, T, R, B); }},
        {"DisplaceDraw", "level", 0, 20, 10, 0.05f, [d](float v, long) { voDraw::DisplaceDraw(kEffectX, kTop, v, d, L, T, R, B); }},
        {"GlowDraw", "shift (all channels; streaks every way)", 0, 6, 1, 1, [d](float v, long) { voDraw::GlowDraw(kEffectX, kTop, int(v), int(v), int(v), 15, 1, d, L, T, R, B); }},
        {"RotateDraw", "degrees a frame", 0, 12, 2, 1, [d](float v, long f) { voDraw::RotateDraw(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, int(v * f) % 360, d, L, T, R, B); }},
        {"RotoZoomDraw", "scale (turning)", 5, 30, 12, 0.1f, [d](float v, long f) { voDraw::RotoZoomDraw(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, int(2 * f) % 360, v, d, L, T, R, B); }},
        {"RotateTileDraw", "degrees a frame", 0, 12, 1, 1, [d](float v, long f) { voDraw::RotateTileDraw(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, int(v * f + 20) % 360, d, L, T, R, B); }},
        {"RotoZoomTileDraw", "scale (turning)", 2, 30, 6, 0.1f, [d](float v, long f) { voDraw::RotoZoomTileDraw(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, int(f + 30) % 360, v, d, L, T, R, B); }},
        {"RotoZoomColorDraw", "scale step a row (x1000)", 0, 10, 3, 0.001f, [d](float v, long f) { voDraw::RotoZoomColorDraw(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom, int(f + 15) % 360, 0.5f, v, 0.5f, v, 1.0f, 0.6f, 1.4f, d, L, T, R, B); }},
        {"ScanlineDraw", "row step (negative: random gaps)", -8, 8, 2, 1, [d](float v, long) { voDraw::ScanlineDraw(kEffectX, kTop, v == 0 ? 1 : int(v), d, L, T, R, B); }},
        {"JitterDraw", "amount", 0, 20, 6, 1, [d](float v, long) { voDraw::JitterDraw(kEffectX, kTop, int(v), d, L, T, R, B); }},
        {"RollDraw", "rows a second", 0, 30, 6, 10, [d](float v, long) { voDraw::RollDraw(kEffectX, kTop, 1, v, d, L, T, R, B); }},
        {"FireDraw", "passes a frame", 1, 8, 2, 1, [](float v, long) { Trail([] { voDraw::FireDraw(kTrailLeft, kTrailTop, kTrailWidth, kTrailHeight); }, int(v)); }},
        {"FireDrawRGB", "passes a frame (blue and green fade)", 1, 8, 2, 1, [](float v, long) { Trail([] { voDraw::FireDrawRGB(0, 1, 1, kTrailLeft, kTrailTop, kTrailWidth, kTrailHeight); }, int(v)); }},
        {"SmokeDraw", "passes a frame", 1, 8, 1, 1, [](float v, long) { Trail([] { voDraw::SmokeDraw(kTrailLeft, kTrailTop, kTrailWidth, kTrailHeight); }, int(v)); }},
        {"SmokeDrawRGB", "passes a frame (red fades)", 1, 8, 1, 1, [](float v, long) { Trail([] { voDraw::SmokeDrawRGB(1, 0, 0, kTrailLeft, kTrailTop, kTrailWidth, kTrailHeight); }, int(v)); }},
        {"MosaicCircle", "block size", 2, 32, 10, 1, [](float v, long) { voDraw::MosaicCircle(kEffectX + kCell / 2, kTop + kCellHeight / 2, 120, int(v)); }},
        {"NoiseDraw", "shift", 0, 5, 2, 1, [](float v, long) { voDraw::NoiseDraw(int(v), kEffectX - 60, kTop, kCell + 120, kCellHeight); }},
        {"NoiseDrawRGB", "shift (red and blue)", 0, 5, 1, 1, [](float v, long) { voDraw::NoiseDrawRGB(1, 0, 1, int(v), kEffectX - 60, kTop, kCell + 120, kCellHeight); }},
        {"Zoom2", "sparse", 0, 1, 0, 1, [](float v, long) { voDraw::Zoom2(kEffectX + 45, kTop + 60, 90, 80, int(v)); }},
        {"Zoom4", "sparse", 0, 1, 0, 1, [](float v, long) { voDraw::Zoom4(kEffectX + 60, kTop + 80, 50, 40, int(v)); }},
        {"BuildTunnelTable + TunnelDraw", "centre path", 0, kTunnelPaths - 1, 0, 1, Tunnel},
        {"WaveDraw", "amplitude", 0, 60, 30, 1, [d](float v, long) { voDraw::WaveDraw(kEffectX, kTop, int(v), 0, 240, d, L, T, R, B, 0); }},
        {"WaveScrollDraw", "amplitude", 0, 60, 24, 1, [d](float v, long) { voDraw::WaveScrollDraw(kEffectX, kTop, int(v), 0, 180, 60, d, L, T, R, B); }},
        {"WaveTileDraw", "amplitude", 0, 60, 20, 1, [d](float v, long) { voDraw::WaveTileDraw(kTop, kBottom, int(v), 0, 200, 40, d, L, T, R, B); }},
        {"TileScroll", "pixels a second", 0, 30, 6, 10, [d](float v, long) { voDraw::TileScroll(-v, v / 2, d, L, T, R, B); }},
        {"BlockDraw", "block height", 1, 32, 6, 1, [d](float v, long) { voDraw::BlockDraw(kEffectX, kTop, int(v), d, L, T, R, B); }},
        {"StretchDraw", "width", 20, 300, 120, 1, [d](float v, long f) { voDraw::StretchDraw(kEffectX + kCell / 2 - int(v) / 2, kTop, d, L, T, R, B, int(v), kCellHeight + int(30 * Wave(f, 90))); }},
        {"BlendRect", "", 0, 0, 0, 0, [d](float, long) { voDraw::Draw(kEffectX, kTop, d, L, T, R, B); voDraw::BlendRect(kEffectX - 40, kTop + 60, kRight + 40, kBottom - 60, 0xF800); }},
        {"InvertRect", "", 0, 0, 0, 0, [d](float, long) { voDraw::Draw(kEffectX, kTop, d, L, T, R, B); voDraw::InvertRect(kEffectX - 40, kTop + 60, kRight + 40, kBottom - 60); }},
    };
    // clang-format on
    return effects;
}

// The current step count of each effect, in table order. It outlives a page change, so coming back
// to a page finds the parameter as it was left.
std::vector<int> values;

// Must run once and before the first Frame, which indexes values by page without a check. A second
// run would append another set of starts.
void Load() {
    for (const Effect& e : Effects()) values.push_back(e.start);
    trail = voDraw::CreateObject(kTrailWidth, kTrailHeight, 2);
}

// The members that work on the back buffer itself get the picture first.
bool WorksInPlace(const Effect& e) {
    // Made a std::string so that == compares the text; two const char pointers would compare
    // addresses.
    const std::string name = e.name;
    return name == "DisplaceDraw" || name == "MosaicCircle" || name == "NoiseDraw" ||
           name == "NoiseDrawRGB" || name == "Zoom2" || name == "Zoom4";
}

// Draws the current page from the back forwards: backdrop, plain picture, the right-hand picture
// where the member needs one, the effect, and the title last.
void Frame() {
    const std::vector<Effect>& effects = Effects();
    // The result indexes both effects and values, so it has to lie between 0 and the table's size
    // less one.
    const int page = demo::Page(static_cast<int>(effects.size()));
    const Effect& e = effects[page];
    // A reference, so the clamped step is stored for the next frame.
    int& value = values[page];
    // At AlphaDraw's top step of 20 one more press gives 21, which is clamped back to 20. Rows
    // without a parameter have low and high both 0 and stay there.
    value = std::clamp(value + demo::PlusMinus(), e.low, e.high);
    demo::Backdrop();
    voDraw::Draw(kPlainX, kTop, art.dragon, L, T, R, B);
    // This has to come before e.draw, or these members would work on the bare backdrop.
    if (WorksInPlace(e)) voDraw::Draw(kEffectX, kTop, art.dragon, L, T, R, B);
    e.draw(static_cast<float>(value) * e.scale, demo::PageFrames());
    char detail[160];
    if (e.parameter[0] == '\0') {
        std::snprintf(detail, sizeof detail, "no parameter");
    } else {
        // %g prints six significant digits, which hides the float's rounding: 12 steps of 0.05
        // show as 0.6. snprintf cuts a longer text to fit the buffer.
        std::snprintf(detail, sizeof detail, "%s = %g", e.parameter,
                      static_cast<double>(static_cast<float>(value) * e.scale));
    }
    char title[96];
    // Pages count from 0 in the code and from 1 on the screen.
    std::snprintf(title, sizeof title, "%d/%zu  voDraw::%s", page + 1, effects.size(), e.name);
    demo::Title(title, detail);
}

}  // namespace

int main(int argc, char** argv) {
    return demo::Run(argc, argv,
                     {"effects", "←/→ effect   +/− parameter   Esc quit", Load, Frame, nullptr});
}
