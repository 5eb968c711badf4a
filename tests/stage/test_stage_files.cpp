/*
 * Checks the reading of number files into integer cells, the terrain lookup by pixel, and the
 * world's resets. The reader is run on small files written to the test folder, with a callback
 * that logs the values as they arrive. The map tests write straight into the global layers, which
 * the fixture clears before and after.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "stage/stage_files.h"
#include "stage/world_fixture.h"

namespace {

// Reuses one file name, so a call replaces the text of the call before; read the file before
// writing the next.
std::string WriteFixture(const char* text) {
    std::string path = testing::TempDir() + "numbers.txt";
    std::FILE* file = std::fopen(path.c_str(), "w");
    std::fputs(text, file);
    std::fclose(file);
    return path;
}

// At namespace scope because Record is a plain function and can capture nothing. The test clears
// it for each case.
std::vector<int> seen;
void Record(int, int value) {
    seen.push_back(value);
}

}  // namespace

TEST(ReadNumberFile, ShortOrMalformedFilesRepeatTheirLastValue) {
    struct Case {
        const char* text;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"1 2 3 4", {1, 2, 3, 4}},
        {"1\n2\r\n\t3", {1, 2, 3, 3}},  // any white space separates
        {"7 8", {7, 8, 8, 8}},          // short file
        {"", {0, 0, 0, 0}},             // empty: nothing read yet, so 0
        {"5 x 6 7", {5, 5, 5, 5}},      // a stray character stops the reading
        {"-3 +4 - 5", {-3, 4, 4, 4}},   // signs; a lone sign fails
        {"12abc 9", {12, 12, 12, 12}},
        {"1 2 3 4 5 6", {1, 2, 3, 4}},  // nothing after the count is read
        {"99999999999 -99999999999", {INT_MAX, INT_MIN, INT_MIN, INT_MIN}},
    };
    for (const Case& c : cases) {
        std::string path = WriteFixture(c.text);
        // -42 appears in no expected row, so a cell the reader skipped would show, even where 0 is
        // expected.
        std::vector<int> cells(4, -42);
        seen.clear();
        ASSERT_TRUE(ReadNumberFile(path.c_str(), cells.data(), 4, Record)) << c.text;
        EXPECT_EQ(cells, c.expected) << c.text;
        EXPECT_EQ(seen, c.expected) << c.text;  // each value is stored before the next is read
    }
}

TEST(ReadNumberFile, MissingFileLeavesTheCellsAlone) {
    std::vector<int> cells(3, 0);
    std::string path = testing::TempDir() + "no_such_stage_file.txt";
    EXPECT_FALSE(ReadNumberFile(path.c_str(), cells.data(), 3, nullptr));
    EXPECT_EQ(cells, std::vector<int>(3, 0));
}

TEST_F(WorldTest, TerrainOutsideTheMapIsWhatTheCallerSays) {
    terrainLayer[0][0] = 0;
    // Cells are 8 pixels square and indexed row first: pixel (2303, 1727) falls in column 2303 / 8
    // = 287 and row 1727 / 8 = 215, the last cell of the map.
    terrainLayer[215][287] = 5;
    EXPECT_FALSE(TerrainBlocked(0, 0, true));
    EXPECT_TRUE(TerrainBlocked(2303, 1727, false));  // any non-zero value blocks
    // -1 / 8 would be row 0: the pixel is tested before it is divided.
    for (bool outside : {true, false}) {
        EXPECT_EQ(TerrainBlocked(-1, 10, outside), outside);
        EXPECT_EQ(TerrainBlocked(10, -1, outside), outside);
        EXPECT_EQ(TerrainBlocked(2304, 10, outside), outside);
        EXPECT_EQ(TerrainBlocked(10, 1728, outside), outside);
    }
}

TEST_F(WorldTest, TheWorldsResetsGiveBackTheStartState) {
    // Dirties state of the three modules ResetWorld covers, so that leaving out one of their
    // resets fails here.
    tileLayer[3][4] = 7;
    terrainLayer[215][287] = 1;
    placementLayer[100][200] = 5;
    stageData[2] = 2;
    pi_x = 2;
    scrollY = 576;
    scrollVelX = 768;
    mapChipSheet = 3;
    backgroundScreens[2][1] = 9;
    AddSprite(kSpriteHero, 1, 2, 3, 0, 0);
    ResetWorld();
    EXPECT_EQ(tileLayer[3][4], 0);
    EXPECT_EQ(terrainLayer[215][287], 0);
    EXPECT_EQ(placementLayer[100][200], 0);
    EXPECT_EQ(stageData[2], 0);
    EXPECT_EQ(pi_x, 0);
    EXPECT_EQ(scrollY, 0);
    EXPECT_EQ(scrollVelX, 0);
    EXPECT_EQ(mapChipSheet, 0);
    EXPECT_EQ(backgroundScreens[2][1], 0);
    EXPECT_EQ(spriteList[0].kind, kSpriteFree);
}
