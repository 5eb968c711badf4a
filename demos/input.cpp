// Input as the engine reads it: a game pad's latches, ramps, keypad digit
// and virtual stick drawn live (V attaches a virtual pad that the keyboard
// drives, when no real one is there); the mouse's position, buttons and
// double clicks; the codes GetCommand reports; the capture mode.
#include "system/input.h"

#include <cstdio>
#include <deque>
#include <string>

#include "draw/draw.h"
#include "draw/primitives.h"
#include "platform/joystick.h"
#include "platform/messages.h"
#include "skeleton/demo.h"
#include "system/joystick.h"

namespace {

constexpr int kPad = 0;
constexpr float kStickSpeed = 200, kRampSpeed = 120;  // per second
// The virtual pad's axes cover the full unsigned 16-bit range, with the rest position in the
// middle.
constexpr int kAxisLow = 0, kAxisCentre = 32767, kAxisHigh = 65535;
constexpr int kStickX = 150, kStickY = 220, kStickRadius = 80;
constexpr size_t kCommandLog = 8;
// The position in this array is the button's bit: Z sets bit 0 and S bit 3.
constexpr int kPadKeys[4] = {'Z', 'X', 'A', 'S'};  // buttons 1 to 4 of the virtual pad

// True only after AttachVirtualPad has succeeded. It gates the keyboard driving and the detach at
// exit.
bool virtualPad = false;
int leftDoubles = 0, rightDoubles = 0;
// Newest code first, at most kCommandLog entries.
std::deque<int> commands;
// The value of capturedKey in the frame before; Capture needs it to tell a new press from a held
// key.
int previousCaptured = 0;

// Packs red into the lowest byte: Colour(255, 220, 80) is 0x50DCFF. Parts are not masked, so each
// must be 0 to 255 or it spills into its neighbour.
uint32_t Colour(int r, int g, int b) {
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b) << 16;
}

void DriveVirtualPad() {
    if (demo::Pushed('V')) {
        // When the pad is on, the left side is false and no attach is tried, so V switches it off.
        // When it is off, the flag takes the result of the attach, and a failure leaves it off.
        virtualPad = !virtualPad && platform::AttachVirtualPad();
        // Runs after switching off and also after a failed attach.
        if (!virtualPad) platform::DetachVirtualPad();
        // The centres are read before this frame's arrows are sent below, so an arrow held
        // together with V is not sent ahead of the reading.
        JoyReadCenters();  // the pad rests in its centre now
    }
    if (!virtualPad) return;
    // Left wins if both arrows are held, as does Up on the other axis; with neither, the axis goes
    // back to its centre.
    const int x = demo::Held(VK_LEFT) ? kAxisLow : demo::Held(VK_RIGHT) ? kAxisHigh : kAxisCentre;
    const int y = demo::Held(VK_UP) ? kAxisLow : demo::Held(VK_DOWN) ? kAxisHigh : kAxisCentre;
    uint32_t buttons = 0;
    for (int b = 0; b < 4; ++b) {
        // Z and A held together give 1 | 4 = 5.
        if (demo::Held(kPadKeys[b])) buttons |= 1u << b;
    }
    platform::SetVirtualPad(x, y, buttons);
}

// Takes all the readings first and then draws them.
void Pad() {
    int sx, sy, px, py, dx, dy, latches[4], ramps[4];
    JoyStick(kPad, &sx, &sy);
    JoyPosition(kPad, &px, &py);
    JoyDirection(kPad, &dx, &dy);
    const int digit = JoyDirection8(kPad);
    JoyButtonLatches(kPad, &latches[0], &latches[1], &latches[2], &latches[3]);
    JoyButtonRamps(kPad, &ramps[0], &ramps[1], &ramps[2], &ramps[3]);

    // The virtual stick in its circle, -100 to 100 on each axis.
    voDraw::DrawRect(kStickX - kStickRadius, kStickY - kStickRadius, kStickX + kStickRadius,
                     kStickY + kStickRadius, Colour(20, 30, 60), Colour(120, 140, 200), 1);
    // Multiplying before dividing keeps the integer arithmetic from losing the fraction: 50 * 80 /
    // 100 is 40 pixels, while 50 / 100 alone would be 0.
    voDraw::DrawLine(kStickX, kStickY, kStickX + sx * kStickRadius / 100,
                     kStickY + sy * kStickRadius / 100, Colour(255, 220, 80), 3);
    voDraw::DrawRect(kStickX + sx * kStickRadius / 100 - 6, kStickY + sy * kStickRadius / 100 - 6,
                     kStickX + sx * kStickRadius / 100 + 6, kStickY + sy * kStickRadius / 100 + 6,
                     Colour(255, 220, 80), 0, 1);
    // The keypad digit on a keypad.
    for (int key = 1; key <= 9; ++key) {
        // Lays the digits out as on a keypad, with 1 to 3 at the bottom: 7 lands in column 0, row
        // 0, and 3 in column 2, row 2. A digit outside 1 to 9 lights no key.
        const int col = (key - 1) % 3, row = 2 - (key - 1) / 3;
        const int left = 270 + 34 * col, top = 150 + 34 * row;
        voDraw::DrawRect(left, top, left + 30, top + 30,
                         key == digit ? Colour(80, 220, 120) : Colour(40, 50, 70),
                         Colour(140, 140, 160), 1);
        demo::Text(left + 10, top + 6, std::to_string(key), 16);
    }
    // Latches (0 off, 1 pushed, 3 held, 2 released) and ramps.
    for (int b = 0; b < 4; ++b) {
        const int top = 330 + 34 * b;
        // Any latch value other than 1, 2 or 3 gets the dark colour of an idle button.
        voDraw::DrawRect(60, top, 90, top + 28,
                         latches[b] == 1   ? Colour(255, 240, 80)
                         : latches[b] == 3 ? Colour(80, 200, 120)
                         : latches[b] == 2 ? Colour(220, 90, 80)
                                           : Colour(40, 50, 70),
                         Colour(140, 140, 160), 1);
        voDraw::DrawRect(110, top + 6, 110 + 2 * 100, top + 22, Colour(30, 30, 40), 0, 1);
        // Two pixels for each unit of the ramp, so a ramp of 100 just fills the 200-pixel track
        // drawn before it.
        voDraw::DrawRect(110, top + 6, 110 + 2 * ramps[b], top + 22, Colour(90, 160, 255), 0, 1);
        char line[64];
        std::snprintf(line, sizeof line, "%d  latch %d  ramp %d", b + 1, latches[b], ramps[b]);
        demo::Text(320, top + 5, line, 15);
    }
    char line[128];
    std::snprintf(line, sizeof line, "pad 0%s: position %d, %d  direction %d, %d  stick %d, %d",
                  virtualPad ? " (virtual)" : "", px, py, dx, dy, sx, sy);
    demo::Text(40, 78, line, 15, 0x80E0FF);
}

