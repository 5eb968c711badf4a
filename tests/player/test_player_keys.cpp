// The player's keys as the launcher sets them up: the key map and W A S D,
// and the keys the game never sees (full screen, screenshot, pause), on the
// dummy video driver.
#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/events.h"
#include "platform/messages.h"
#include "platform/screenshot_file.h"
#include "platform/sdl_internal.h"
#include "platform/settings.h"
#include "platform/window.h"

namespace {

namespace fs = std::filesystem;
using Seen = std::vector<std::pair<uint32_t, uintptr_t>>;

// Pushes SDL key events at a real window and checks which of them become game messages and which
// are kept for full screen, pause and screenshots. Tests queue events with Key() or Tap(), then
// drain the message queue with Keys() and compare the result in order. SetUp restores the default
// key map and points the pictures folder at a temporary path, so a remapped key or a saved shot
// doesn't carry over from one test to the next.
class PlayerKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::CreateMainWindow("test", 800, 600));
        platform::ConfigurePlayerKeys(platform::Settings{});
        Keys();
        platform::ClearMessages();
        // The test's name is part of the path, so tests of this fixture don't share a folder. It
        // is removed but not created again: saving a first screenshot has to make it.
        pictures = fs::temp_directory_path() /
                   (std::string("picoratta-shots-") +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(pictures);
        // The final 1 overwrites a value already set, which keeps test shots out of the player's
        // own pictures folder.
        setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    }
    void TearDown() override {
        platform::DestroyMainWindow();
        // Cleared after the window is gone, so that messages from closing it are dropped too.
        platform::ClearMessages();
        fs::remove_all(pictures);
    }
    static void Key(Uint32 type, SDL_Scancode code, Uint16 mod = 0, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = code;
        // The modifier travels in the event itself; Alt + Return is a Return with KMOD_LALT here,
        // with no separate Alt key event.
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    static void Tap(SDL_Scancode code, Uint16 mod = 0) {
        Key(SDL_KEYDOWN, code, mod);
        Key(SDL_KEYUP, code, mod);
    }
    // The key messages taken.
    static Seen Keys() {
        Seen seen;
        platform::Message m;
        while (platform::TakeMessage(&m)) {
            // System key presses are collected as well, so an Alt + Return that slipped through to
            // the game as WM_SYSKEYDOWN would show up.
            if (m.message == WM_KEYDOWN || m.message == WM_KEYUP || m.message == WM_SYSKEYDOWN) {
                seen.push_back({m.message, m.wParam});
            }
        }
        return seen;
    }
    fs::path pictures;
};

TEST_F(PlayerKeys, WasdWalksAndTheMapMovesKeys) {
    Tap(SDL_SCANCODE_W);
    Tap(SDL_SCANCODE_A);
    Tap(SDL_SCANCODE_UP);
    EXPECT_EQ(Keys(), (Seen{{WM_KEYDOWN, VK_UP},
                            {WM_KEYUP, VK_UP},
                            {WM_KEYDOWN, VK_LEFT},
                            {WM_KEYUP, VK_LEFT},
                            {WM_KEYDOWN, VK_UP},
                            {WM_KEYUP, VK_UP}}));

    // Moving a role frees its old key: with C's role on X and Escape's on Q, the physical C and
    // Escape give nothing. Five taps therefore leave six messages, from X, W and Q.
    platform::Settings moved;
    moved.wasd = false;
    moved.keys[platform::kKeyC] = "X";
    moved.keys[platform::kKeyEscape] = "Q";
    platform::ConfigurePlayerKeys(moved);
    Tap(SDL_SCANCODE_X);  // now the hammer
    Tap(SDL_SCANCODE_C);  // no longer anything
    Tap(SDL_SCANCODE_W);  // a letter again
    Tap(SDL_SCANCODE_Q);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(Keys(), (Seen{{WM_KEYDOWN, 'C'},
                            {WM_KEYUP, 'C'},
                            {WM_KEYDOWN, 'W'},
                            {WM_KEYUP, 'W'},
                            {WM_KEYDOWN, VK_ESCAPE},
                            {WM_KEYUP, VK_ESCAPE}}));
}

