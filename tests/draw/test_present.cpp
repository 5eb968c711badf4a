#include <gtest/gtest.h>

#include "draw/bmp_builder.h"
#include "draw/display_fixture.h"
#include "platform/events.h"
#include "system/frame_clock.h"
#include "system/input.h"
#include "system/shell.h"

namespace {

constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_DOWN = 40;

// Ten 64 × 48 frames side by side; frame k is the solid colour 0x100 + k.
std::vector<uint8_t> FadePattern() {
    std::vector<uint32_t> pixels(640 * 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 640; ++x)
            pixels[y * 640 + x] = static_cast<uint32_t>((x / 64 + 1) * 8) << 16;
    }
    return test::MakeBmp24(640, 48, pixels);
}

// The frame shown at (x, y) of the back buffer, or -1 for none.
int FrameAt(uint32_t pixel) {
    return pixel == 0 ? -1 : static_cast<int>(pixel >> 11) - 1;
}

class Presentation : public test::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        voDraw::fadeStep = 0;
        voDraw::fadeDirection = 0;
        voDraw::viewerOn = 0;
        voSystem::fadeShown = voSystem::viewerShown = 0;
        voDraw::pageHeight = 0;
        voSystem::viewerKey = 0;
    }
};

TEST_F(Presentation, FadeOutAndInShowTheirTenFrames) {
    voDraw::SetFadePattern(Write("fade.bmp", FadePattern()).c_str());
    ASSERT_NE(voDraw::fadePatternObject, 0);
    for (int direction : {1, -1}) {
        if (direction == 1) voDraw::FadeOut();
        if (direction == -1) voDraw::FadeIn();
        for (int n = 0; n < 10; ++n) {
            voDraw::Clear();
            voDraw::Present();
            const int want = direction == 1 ? n : 9 - n;
            EXPECT_EQ(FrameAt(Back(0, 0)), want);
            EXPECT_EQ(FrameAt(Back(639, 479)), want);  // the 10 × 10 grid
            EXPECT_EQ(Back(640, 0), 0u);
        }
        voDraw::Clear();
        voDraw::Present();
        EXPECT_EQ(Back(0, 0), 0u);
        EXPECT_EQ(voDraw::fadeStep, 0);
        EXPECT_EQ(voDraw::fadeDirection, 0);
    }
}

TEST_F(Presentation, LostBackBufferIsRestoredByThePresentation) {
    voDraw::FillWhite(0, 0, 800, 600);
    platform::SetLost(voDraw::backSurface, true);
    voDraw::Present();
    EXPECT_FALSE(platform::IsLost(voDraw::backSurface));
    voDraw::FillWhite(0, 0, 1, 1);
    EXPECT_EQ(Back(0, 0), 0xFFFFu);
}

TEST_F(Presentation, FadeWithoutPatternStepsWithoutDrawing) {
    voDraw::FillWhite(0, 0, 800, 600);
    voDraw::FadeOut();
    for (int n = 0; n < 10; ++n) voDraw::Present();
    EXPECT_EQ(voDraw::fadeStep, 0);
    EXPECT_EQ(Back(0, 0), 0xFFFFu);
}

TEST_F(Presentation, ViewerScrollsClampsAndTakesTheKeys) {
    voDraw::ToggleViewer();
    EXPECT_EQ(voDraw::viewerOn, 0);  // no page yet
    std::vector<uint32_t> page(800 * 1200);
    for (int y = 0; y < 1200; ++y) {
        for (int x = 0; x < 800; ++x)
            page[y * 800 + x] = static_cast<uint32_t>(y / 8 + 1);  // blue: row / 8 + 1
    }
    const std::string pageName = Write("page.bmp", test::MakeBmp24(800, 1200, page));
    const std::string tileName =
        Write("tile.bmp", test::MakeBmp24(64, 48, std::vector<uint32_t>(64 * 48, 0xFFFFFF)));
    voDraw::SetViewerPages(pageName.c_str(), tileName.c_str(), 1200);
    ASSERT_EQ(voDraw::pageHeight, 1200);
    voDraw::ToggleViewer();
    ASSERT_EQ(voDraw::viewerOn, 1);

    // Key-downs go to the viewer; the game's latches read nothing.
    voSystem::KeyDown(VK_DOWN);
    EXPECT_EQ(voSystem::viewerKey, VK_DOWN);
    int32_t latch = 0;
    PollKey(VK_DOWN, &latch);
    EXPECT_EQ(latch, 0);

    voSystem::frameTime = 0.5f;
    voDraw::Present();
    EXPECT_FLOAT_EQ(voDraw::viewY, 50);
    for (int n = 0; n < 20; ++n) voDraw::Present();
    EXPECT_FLOAT_EQ(voDraw::viewY, 600);  // stops at the last window of the page
    voDraw::Present();
    EXPECT_EQ(Back(0, 0) & 0x1F, static_cast<uint32_t>((600 / 8 + 1) >> 3));
    voSystem::viewerKey = VK_LEFT;  // pages up at 300 per second
    voDraw::Present();
    EXPECT_FLOAT_EQ(voDraw::viewY, 450);
    voSystem::viewerKey = VK_UP;
    for (int n = 0; n < 20; ++n) voDraw::Present();
    EXPECT_FLOAT_EQ(voDraw::viewY, 0);

    voDraw::ToggleViewer();
    EXPECT_EQ(voDraw::viewerOn, 0);
    voSystem::KeyDown(VK_DOWN);
    EXPECT_EQ(voSystem::keyDown, VK_DOWN);

    // Escape still ends the game while the viewer is on.
    voDraw::ToggleViewer();
    voSystem::KeyDown(27);
    EXPECT_EQ(voSystem::closeState, 2);
}

TEST_F(Presentation, LatchesReadNothingDuringAFade) {
    // The key goes down through the queue, as the window reports it.
    platform::PostMessage(WM_KEYDOWN, VK_UP, 0);
    platform::Message message;
    while (platform::TakeMessage(&message)) {
    }
    ASSERT_TRUE(platform::KeyIsDown(VK_UP));
    int32_t latch = 0;
    for (void (*start)() : {voDraw::FadeIn, voDraw::FadeOut}) {
        start();
        PollKey(VK_UP, &latch);
        EXPECT_EQ(latch, 0);
        for (int n = 0; n < 9; ++n) voDraw::Present();
        PollKey(VK_UP, &latch);
        EXPECT_EQ(latch, 0);  // the tenth step is still to come
        voDraw::Present();
        PollKey(VK_UP, &latch);
        EXPECT_EQ(latch, 1);  // held throughout: pushed on the first poll after
    }
}

}  // namespace
