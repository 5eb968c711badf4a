/*
 * Drives the input state through window messages and checks what the game would read from it. Most
 * tests post messages, run one Frame(), which handles them and then ends the pass, and look at the
 * globals or poll a key. Flags that a pass clears can be seen only between the two, so those tests
 * call WindowProc themselves. Capture, a fade and the viewer are states that take keys away from
 * the normal path, and a test that enters one also leaves it.
 */
#include <string>

#include "shell_fixture.h"
#include "system/input.h"

namespace {

using Input = ShellTest;

// One frame's events for a key, then the latch after the frame's poll.
enum Event { kNone, kPress, kRelease, kPressRelease, kReleasePress };
// A latch is 0 for a key at rest, 1 on the first poll that finds it down, 3 while it stays down
// and 2 on the first poll after its release. A press straight after the 2 gives 3, not 1, because
// the latch had not yet returned to 0.
struct LatchCase {
    std::string name;
    std::vector<Event> frames;
    std::vector<int32_t> latches;
};

TEST_F(Input, PollKeyLatchFollowsTheKeyAsOfTheLastMessage) {
    const LatchCase cases[] = {
        {"held three frames", {kPress, kNone, kNone, kRelease, kNone}, {1, 3, 3, 2, 0}},
        {"tapped between polls", {kPressRelease, kNone}, {0, 0}},
        {"let go and pressed again between polls", {kPress, kReleasePress, kNone}, {1, 3, 3}},
        {"pressed after a release poll", {kPress, kRelease, kPress}, {1, 2, 3}},
    };
    for (const LatchCase& c : cases) {
        int32_t latch = 0;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            Event e = c.frames[i];
            // The order of these three lines is the order of posting. A combined event puts both
            // messages before the same frame, so the poll sees only the state the last one left:
            // up for a tap, down for a release and new press.
            if (e == kPress || e == kPressRelease) Post(WM_KEYDOWN, 'C');
            if (e == kRelease || e == kPressRelease || e == kReleasePress) Post(WM_KEYUP, 'C');
            if (e == kReleasePress) Post(WM_KEYDOWN, 'C');
            Frame();
            PollKey('C', &latch);
            EXPECT_EQ(latch, c.latches[i]) << c.name << ", frame " << i;
        }
        // Some cases end with the key down; this lets it go so that the next one starts with it
        // up.
        Post(WM_KEYUP, 'C');
        Frame();
    }
}

TEST_F(Input, CaptureForcesLatchesOffAndDivertsKeys) {
    int32_t latch = 0;
    voSystem::BeginCapture();
    Post(WM_KEYDOWN, VK_ESCAPE);
    Post(WM_LBUTTONDOWN);
    Post(WM_RBUTTONDOWN);
    Frame();
    PollKey(VK_ESCAPE, &latch);
    EXPECT_EQ(latch, 0);
    EXPECT_EQ(voSystem::capturedKey, VK_ESCAPE);
    // The captured click is the left button's, even though the right was pressed after it.
    EXPECT_EQ(voSystem::capturedClick, 1);
    // The normal key and button state stays untouched during capture, so a captured press is not
    // also acted on as a game key.
    EXPECT_EQ(voSystem::keyDown, 0);
    EXPECT_EQ(voSystem::rightDown, 0);
    EXPECT_EQ(voSystem::closeState, 0);  // Escape did not reach the key handler
    EXPECT_TRUE(Drain().empty());
    Post(WM_KEYUP, VK_ESCAPE);
    Post(WM_LBUTTONUP);
    Frame();
    EXPECT_EQ(voSystem::capturedKey, 0);
    EXPECT_EQ(voSystem::capturedClick, 0);
    voSystem::EndCapture();
    Post(WM_KEYDOWN, 'V');
    Frame();
    PollKey('V', &latch);
    // Keys latch normally again as soon as capture ends.
    EXPECT_EQ(latch, 1);
}

