// Game controllers as keys, on a virtual controller: presses shared with the
// keyboard, Start as a pause, Back + Start held a second as Escape.
#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/events.h"
#include "platform/gamepad.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {

using Seen = std::vector<std::pair<uint32_t, uintptr_t>>;
// Drives a virtual controller and pushed keyboard events, then compares the key messages that come
// out, in order. A test sets inputs, drains the queue with Keys(), and only then asks for held
// keys or pause requests. The fixture gives each test its own window and controller and an empty
// queue, so the exact comparisons see only what the test caused. This constant is the hold time
// the Escape test waits out.
constexpr uint32_t kQuitHold = 1000;  // milliseconds of Back + Start

class Gamepad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::CreateMainWindow("test", 800, 600));
        platform::ConfigureGamepads(true, true);
        ASSERT_TRUE(platform::AttachVirtualController());
        // Creating the window and attaching the controller may leave messages behind; they are
        // dropped here so that they don't turn up in a test's first drain.
        Keys();
        platform::ClearMessages();
    }
    void TearDown() override {
        platform::DetachVirtualController();
        platform::DestroyMainWindow();
        platform::ClearMessages();
    }
    static Seen Keys() {
        Seen seen;
        platform::Message m;
        // Runs until the queue is empty; other messages are taken and thrown away, so a later call
        // returns only newer keys.
        while (platform::TakeMessage(&m)) {
            if (m.message == WM_KEYDOWN || m.message == WM_KEYUP)
                seen.push_back({m.message, m.wParam});
        }
        return seen;
    }
    static void Set(const char* input, int value) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(platform::SetVirtualControllerInput(input, value)) << input;
    }
    static void Key(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
};

TEST_F(Gamepad, StickSectorsAndDeadZone) {
    struct Case {
        int x, y;
        Seen downs;
    };
    // SDL's y axis grows downwards, so a positive y is VK_DOWN. On diagonals the horizontal key is
    // expected first, as comparing vectors heeds the order.
    const Case kCases[] = {
        {3000, -2000, {}},  // resting in the dead zone
        {32767, 0, {{WM_KEYDOWN, VK_RIGHT}}},
        {-32768, 0, {{WM_KEYDOWN, VK_LEFT}}},
        {0, -32768, {{WM_KEYDOWN, VK_UP}}},
        {0, 32767, {{WM_KEYDOWN, VK_DOWN}}},
        {-23000, -23000, {{WM_KEYDOWN, VK_LEFT}, {WM_KEYDOWN, VK_UP}}},
        {23000, 23000, {{WM_KEYDOWN, VK_RIGHT}, {WM_KEYDOWN, VK_DOWN}}},
        {30000, 8000, {{WM_KEYDOWN, VK_RIGHT}}},  // 15°: still straight right
    };
    for (const Case& c : kCases) {
        Set("leftx", c.x);
        Set("lefty", c.y);
        Seen seen = Keys();
        Seen downs;
        for (auto& m : seen) {
            if (m.first == WM_KEYDOWN) downs.push_back(m);
        }
        EXPECT_EQ(downs, c.downs) << c.x << "," << c.y;
        // Back to the centre and drained, so the next row starts with no direction held and its
        // press counts as new.
        Set("leftx", 0);
        Set("lefty", 0);
        Keys();
    }
}

TEST_F(Gamepad, ButtonsAreTheKeysAndShareThemWithTheKeyboard) {
    Set("a", 1);
    Set("b", 1);
    EXPECT_EQ(Keys(), (Seen{{WM_KEYDOWN, 'C'}, {WM_KEYDOWN, 'V'}}));
    Set("a", 0);
    Set("b", 0);
    EXPECT_EQ(Keys(), (Seen{{WM_KEYUP, 'C'}, {WM_KEYUP, 'V'}}));

    // Left on both: the game sees it go up only when neither holds it.
    Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    Set("dpleft", 1);
    // The first press is not looked at here; draining it leaves the next check with only what the
    // keyboard's release causes, which must be nothing while the pad still holds Left.
    Keys();
    EXPECT_TRUE(platform::KeyIsDown(VK_LEFT));
    Key(SDL_KEYUP, SDL_SCANCODE_LEFT);
    EXPECT_EQ(Keys(), Seen{});
    EXPECT_TRUE(platform::KeyIsDown(VK_LEFT));
    Set("dpleft", 0);
    EXPECT_EQ(Keys(), (Seen{{WM_KEYUP, VK_LEFT}}));
    EXPECT_FALSE(platform::KeyIsDown(VK_LEFT));
}

TEST_F(Gamepad, StartPausesAndBackWithStartHeldASecondIsEscape) {
    Set("start", 1);
    Keys();
    EXPECT_FALSE(platform::TakePauseRequest());  // on release
    Set("start", 0);
    Keys();
    EXPECT_TRUE(platform::TakePauseRequest());

    Set("back", 1);
    Set("start", 1);
    const uint32_t pressed = SDL_GetTicks();
    const Seen early = Keys();
    // The clock is read again after the drain: on a slow run the second may already be over, and
    // Escape would then be due.
    if (SDL_GetTicks() - pressed < kQuitHold) {
        EXPECT_EQ(early, Seen{}) << "a stray press quits";
    }
    while (SDL_GetTicks() - pressed <= kQuitHold + 50) SDL_Delay(10);
    // No input changed during the wait, so the press has to come from the time held alone.
    EXPECT_EQ(Keys(), (Seen{{WM_KEYDOWN, VK_ESCAPE}}));
    Set("start", 0);
    Set("back", 0);
    EXPECT_EQ(Keys(), (Seen{{WM_KEYUP, VK_ESCAPE}}));
    EXPECT_FALSE(platform::TakePauseRequest());  // Start of the pair is no pause
}

TEST_F(Gamepad, RumblesOnlyWhenTheSettingAllows) {
    platform::RumbleGamepads();
    EXPECT_EQ(platform::VirtualControllerRumbles(), 1);
    platform::ConfigureGamepads(true, false);
    platform::RumbleGamepads();
    // The count is a running total: still 1 means the second request added nothing.
    EXPECT_EQ(platform::VirtualControllerRumbles(), 1);
}

}  // namespace
