// A display on the dummy video driver, with the error boxes captured and a
// scratch folder for pictures beside the test program.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "platform/message_box.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "system/error_box.h"
#include "system/services.h"
#include "system/shell.h"

namespace test {

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::HasMainWindow()) {
            ASSERT_TRUE(platform::CreateMainWindow("draw", 800, 600));
        }
        platform::SetBoxCapture(&boxes);
        // Escape and the refusals end the program through the shell, as under
        // its start-up.
        voSystem::shutdownHandler = voSystem::Shutdown;
        // Short, so engine names stay within 30 characters; one per test, as
        // tests run in parallel.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder = std::string(voSystem::ModuleFolder(0)) + "dt" +
                 std::to_string(std::hash<std::string>{}(test) % 100000);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        voDraw::SetKeyColor(0);
        ASSERT_EQ(voDraw::Screen(800, 600, 1), 1);
    }
    void TearDown() override {
        voDraw::Release();
        platform::SetBoxCapture(nullptr);
        std::filesystem::remove_all(folder);
    }

    // Writes a file below the scratch folder; returns its engine name.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::FILE* f = std::fopen((folder + "/" + name).c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f != nullptr) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return EngineName(name);
    }
    std::string EngineName(const std::string& name) const {
        return std::filesystem::path(folder).filename().string() + "\\" + name;
    }
    // The last error box's text, "operation : message".
    std::string LastBox() const { return boxes.text; }
    uint32_t Back(int x, int y) const { return platform::ReadPixel(voDraw::backSurface, x, y); }

    platform::BoxCapture boxes;
    std::string folder;
};

}  // namespace test
