#include "draw/display.h"
#include "draw/present.h"
#include "draw/wipe.h"
#include "fake_clock.h"
#include "game/stage_frame.h"
#include "platform/midi.h"
#include "platform/window.h"
#include "shell_fixture.h"
#include "sound/midi.h"
#include "system/entry.h"
#include "system/error_box.h"
#include "system/frame_clock.h"
#include "system/shell.h"

namespace {

// The shell started as the game starts it, on SDL's dummy video driver, with
// the clock in the test's hands.
class Shell : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        clock.now = 10000;
        clock.stepPerRead = 1;
        char name[] = "picoratta";
        char* argv[] = {name};
        const uint32_t seed = 1;
        ASSERT_TRUE(voSystem::StartUp(1, argv, false, stageGame, &seed));
        ASSERT_TRUE(platform::HasMainWindow());
        Drain();
    }
    void TearDown() override {
        platform::DestroyMainWindow();
        ShellTest::TearDown();
    }
    // Runs the loop until WM_QUIT; the messages handled on the way.
    std::vector<uint32_t> RunToQuit() {
        std::vector<uint32_t> handled;
        for (int pass = 0; pass < 100; ++pass) {
            platform::Message m;
            while (platform::TakeMessage(&m)) {
                handled.push_back(m.message);
                if (m.message == WM_QUIT) return handled;
                voSystem::WindowProc(m.message, m.wParam, m.lParam);
            }
            voSystem::FramePass();
        }
        return handled;
    }
    FakeClock clock;
};

TEST_F(Shell, StartUpSetsTheWindowAndTheStage) {
    EXPECT_EQ(voSystem::windowWidth, 800);
    EXPECT_EQ(voSystem::windowHeight, 600);
    EXPECT_EQ(voSystem::windowOptions, 3);
    EXPECT_EQ(voSystem::fullScreen, 0);
    EXPECT_EQ(voSystem::Scene, 1);
    EXPECT_EQ(voSystem::frameRate, 75u);
    EXPECT_EQ(voSystem::framePeriod, 13u);
}

// A game of counters: the shell calls what it was handed, and only that.
struct CountingGame {
    static inline int loads, frames, releases;
    static void Load() {
        ++loads;
        voSystem::Scene = 1;
    }
    static void Frame() { ++frames; }
    static void Release() { ++releases; }
};

TEST_F(ShellTest, TheShellRunsTheGameItIsHanded) {
    CountingGame::loads = CountingGame::frames = CountingGame::releases = 0;
    const voSystem::Game counting = {CountingGame::Load, CountingGame::Frame,
                                     CountingGame::Release};
    char name[] = "picoratta";
    char* argv[] = {name};
    const uint32_t seed = 1;
    ASSERT_TRUE(voSystem::StartUp(1, argv, false, counting, &seed));
    voSystem::SetFrameWaitSkipped(true);
    EXPECT_EQ(CountingGame::loads, 1);
    EXPECT_EQ(CountingGame::frames, 0);
    Frame();
    Frame();
    EXPECT_EQ(CountingGame::frames, 2);
    voSystem::Scene = 2;  // not the game's scene: no frame of it
    Frame();
    EXPECT_EQ(CountingGame::frames, 2);
    voSystem::Shutdown();
    voSystem::Shutdown();  // the body runs once, and so does the release
    EXPECT_EQ(CountingGame::releases, 1);
    EXPECT_EQ(CountingGame::loads, 1);
    voSystem::SetFrameWaitSkipped(false);
    platform::DestroyMainWindow();
}

TEST_F(Shell, EscapeShutsDownThroughOnePostedClose) {
    Post(WM_KEYDOWN, VK_ESCAPE);
    Post(WM_KEYUP, VK_ESCAPE);
    Post(WM_KEYDOWN, VK_ESCAPE);  // a second Escape before the close is handled
    std::vector<uint32_t> handled = RunToQuit();
    EXPECT_EQ(std::count(handled.begin(), handled.end(), WM_CLOSE), 1);
    EXPECT_EQ(handled.back(), WM_QUIT);
    EXPECT_EQ(voSystem::closeState, 2);
    EXPECT_FALSE(platform::HasMainWindow());
}

TEST_F(Shell, EscapeEndsTheLoop) {
    Post(WM_KEYDOWN, VK_ESCAPE);
    int passes = 0;
    while (voSystem::RunMessagesThenFramePass() && passes < 100) ++passes;
    EXPECT_LT(passes, 100);
    EXPECT_FALSE(voSystem::RunMessagesThenFramePass());  // stays ended
}

