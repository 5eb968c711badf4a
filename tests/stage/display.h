// A display on the dummy video driver for the stage tests that look at
// pixels, the stage's pictures loaded from the game folder, and screenshots
// read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "stage/stage_fixture.h"

// A 24-bit screenshot read back from its BMP file.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> bgr;  // top row first
    uint32_t At(int x, int y) const;
};

class StageDisplayTest : public StageTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads a picture of the game folder ("BMP\\sys_hp.bmp").
    int LoadGamePicture(const std::string& name);
    // Saves the back buffer and reads it back.
    Screenshot Shoot();
};