TEST_F(PlayerKeys, FullScreenScreenshotAndPauseNeverReachTheGame) {
    std::vector<uint16_t> picture(800 * 600, 0x1234);
    // Gives F12 a picture to save.
    ASSERT_TRUE(platform::PresentPixels(picture.data(), 800 * 2, 16));
    Tap(SDL_SCANCODE_F11);
    Tap(SDL_SCANCODE_F11);
    Tap(SDL_SCANCODE_RETURN, KMOD_LALT);
    Tap(SDL_SCANCODE_RETURN, KMOD_LALT);
    Tap(SDL_SCANCODE_F12);
    Key(SDL_KEYDOWN, SDL_SCANCODE_P);
    Key(SDL_KEYDOWN, SDL_SCANCODE_P, 0, true);  // held: still one pause
    Key(SDL_KEYDOWN, SDL_SCANCODE_P, 0, true);
    Key(SDL_KEYUP, SDL_SCANCODE_P);
    Tap(SDL_SCANCODE_PAUSE);
    EXPECT_EQ(Keys(), Seen{});
    // Each call uses up one request. P with its two repeats makes one and the Pause key another,
    // so the third call finds none.
    EXPECT_TRUE(platform::TakePauseRequest());
    EXPECT_TRUE(platform::TakePauseRequest());
    EXPECT_FALSE(platform::TakePauseRequest());
    EXPECT_FALSE(platform::IsFullscreen());  // toggled twice, twice
    // Return without Alt is the game's.
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(Keys(), (Seen{{WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}}));
}

// F12 saves what the player sees, unscaled, as PNG; a second shot in the
// same second gets its own name.
TEST_F(PlayerKeys, ScreenshotsAreThePictureAsPng) {
    // The multiplier scatters the values, and the cast keeps bits 16 to 31 of the product: pixel 0
    // is 0x0000, pixel 1 is 0x9E37, pixel 2 is 0x3C6E. Neighbours differ, so a shifted column or a
    // wrong row pitch would show up, which a flat colour would hide.
    std::vector<uint16_t> picture(800 * 600);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
    ASSERT_TRUE(platform::PresentPixels(picture.data(), 800 * 2, 16));
    SDL_SetWindowSize(platform::MainSdlWindow(), 1600, 1200);  // the window's size does not matter
    // Presented again after the resize, so the window now shows the picture at twice its size
    // while the saved file must still be 800 x 600.
    ASSERT_TRUE(platform::PresentPixels(picture.data(), 800 * 2, 16));
    const std::string first = platform::SaveScreenshot();
    const std::string second = platform::SaveScreenshot();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::path(first).parent_path(), pictures / "picoratta");
    const std::string name = fs::path(first).filename().string();
    EXPECT_EQ(name.rfind("picoratta-", 0), 0u) << name;
    // Only the length of the pattern is used, 29 characters; the letters stand for digits that
    // change with the clock.
    EXPECT_EQ(name.size(), std::string("picoratta-YYYYMMDD-HHMMSS.png").size()) << name;
    EXPECT_EQ(fs::path(second).stem().string(), fs::path(first).stem().string() + "-2");

    // Cairo returns a surface object even when loading fails, so the status is what tells, not a
    // null pointer.
    cairo_surface_t* png = cairo_image_surface_create_from_png(first.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(png), 800);
    ASSERT_EQ(cairo_image_surface_get_height(png), 600);
    std::vector<uint32_t> wide(800 * 600);
    platform::WidenRgb565(picture.data(), 800 * 2, wide.data(), 800 * 4, 800, 600);
    const auto* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    // Differences are counted rather than asserted one by one: a bad file gives one failure
    // instead of up to 480,000, and the surface is still destroyed.
    int differing = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            // The stride is in bytes, so the row offset is added to the byte pointer before the
            // cast to whole pixels.
            const uint32_t got = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
            // Only the 24 colour bits count; the top byte is not part of the picture.
            differing += (got & 0xFFFFFF) != (wide[y * 800 + x] & 0xFFFFFF);
        }
    }
    cairo_surface_destroy(png);
    EXPECT_EQ(differing, 0);
}

TEST_F(PlayerKeys, AFailedScreenshotIsReportedOnceAndPlayGoesOn) {
    std::vector<uint16_t> picture(800 * 600, 0x1234);
    ASSERT_TRUE(platform::PresentPixels(picture.data(), 800 * 2, 16));
    fs::create_directories(pictures);
    // A plain file with the folder's name stops the folder from being made, even for a user whom
    // permissions would not stop. The temporary stream closes at the end of this statement, so the
    // file is there before the first attempt.
    std::ofstream(pictures / "picoratta") << "a file where the folder goes";
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::SaveScreenshot(), "");
    Tap(SDL_SCANCODE_F12);
    Tap(SDL_SCANCODE_LEFT);
    // Drained while stderr is still captured, so that anything F12's attempt prints is caught too.
    const Seen seen = Keys();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(seen, (Seen{{WM_KEYDOWN, VK_LEFT}, {WM_KEYUP, VK_LEFT}}));
    EXPECT_NE(errors.find("screenshot not saved"), std::string::npos) << errors;
    // Two attempts fail, the direct call and F12, yet one line is allowed in all. Any other line
    // on stderr would also break this count.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

}  // namespace
