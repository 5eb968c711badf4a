// The window's icon is read from the generator's PNG; a missing file, a file
// that is not a PNG or no window leave the window as it is and say so.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/window_icon.h"

namespace {

std::string GamePath(const std::string& relative) {
    const char* dir = std::getenv("VO_GAME_DIR");
    return std::string(dir ? dir : ".") + "/" + relative;
}

class WindowIcon : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("icon", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* window = nullptr;
};

TEST_F(WindowIcon, TakesTheGeneratedPicture) {
    EXPECT_TRUE(
        platform::SetWindowIconFromPng(window, GamePath(platform::kWindowIconPath).c_str()));
}

TEST_F(WindowIcon, RefusesWhatIsNotAnIcon) {
    const std::string notPng = GamePath("BMP/kake.bmp");
    const std::string missing = GamePath("icons/no-such-icon.png");
    for (const char* path :
         {notPng.c_str(), missing.c_str(), "", static_cast<const char*>(nullptr)})
        EXPECT_FALSE(platform::SetWindowIconFromPng(window, path)) << (path ? path : "null");
    EXPECT_FALSE(
        platform::SetWindowIconFromPng(nullptr, GamePath(platform::kWindowIconPath).c_str()));
}

}  // namespace
