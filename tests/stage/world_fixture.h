// The world alone, reset by its own modules before and after each test: the
// layers and stage data, the camera and the sprite list.
#pragma once

#include <gtest/gtest.h>

#include "stage/camera.h"
#include "stage/sprite_list.h"
#include "stage/stage_files.h"

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { ResetWorld(); }
    void TearDown() override { ResetWorld(); }
    static void ResetWorld() {
        ResetStageFiles();
        ResetCamera();
        ResetSpriteList();
    }
};
