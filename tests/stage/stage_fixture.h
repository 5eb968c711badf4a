// Shared set-up of the stage tests: every stage global back to its start
// value, keys pressed through real key messages, and frames run in the
// stage's order (screen change, party, hero).
#pragma once

#include <gtest/gtest.h>

constexpr int kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40;
constexpr int kVkC = 67, kVkV = 86;

void ResetStage();
void PressKey(int virtualKey);
void ReleaseKey(int virtualKey);
// Runs n frames of 1/60 s: the screen-change machine, the party, the hero.
void RunFrames(int n);
// Puts member i in state `state` with its window corner at (x, y).
void PutMember(int i, int state, float x, float y);

class StageTest : public ::testing::Test {
protected:
    void SetUp() override { ResetStage(); }
    void TearDown() override { ResetStage(); }
};