TEST_F(Shell, CloseBoxShutsDownWithoutPostingAnotherClose) {
    Post(WM_CLOSE);
    std::vector<uint32_t> handled = RunToQuit();
    EXPECT_EQ(handled, (std::vector<uint32_t>{WM_CLOSE, WM_QUIT}));
    EXPECT_EQ(voSystem::closeState, 2);
    // A close request arriving after the shutdown runs it no more.
    voSystem::WindowProc(WM_CLOSE, 0, 0);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(Shell, EndIfErrorShutsDownOnlyAfterAnError) {
    voSystem::errorFlag = 0;  // the stage's pictures are not in the test's folder
    EXPECT_EQ(voSystem::EndIfError(), 0);
    EXPECT_TRUE(Drain().empty());
    voSystem::errorFlag = 1;
    EXPECT_EQ(voSystem::EndIfError(), 1);
    EXPECT_EQ(Drain(), std::vector<uint32_t>{WM_CLOSE});
    EXPECT_EQ(voSystem::closeState, 2);
}

// A tool that opens the display without the shell has nothing to shut down:
// Escape and a refusal end nothing there.
TEST_F(Shell, WithoutTheShellsHandlerNothingIsShutDown) {
    EXPECT_EQ(voSystem::shutdownHandler, &voSystem::Shutdown);  // set by InitState
    voSystem::shutdownHandler = nullptr;
    voSystem::KeyDown(VK_ESCAPE);
    voSystem::errorFlag = 1;
    EXPECT_EQ(voSystem::EndIfError(), 1);
    EXPECT_EQ(voSystem::closeState, 0);
    EXPECT_TRUE(Drain().empty());
    voSystem::errorFlag = 0;
}

TEST_F(Shell, ReactivationKeepsTheInactiveTimeOutOfFrameTime) {
    voSystem::Scene = 0;  // the stage would fix frameTime at 1/60
    Post(WM_ACTIVATEAPP, 1);
    Frame();
    Post(WM_ACTIVATEAPP, 0);
    Frame();
    EXPECT_EQ(voSystem::appActive, 0);
    clock.now += 5000;
    Post(WM_ACTIVATEAPP, 1);
    Frame();
    EXPECT_LT(voSystem::frameTime, 0.005f);
    // Without the activation the same gap is measured.
    clock.now += 5000;
    Frame();
    EXPECT_GT(voSystem::frameTime, 4.9f);
}

TEST_F(Shell, FramesRunWhileInactive) {
    Post(WM_ACTIVATEAPP, 0);
    Frame();
    uint32_t before = voSystem::lastFrameTime;
    Frame();
    EXPECT_NE(voSystem::lastFrameTime, before);  // a frame pass measured time
}

TEST_F(Shell, MoveGivesSignedClientOrigin) {
    voSystem::WindowProc(WM_MOVE, 0, MakeLParam(-40, -12));
    EXPECT_EQ(voSystem::clientOriginX, -40);
    EXPECT_EQ(voSystem::clientOriginY, -12);
    EXPECT_EQ(voSystem::clientScreenRect.right, 760);
    EXPECT_EQ(voSystem::clientScreenRect.bottom, 588);
}

// The cursor position under the dummy driver stays at (0, 0); moving the
// window's origin puts it inside or outside the picture.
TEST_F(Shell, CursorIsHiddenOverThePictureAndShowCalledOnlyOnAChange) {
    struct Step {
        int originX, originY;
        int32_t shown;
        int calls;
    } steps[] = {
        {100, 100, 1, 0}, {0, 0, 0, 1},    {0, 0, 0, 1}, {-799, -599, 0, 1},
        {-800, 0, 1, 2},  {0, -600, 1, 2}, {0, 0, 0, 3},
    };
    int base = platform::CursorVisibilityCalls();
    for (const Step& s : steps) {
        Post(WM_MOVE, 0, MakeLParam(s.originX, s.originY));
        Frame();
        EXPECT_EQ(voSystem::cursorShown, s.shown) << s.originX << "," << s.originY;
        EXPECT_EQ(platform::CursorVisibilityCalls() - base, s.calls)
            << s.originX << "," << s.originY;
    }
    // While an engine message box is open the rule leaves the cursor alone.
    voSystem::messageBoxOpen = 1;
    Post(WM_MOVE, 0, MakeLParam(100, 100));
    Frame();
    EXPECT_EQ(platform::CursorVisibilityCalls() - base, 3);
    voSystem::messageBoxOpen = 0;
}

TEST_F(Shell, BlinkIsOnForOneSecondAndOffFor200Milliseconds) {
    clock.stepPerRead = 0;
    voSystem::SetFrameWaitSkipped(true);
    clock.now = 0;
    voSystem::InitState();
    voSystem::windowOptions = 3;
    struct Step {
        uint32_t at;
        int32_t on;
    } steps[] = {{0, 1}, {999, 1}, {1000, 0}, {1199, 0}, {1200, 1}, {2199, 1}, {2200, 0}};
    for (const Step& s : steps) {
        clock.now = s.at;
        Frame();
        EXPECT_EQ(voSystem::blinkOn, s.on) << s.at;
    }
    voSystem::SetFrameWaitSkipped(false);
}

TEST_F(Shell, SceneChangedMarksTheFirstPassOfANewScene) {
    voSystem::SetFrameWaitSkipped(true);
    Frame();
    EXPECT_EQ(voSystem::previousScene, 1);
    EXPECT_EQ(voSystem::sceneChanged, 0);
    voSystem::Scene = 2;
    Frame();
    EXPECT_EQ(voSystem::sceneChanged, 1);
    Frame();
    EXPECT_EQ(voSystem::sceneChanged, 0);
    voSystem::SetFrameWaitSkipped(false);
}

TEST_F(Shell, FadeOutPassesPresentInsteadOfTheSceneThenSwitchScene) {
    Frame();  // the first scene's first pass
    clock.sleeps.clear();
    clock.sleepsUntil.clear();
    voSystem::nextScene = 3;
    voDraw::FadeOut();
    for (int pass = 1; pass <= 10; ++pass) {
        EXPECT_EQ(voSystem::Scene, 1) << pass;
        Frame();
    }
    EXPECT_EQ(voDraw::fadeDirection, 0);
    EXPECT_EQ(voSystem::Scene, 3);
    EXPECT_EQ(voSystem::sceneChanged, 1);
    EXPECT_TRUE(clock.sleeps.empty());  // no frame wait during the fade
    EXPECT_TRUE(clock.sleepsUntil.empty());
    Frame();
    EXPECT_EQ(voSystem::sceneChanged, 0);
}

TEST_F(Shell, ASceneChangeGivesARunningWipeItsClipWindowBack) {
    Frame();
    voDraw::wipeSaved = {0, 0, 800, 600};
    voDraw::clipWindow = {100, 100, 700, 500};
    voDraw::wipeState = 1;
    Frame();  // same scene: the wipe goes on
    EXPECT_EQ(voDraw::wipeState, 1);
    voSystem::Scene = 2;
    Frame();
    EXPECT_EQ(voDraw::wipeState, 0);
    EXPECT_EQ(voDraw::clipWindow.left, 0);
    EXPECT_EQ(voDraw::clipWindow.bottom, 600);
}

TEST_F(Shell, PausedPassesRunNeitherFadesNorScenes) {
    voSystem::paused = 1;
    voDraw::FadeOut();
    clock.sleeps.clear();
    clock.sleepsUntil.clear();
    for (int pass = 0; pass < 3; ++pass) Frame();
    EXPECT_EQ(voDraw::fadeStep, 1);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_TRUE(clock.sleepsUntil.empty());
    voSystem::paused = 0;
    Frame();
    EXPECT_EQ(voDraw::fadeStep, 2);
    voDraw::fadeStep = voDraw::fadeDirection = 0;
    voSystem::fadeShown = 0;
}

// The end of a MIDI piece is checked with the sequencer only while a piece
// is open and only for a successful notification.
TEST_F(ShellTest, MidiNotificationAsksTheSequencerWhileAPieceIsOpen) {
    std::vector<std::string> commands;
    platform::SetMciTrace(&commands);
    struct Case {
        int32_t open;
        uintptr_t code;
        bool asks;
    } cases[] = {
        {0, MCI_NOTIFY_SUCCESSFUL, false}, {1, 2, false}, {1, MCI_NOTIFY_SUCCESSFUL, true}};
    for (const Case& c : cases) {
        commands.clear();
        midiOpen = c.open;
        voSystem::WindowProc(MM_MCINOTIFY, c.code, 0);
        EXPECT_EQ(!commands.empty() && commands[0] == "status midi mode", c.asks)
            << c.open << " " << c.code;
        if (!c.asks) {
            EXPECT_TRUE(commands.empty());
        }
    }
    midiOpen = 0;
    platform::SetMciTrace(nullptr);
}

TEST_F(Shell, ScreenSaverIsRefused) {
    EXPECT_EQ(voSystem::WindowProc(WM_SYSCOMMAND, SC_SCREENSAVE | 0x3, 0), 0);
}

}  // namespace