// Meant to run once a frame: each call counts the double-click flags and takes one GetCommand
// code.
void Mouse() {
    using namespace voSystem;
    // Adds one in each frame that finds the flag set, so a double click counts once only if its
    // flag lasts a single frame.
    if (leftDoubleClicked) ++leftDoubles;
    if (rightDoubleClicked) ++rightDoubles;
    const int code = GetCommand(VK_SPACE, VK_RETURN, 1, 2);
    // Zero stands for no command and is not logged.
    if (code != 0) {
        commands.push_front(code);
        // The ninth code pushes the oldest one out at the back.
        if (commands.size() > kCommandLog) commands.pop_back();
    }
    voDraw::DrawLine(mouseX - 12, mouseY, mouseX + 13, mouseY, Colour(255, 255, 255), 1);
    voDraw::DrawLine(mouseX, mouseY - 12, mouseX, mouseY + 13, Colour(255, 255, 255), 1);
    const std::string lines[] = {
        "mouse " + std::to_string(mouseX) + ", " + std::to_string(mouseY) + "  moved " +
            std::to_string(mouseDX) + ", " + std::to_string(mouseDY),
        "left " + std::to_string(leftDown) + "  right " + std::to_string(rightDown) + "  held " +
            std::to_string(buttonHeld) + "  last " + std::to_string(lastButton),
        "double clicks: left " + std::to_string(leftDoubles) + ", right " +
            std::to_string(rightDoubles),
        "keyDown " + std::to_string(keyDown) + "  lastKey " + std::to_string(lastKey),
    };
    for (int i = 0; i < 4; ++i) demo::Text(470, 150 + 26 * i, lines[i], 15);
    std::string log = "GetCommand(Space, Return, 1, 2):";
    for (const int c : commands) log += " " + std::to_string(c);
    demo::Text(470, 270, log, 15, 0xFFE080);
}

// Switches capture with C, reading the key in one of two ways depending on whether capture is on.
void Capture() {
    using namespace voSystem;
    // While capture is on the latches read 0: C is seen as the captured key.
    const bool toggle =
        inputCapture ? capturedKey == 'C' && previousCaptured != 'C' : demo::Pushed('C');
    // Updated after the comparison, so the next frame compares against this frame's key. While
    // capture is on and C stays the captured key, only the first such frame toggles.
    previousCaptured = capturedKey;
    if (toggle && inputCapture) {
        EndCapture();
    } else if (toggle) {
        BeginCapture();
    }
    char line[128];
    std::snprintf(line, sizeof line, "capture %s  capturedKey %d  capturedClick %d",
                  inputCapture ? "ON (latches read 0)" : "off", capturedKey, capturedClick);
    demo::Text(40, 490, line, 16, inputCapture ? 0x60F0FF : 0xE0E0E0);
}

void Load() {
    JoySetSpeeds(kPad, kStickSpeed, kRampSpeed);
}

// The virtual pad is driven before Pad reads it. The fill covers the whole screen, so it must come
// before anything is drawn, and the mouse cross lies over the pad's pictures because Mouse runs
// later.
void Frame() {
    DriveVirtualPad();
    voDraw::FillPixel(0, 0, demo::kWidth, demo::kHeight, 0x0841);
    Pad();
    Mouse();
    Capture();
    demo::Title("Joy*, the mouse, GetCommand, capture",
                "V virtual pad: arrows move it, Z X A S its buttons 1 to 4");
}

}  // namespace

int main(int argc, char** argv) {
    return demo::Run(
        argc, argv,
        {"input", "V virtual pad   arrows, Z X A S   mouse buttons   C capture   Esc quit", Load,
         Frame, [] {
             // Quitting with the virtual pad still on would otherwise leave it attached.
             if (virtualPad) platform::DetachVirtualPad();
         }});
}
