// Drives the shell as its loop does, without a window: messages are posted
// to the queue, and each Frame() handles them all and runs one frame pass.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/events.h"
#include "platform/messages.h"
#include "system/entry.h"
#include "system/input.h"
#include "system/shell.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ClearMessages();
        voSystem::InitState();
        voSystem::windowOptions = 3;
        voSystem::fullScreen = 0;
        voSystem::windowWidth = 800;
        voSystem::windowHeight = 600;
    }
    void TearDown() override { platform::ClearMessages(); }

    static void Post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        platform::PostMessage(message, wParam, lParam);
    }
    static void Frame() { ASSERT_TRUE(voSystem::RunMessagesThenFramePass()); }

    // Every message waiting in the queue, taken out of it.
    static std::vector<uint32_t> Drain() {
        std::vector<uint32_t> messages;
        platform::Message m;
        while (platform::TakeMessage(&m)) messages.push_back(m.message);
        return messages;
    }
};
