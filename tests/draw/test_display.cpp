/*
 * Checks how voDraw::Screen picks a display depth in full screen and on a 32-bit desktop, and what
 * it leaves in the shared voDraw and voSystem variables. Each test first releases the screen that
 * the fixture opened, changes the settings, then opens it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "draw/display_fixture.h"
#include "system/shell.h"

namespace {

constexpr char kNoModeChange[] =
    "voDraw::Screen : "
    "\x89\xf0\x91\x9c\x93\x78\x82\xaa\x95\xcf\x8d\x58\x82\xc5\x82\xab\x82\xdc\x82\xb9"
    "\x82\xf1";  // 解像度が変更できません

class Display : public test::DisplayTest {};

TEST_F(Display, FullScreenModeFallsBackOrFails) {
    voDraw::Release();
    voSystem::fullScreen = 1;
    // The depths are tried in order, so 16 takes over here; with 0 in second place below, the
    // refusal of 32 is final.
    voDraw::SetDisplayDepth(32, 16, 0);  // 32 is refused by the 16-bit desktop
    EXPECT_EQ(voDraw::Screen(800, 600, 1), 1);
    EXPECT_EQ(voDraw::displayDepth, 16);
    EXPECT_EQ(voDraw::IsWindowed(), 0);
    voDraw::Release();
    voDraw::SetDisplayDepth(32, 0, 0);
    EXPECT_EQ(voDraw::Screen(800, 600, 1), 0);
    EXPECT_EQ(LastBox(), kNoModeChange);
    EXPECT_EQ(boxes.count, 1);  // no fallback tried, one box
    EXPECT_EQ(voSystem::errorFlag, 1);
    voSystem::fullScreen = 0;
}

TEST_F(Display, ThirtyTwoBitDesktopBuildsNoSixteenBitTables) {
    voDraw::Release();
    // The fixture's own screen may already have filled these tables, so they are emptied to show
    // whether the next one writes them.
    std::fill(std::begin(voDraw::crossfadeTable), std::end(voDraw::crossfadeTable), 0);
    std::fill(std::begin(voDraw::greyTable), std::end(voDraw::greyTable), 0);
    setenv("VO_DISPLAY_DEPTH", "32", 1);
    voSystem::windowWidth = 800;
    voSystem::windowHeight = 600;
    const int result = voDraw::Screen(-1, -1, 1);
    // Comes before the assertion, so a failed Screen cannot leave the variable set for later
    // tests.
    unsetenv("VO_DISPLAY_DEPTH");
    ASSERT_EQ(result, 1);
    EXPECT_EQ(voDraw::screenWidth, 800);  // the window's size
    EXPECT_EQ(voDraw::ColorDepth(), 16);  // the environment is read again
    EXPECT_EQ(voDraw::backSurface->bitsPerPixel, 32);
    EXPECT_EQ(voDraw::displayDepth, 32);
    EXPECT_EQ(voDraw::pixelFormat.halfMask, 0x7F7F7Fu);
    EXPECT_EQ(voDraw::pixelFormat.whiteMask, 0xFFFFFFu);
    EXPECT_EQ(voDraw::sineTable[90], 360);
    EXPECT_EQ(voDraw::crossfadeTable[31 * 1024 + 5], 0);
    EXPECT_EQ(voDraw::greyTable[93], 0);
}

}  // namespace
