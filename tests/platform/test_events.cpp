// The translation of SDL's events into the shell's messages, driven by
// pushing events into SDL's own queue on the dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/events.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {

// Feeds made-up SDL events in at one end and compares the messages that come out at the other. The
// static helpers push key, button and window events; Take then empties the shell's queue, and
// Messages reduces the result to pairs of message and wParam. SDL's queue, the message queue and
// the key state belong to the process and not to the fixture, so each test starts by draining what
// the window's creation left and ends by destroying the window and clearing the queue.
class Events : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::CreateMainWindow("test", 800, 600));
        // Creating a window queues events of its own, which would otherwise appear before the
        // first message a test expects.
        Take();
        platform::ClearMessages();
    }
    void TearDown() override {
        platform::DestroyMainWindow();
        platform::ClearMessages();
    }
    static std::vector<platform::Message> Take() {
        std::vector<platform::Message> taken;
        platform::Message m;
        while (platform::TakeMessage(&m)) taken.push_back(m);
        return taken;
    }
    static void Key(Uint32 type, SDL_Scancode code, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        // Just the scancode and modifiers are filled in; the key symbol stays 0, so the expected
        // messages cannot depend on it.
        e.key.keysym.scancode = code;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    // Takes the time as an argument because the double-click rule depends on it; SDL_PushEvent
    // would overwrite it with the current tick count.
    static void Button(Uint32 type, Uint8 button, Uint32 time, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.timestamp = time;
        e.button.x = x;
        e.button.y = y;
        SDL_PeepEvents(&e, 1, SDL_ADDEVENT, 0, 0);  // keeps the time stamp
    }
    static void Window(Uint8 event, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = data1;
        e.window.data2 = data2;
        SDL_PushEvent(&e);
    }
    static std::vector<std::pair<uint32_t, uintptr_t>> Messages() {
        std::vector<std::pair<uint32_t, uintptr_t>> out;
        for (const platform::Message& m : Take()) {
            // Mouse moves are left out so that a stray pointer report cannot upset the exact
            // comparisons. The lParam is dropped too; tests that need it call Take.
            if (m.message != WM_MOUSEMOVE) out.push_back({m.message, m.wParam});
        }
        return out;
    }
};

using Pairs = std::vector<std::pair<uint32_t, uintptr_t>>;

TEST_F(Events, KeysBecomeVirtualKeyMessages) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    Key(SDL_KEYDOWN, SDL_SCANCODE_C);
    Key(SDL_KEYDOWN, SDL_SCANCODE_C);  // a repeat is another key-down
    Key(SDL_KEYUP, SDL_SCANCODE_C);
    // Digits and letters use their ASCII codes as virtual keys, hence '7' and 'C' below.
    Key(SDL_KEYDOWN, SDL_SCANCODE_7);
    Key(SDL_KEYDOWN, SDL_SCANCODE_F10);  // F10 is a system key
    Key(SDL_KEYDOWN, SDL_SCANCODE_F4, KMOD_LALT);
    Key(SDL_KEYUP, SDL_SCANCODE_F4, KMOD_LALT);  // released with Alt: a plain key-up
    Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(Messages(), (Pairs{{WM_KEYDOWN, VK_LEFT},
                                 {WM_KEYDOWN, 'C'},
                                 {WM_KEYDOWN, 'C'},
                                 {WM_KEYUP, 'C'},
                                 {WM_KEYDOWN, '7'},
                                 {WM_SYSKEYDOWN, VK_F10},
                                 {WM_SYSKEYDOWN, VK_F4},
                                 {WM_KEYUP, VK_F4},
                                 {WM_KEYDOWN, VK_ESCAPE}}));
}

TEST_F(Events, BothShiftKeysAreOneKey) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT);
    Key(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT);
    // The right Shift is still held, so this release must give no message: the list below has two
    // presses and no key-up.
    Key(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(Messages(), (Pairs{{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, VK_SHIFT}}));
    EXPECT_TRUE(platform::KeyIsDown(VK_SHIFT));
    Key(SDL_KEYUP, SDL_SCANCODE_RSHIFT);
    EXPECT_EQ(Messages(), (Pairs{{WM_KEYUP, VK_SHIFT}}));
    EXPECT_FALSE(platform::KeyIsDown(VK_SHIFT));
}

TEST_F(Events, KeyStateChangesWhenTheMessageIsTaken) {
    // Posted straight to the message queue, past SDL. Both messages are waiting before the first
    // check, so the state can follow only the taking, one message at a time.
    platform::PostMessage(WM_KEYDOWN, 'V', 0);
    platform::PostMessage(WM_KEYUP, 'V', 0);
    EXPECT_FALSE(platform::KeyIsDown('V'));
    platform::Message m;
    ASSERT_TRUE(platform::TakeMessage(&m));
    EXPECT_TRUE(platform::KeyIsDown('V'));
    ASSERT_TRUE(platform::TakeMessage(&m));
    EXPECT_FALSE(platform::KeyIsDown('V'));
}