TEST_F(Input, SystemKeysBySysKeyMode) {
    struct Case {
        int mode;
        int key;
        int32_t keyDownAfter;
    } cases[] = {
        {0, 'X', 0}, {0, VK_MENU, 0}, {2, VK_MENU, 0}, {2, 'X', 'X'}, {1, VK_MENU, VK_MENU},
    };
    // Mode 0 swallows both Alt and X, mode 2 swallows Alt but lets X through, and mode 1 lets Alt
    // through.
    for (const Case& c : cases) {
        voSystem::keyDown = 0;
        voSystem::SetSysKeyMode(c.mode);
        EXPECT_EQ(voSystem::WindowProc(WM_SYSKEYDOWN, c.key, 0), 0);
        EXPECT_EQ(voSystem::keyDown, c.keyDownAfter) << c.mode << " " << c.key;
    }
    // Alt+F4 with system keys swallowed does not close the window.
    voSystem::SetSysKeyMode(0);
    voSystem::WindowProc(WM_SYSKEYDOWN, VK_F4, 0);
    EXPECT_TRUE(Drain().empty());
    voSystem::SetSysKeyMode(1);
    voSystem::WindowProc(WM_SYSKEYDOWN, VK_F4, 0);
    // Alt+F4 only posts the close message; the window procedure does not close anything itself.
    EXPECT_EQ(Drain(), std::vector<uint32_t>{WM_CLOSE});
}

TEST_F(Input, ButtonsAndDoubleClicks) {
    Post(WM_LBUTTONDOWN);
    Post(WM_RBUTTONDOWN);
    Frame();
    // The later press wins: 2 stands for the right button.
    EXPECT_EQ(voSystem::buttonHeld, 2);
    EXPECT_EQ(voSystem::lastButton, 2);
    Post(WM_LBUTTONUP);
    Frame();
    EXPECT_EQ(voSystem::buttonHeld, 2);  // the left's kRelease leaves the right
    EXPECT_EQ(voSystem::leftDown, 0);
    EXPECT_EQ(voSystem::rightDown, 1);
    Post(WM_RBUTTONUP);
    Frame();
    EXPECT_EQ(voSystem::buttonHeld, 0);

    // A double click: down, up, double-click message, up. The second press
    // sets only the double-click flag, for exactly one pass.
    Post(WM_LBUTTONDOWN);
    EXPECT_TRUE(voSystem::RunMessagesThenFramePass());
    EXPECT_EQ(voSystem::leftClicked, 0);  // cleared at the end of the pass
    // The latch outlasts the pass that cleared leftClicked.
    EXPECT_EQ(voSystem::leftClickLatch, 1);
    Post(WM_LBUTTONUP);
    Post(WM_LBUTTONDBLCLK);
    // Between messages and pass: handled, then checked before the pass ends.
    platform::Message m;
    while (platform::TakeMessage(&m)) voSystem::WindowProc(m.message, m.wParam, m.lParam);
    EXPECT_EQ(voSystem::leftDoubleClicked, 1);
    EXPECT_EQ(voSystem::leftDown, 0);
    // The second press arrives as a double-click message in place of a button-down, so it does not
    // count as holding the button.
    EXPECT_EQ(voSystem::buttonHeld, 0);
    EXPECT_EQ(voSystem::leftClicked, 0);
    voSystem::FramePass();
    EXPECT_EQ(voSystem::leftDoubleClicked, 0);
}

TEST_F(Input, MousePositionAndMovement) {
    Post(WM_MOUSEMOVE, 0, MakeLParam(799, 599));
    Frame();
    EXPECT_EQ(voSystem::mouseX, 799);
    EXPECT_EQ(voSystem::mouseY, 599);
    // Movement is the difference from the last position, which starts at 0; the next move, from
    // (799, 599) to (790, 600), gives -9 and 1.
    EXPECT_EQ(voSystem::mouseDX, 799);
    Post(WM_MOUSEMOVE, 0, MakeLParam(790, 600));
    Frame();
    EXPECT_EQ(voSystem::mouseDX, -9);
    EXPECT_EQ(voSystem::mouseDY, 1);
    Post(WM_MOUSEMOVE, 0, MakeLParam(-1, -2));  // the low and high halves are unsigned
    Frame();
    // A position left of or above the window therefore reads as a large positive number: -1
    // becomes 65535. A test for less than 0 would never be true.
    EXPECT_EQ(voSystem::mouseX, 0xFFFF);
    EXPECT_EQ(voSystem::mouseY, 0xFFFE);
}

