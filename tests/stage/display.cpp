/*
 * Gives stage tests a real 800x600 screen and lets them compare pixels. SetUp resets the stage,
 * makes sure a window exists and opens the screen; TearDown undoes this in reverse, releasing the
 * drawing before the stage is reset again. Shoot goes through a BMP file on disk and turns its
 * rows over, so that Screenshot::At can count y from the top.
 */
#include "stage/display.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "draw/draw.h"
#include "draw/screenshot.h"
#include "platform/window.h"
#include "system/services.h"

namespace {

uint32_t Little(const std::vector<uint8_t>& bytes, size_t at) {
    // The top byte is widened first: as a plain int, a value of 128 or more shifted by 24 would
    // overflow. The caller must make sure that four bytes exist at this offset.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
}

}  // namespace

uint32_t Screenshot::At(int x, int y) const {
    // There is no range check, so x and y must lie inside a shot that was read successfully. The
    // result is 0xRRGGBB.
    size_t at = (static_cast<size_t>(y) * width + x) * 3;
    return bgr[at] | bgr[at + 1] << 8 | bgr[at + 2] << 16;
}

void StageDisplayTest::SetUp() {
    StageTest::SetUp();
    if (!platform::HasMainWindow()) {
        ASSERT_TRUE(platform::CreateMainWindow("stage", 800, 600));
    }
    voDraw::SetKeyColor(0);
    ASSERT_EQ(voDraw::Screen(800, 600, 1), 1);
}

void StageDisplayTest::TearDown() {
    voDraw::Release();
    StageTest::TearDown();
}

int StageDisplayTest::LoadGamePicture(const std::string& name) {
    const char* game = std::getenv("VO_GAME_DIR");
    std::filesystem::path relative =
        std::filesystem::relative(game ? game : "", voSystem::ModuleFolder(0));
    int id = voDraw::LoadObject((relative.string() + "/" + name).c_str(), 2);
    EXPECT_NE(id, 0) << name;
    return id;
}

Screenshot StageDisplayTest::Shoot() {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Hashing the test's name keeps tests run in parallel from sharing a file, barring a rare
    // collision.
    std::string name = "shot" + std::to_string(std::hash<std::string>{}(test) % 100000) + ".bmp";
    Screenshot shot;
    EXPECT_EQ(voDraw::SaveScreenshot(name.c_str(), 800, 600), 1);
    std::string path = std::string(voSystem::ModuleFolder(0)) + name;
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    std::filesystem::remove(path);
    // The header reads below reach byte 25, so a missing or short file must stop here. ASSERT
    // macros cannot be used in a function that returns a value.
    if (bytes.size() < 54) {
        ADD_FAILURE() << "no screenshot";
        return shot;
    }
    uint32_t offset = Little(bytes, 10);
    shot.width = static_cast<int>(Little(bytes, 18));
    shot.height = static_cast<int>(Little(bytes, 22));  // positive: bottom row first
    // BMP rows are padded to a multiple of 4 bytes: 800 pixels need 2400 and no padding, 801 would
    // need 2403 and take 2404.
    size_t rowSize = (static_cast<size_t>(shot.width) * 3 + 3) & ~size_t{3};
    if (shot.width != 800 || shot.height != 600 || offset + rowSize * 600 > bytes.size()) {
        ADD_FAILURE() << "unexpected screenshot " << shot.width << "x" << shot.height;
        shot.width = shot.height = 0;
        return shot;
    }
    shot.bgr.resize(800 * 600 * 3);
    for (int y = 0; y < 600; ++y) {
        const uint8_t* row = bytes.data() + offset + rowSize * (599 - y);
        std::copy(row, row + 800 * 3, shot.bgr.begin() + static_cast<size_t>(y) * 800 * 3);
    }
    return shot;
}