TEST_F(Events, LosingTheFocusReleasesEveryKey) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_UP);
    Key(SDL_KEYDOWN, SDL_SCANCODE_C);
    // Keys let go while another window has the focus are not reported here, so without made-up
    // key-ups they would stay down. The loss is announced first, then C is released before Up
    // because its scancode is lower.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Messages(), (Pairs{{WM_KEYDOWN, VK_UP},
                                 {WM_KEYDOWN, 'C'},
                                 {WM_ACTIVATEAPP, 0},
                                 {WM_KEYUP, 'C'},  // in scancode order
                                 {WM_KEYUP, VK_UP},
                                 {WM_ACTIVATEAPP, 1}}));
    EXPECT_FALSE(platform::KeyIsDown('C'));
}

TEST_F(Events, CloseRequestsAndMoves) {
    // The window's close button and SDL's quit event each give a close message of their own; the
    // two are not merged.
    Window(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The negative x checks that the sign survives packing into lParam.
    Window(SDL_WINDOWEVENT_MOVED, -30, 40);
    std::vector<platform::Message> taken = Take();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].message, WM_CLOSE);
    EXPECT_EQ(taken[1].message, WM_CLOSE);
    EXPECT_EQ(taken[2].message, WM_MOVE);
    EXPECT_EQ(taken[2].lParam, MakeLParam(-30, 40));
}

// Double clicks: same button, within 500 ms and a 4 × 4 pixel box; the
// third press of a quick series is a plain press.
TEST_F(Events, DoubleClicksFollowTheOldRule) {
    // Each row is judged against the one before it. 1300 is 300 ms later and 2 pixels away, a
    // double click; 1901 is 501 ms after 1400, one too many; 2000 is soon enough but 3 pixels to
    // the right. The last row comes exactly 500 ms after its partner and still counts.
    struct Press {
        Uint8 button;
        Uint32 time;
        int x, y;
        uint32_t message;
    } presses[] = {
        {SDL_BUTTON_LEFT, 1000, 100, 100, WM_LBUTTONDOWN},
        {SDL_BUTTON_LEFT, 1300, 102, 98, WM_LBUTTONDBLCLK},
        {SDL_BUTTON_LEFT, 1400, 102, 98, WM_LBUTTONDOWN},   // third press
        {SDL_BUTTON_LEFT, 1901, 102, 98, WM_LBUTTONDOWN},   // too late
        {SDL_BUTTON_LEFT, 2000, 105, 98, WM_LBUTTONDOWN},   // too far
        {SDL_BUTTON_RIGHT, 2100, 105, 98, WM_RBUTTONDOWN},  // other button
        {SDL_BUTTON_RIGHT, 2600, 105, 98, WM_RBUTTONDBLCLK},
    };
    for (const Press& p : presses) {
        Button(SDL_MOUSEBUTTONDOWN, p.button, p.time, p.x, p.y);
        Button(SDL_MOUSEBUTTONUP, p.button, p.time + 10, p.x, p.y);
        std::vector<platform::Message> taken = Take();
        // Exactly two, so a double click replaces the plain press and is not sent in addition to
        // it.
        ASSERT_EQ(taken.size(), 2u);
        EXPECT_EQ(taken[0].message, p.message) << p.time;
        EXPECT_EQ(taken[0].lParam, MakeLParam(p.x, p.y));
        EXPECT_EQ(taken[1].message, p.button == SDL_BUTTON_LEFT ? WM_LBUTTONUP : WM_RBUTTONUP);
    }
}

TEST_F(Events, MousePositionsStayInsideThePicture) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = -5;
    e.motion.y = 900;
    SDL_PushEvent(&e);
    std::vector<platform::Message> taken = Take();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, WM_MOUSEMOVE);
    // The window is 800 by 600, so -5 is raised to 0 and 900 lowered to the last row, 599.
    EXPECT_EQ(taken[0].lParam, MakeLParam(0, 599));
}

TEST_F(Events, PostingFromOtherThreadsLosesNothing) {
    constexpr int kThreads = 4, each = 1000;
    std::vector<std::thread> posters;
    posters.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([t] {
            // The thread's number travels in wParam and its running count in lParam, so the reader
            // can tell the four streams apart however they interleave.
            for (int i = 0; i < each; ++i) platform::PostMessage(MM_MCINOTIFY, t, i);
        });
    }
    // Joining first makes sure all 4000 messages are queued before Take empties the queue.
    for (std::thread& p : posters) p.join();
    std::vector<int> next(kThreads, 0);
    for (const platform::Message& m : Take()) {
        ASSERT_EQ(m.message, MM_MCINOTIFY);
        EXPECT_EQ(m.lParam, next[m.wParam]++);  // each thread's order is kept
    }
    // The loop checks order; this catches messages missing from the end of a stream, which leave
    // no gap to notice.
    EXPECT_EQ(next, std::vector<int>(kThreads, each));
}

}  // namespace