// GetCommand(VK_RETURN, 1, 0) once per frame over a scripted sequence.
TEST_F(Input, GetCommandReportsAPressOnceItIsLetGo) {
    // The messages of one frame, as message and wParam, and what GetCommand returns after it.
    struct Step {
        std::vector<std::pair<uint32_t, int>> messages;
        int result;
    };
    struct Case {
        std::string name;
        std::vector<Step> steps;
    } cases[] = {
        {"Return pressed and let go",
         {{{{WM_KEYDOWN, VK_RETURN}}, 0}, {{}, 0}, {{{WM_KEYUP, VK_RETURN}}, VK_RETURN}, {{}, 0}}},
        {"Return, then Space, both let go",
         {{{{WM_KEYDOWN, VK_RETURN}}, 0},
          {{{WM_KEYDOWN, VK_SPACE}}, 0},
          {{{WM_KEYUP, VK_RETURN}, {WM_KEYUP, VK_SPACE}}, 0},
          {{}, 0}}},
        {"left click", {{{{WM_LBUTTONDOWN, 0}}, 0}, {{{WM_LBUTTONUP, 0}}, 1}, {{}, 0}}},
        {"a key not listed", {{{{WM_KEYDOWN, 'Z'}}, 0}, {{{WM_KEYUP, 'Z'}}, 0}}},
    };
    // The arguments list the accepted codes, with 1 for a left click. Return gives 0 while down,
    // its code in the frame it is let go, and 0 again after that. When Space is pressed before
    // Return is let go, the later press is not a listed one and nothing is reported.
    for (const Case& c : cases) {
        // The fixture sets up once per test, so the state is reset here for each case; otherwise a
        // press left over from one case could be reported in the next.
        SetUp();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            for (auto [message, code] : c.steps[i].messages) Post(message, code);
            Frame();
            EXPECT_EQ(voSystem::GetCommand(VK_RETURN, 1, 0), c.steps[i].result)
                << c.name << ", step " << i;
        }
    }
}

// The twelve messages wait in the queue for one frame, so the count follows releases and not
// frames. Three releases of Shift flip the toggle 0, 1, 0, 1.
TEST_F(Input, WatchedKeyAndShiftToggleCountReleases) {
    voSystem::WatchKey('W');
    for (int i = 0; i < 3; ++i) {
        Post(WM_KEYDOWN, 'W');
        Post(WM_KEYUP, 'W');
        Post(WM_KEYDOWN, VK_SHIFT);
        Post(WM_KEYUP, VK_SHIFT);
    }
    Frame();
    EXPECT_EQ(voSystem::WatchedKeyCount(), 3);
    EXPECT_EQ(voSystem::shiftToggle, 1);
    // Watching a key starts its count at 0, even if it is the key already watched.
    voSystem::WatchKey('W');
    EXPECT_EQ(voSystem::WatchedKeyCount(), 0);
}

TEST_F(Input, RightDoubleClickTogglesConfinementWhenAsked) {
    voSystem::WindowProc(WM_RBUTTONDBLCLK, 0, 0);
    // The double click does nothing until clipCursorInWindow is set.
    EXPECT_EQ(voSystem::IsCursorConfined(), 0);
    voSystem::clipCursorInWindow = 1;
    voSystem::WindowProc(WM_RBUTTONDBLCLK, 0, 0);
    EXPECT_EQ(voSystem::IsCursorConfined(), 1);
    // wParam 0 means the program loses activation: the cursor is freed for other programs, but the
    // wish to confine it is kept, so coming back with wParam 1 confines it again.
    voSystem::WindowProc(WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(voSystem::IsCursorConfined(), 0);
    voSystem::WindowProc(WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(voSystem::IsCursorConfined(), 1);
    voSystem::WindowProc(WM_RBUTTONDBLCLK, 0, 0);
    EXPECT_EQ(voSystem::IsCursorConfined(), 0);
}

}  // namespace

namespace {

using InputWithPresentation = ShellTest;

TEST_F(InputWithPresentation, FadeAndViewerForceLatchesOff) {
    int32_t latch = 0;
    Post(WM_KEYDOWN, 'C');
    Frame();
    // Set by hand in place of a running fade. The key is still down, yet the poll reports 0.
    voSystem::fadeShown = 1;
    PollKey('C', &latch);
    EXPECT_EQ(latch, 0);
    voSystem::fadeShown = 0;
    PollKey('C', &latch);
    EXPECT_EQ(latch, 1);  // held through the fade: pushed on the first poll after it

    voSystem::viewerShown = 1;
    PollKey('C', &latch);
    EXPECT_EQ(latch, 0);
    Post(WM_KEYDOWN, 'X');
    Frame();
    EXPECT_EQ(voSystem::viewerKey, 'X');  // the viewer takes key-downs
    // Still the key from before the viewer opened: X went to viewerKey and did not replace it.
    EXPECT_EQ(voSystem::keyDown, 'C');
    Post(WM_KEYUP, 'X');
    Frame();
    EXPECT_EQ(voSystem::viewerKey, 0);
    // Left at 1, the flag would go on holding latches at 0 and diverting keys.
    voSystem::viewerShown = 0;
}

}  // namespace
