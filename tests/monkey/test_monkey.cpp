// The frame runner's random play: the invariant check names each kind of
// broken state, the key timelines are well formed and repeatable, and the
// random stage files are whole layers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "actors/dragon.h"
#include "actors/enemy_a.h"
#include "actors/enemy_b.h"
#include "actors/hero.h"
#include "actors/party.h"
#include "actors/projectiles.h"
#include "actors/screen_change.h"
#include "fixtures/stage_fixture.h"
#include "monkey/monkey.h"
#include "platform/messages.h"
#include "stage/camera.h"
#include "stage/sprite_list.h"
#include "stage/stage_files.h"

namespace {

// Calls the random-play helpers directly and judges what they return or write, without playing
// frames. The invariant tests work on the game's global tables, so they run on this fixture, which
// puts enemies, projectiles and the dragon back to default values after the base set-up. The key
// tests compare returned timelines, and the stage test works through the process's current folder,
// which it moves to a temporary one and back.
class Monkey : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        for (EnemyA& e : enemyTableA) e = EnemyA{};
        for (EnemyB& e : enemyTableB) e = EnemyB{};
        for (Projectile& p : projectileTable) p = Projectile{};
        dragon = Dragon{};
    }
};

TEST_F(Monkey, TheStartStateBreaksNothing) {
    EXPECT_EQ(monkey::BrokenInvariant(), "");
}

TEST_F(Monkey, EachBrokenStateIsNamed) {
    struct Case {
        const char* named;
        std::function<void()> breakIt;
    };
    // Building the table changes nothing; a lambda touches the globals when the loop calls it.
    const Case cases[] = {
        {"hero.hitPoints", [] { hero.hitPoints = kMaxHitPoints + 1; }},
        {"hero.hitPoints", [] { hero.hitPoints = -4; }},
        {"hero position", [] { hero.x = std::nanf(""); }},
        {"hero.facing", [] { hero.facing = 9; }},
        {"member 1 state", [] { memberState[1] = kMemberRegrouping + 1; }},
        {"member 2 formationSlot", [] { formationSlot[2] = 4; }},
        {"member 0 position", [] { members[0].vy = INFINITY; }},
        {"A[5] state", [] { enemyTableA[5].state = 7; }},
        {"A[6] animIndex",
         [] {
             enemyTableA[6].state = kEnemyActive;
             enemyTableA[6].animIndex = 8;
         }},
        {"B[0] state", [] { enemyTableB[0].state = 2; }},  // archers never chase
        {"projectile kind",
         [] {
             projectileTable[3].inUse = 1;
             projectileTable[3].kind = 5;
         }},
        {"sprite left", [] { spriteList[kSpriteListSize - 1].kind = kSpriteHero; }},
        {"screen", [] { pi_x = 3; }},
        {"transitionDir", [] { transitionDir = 5; }},
        {"dragon.phase", [] { dragon.phase = 5; }},
    };
    for (const Case& c : cases) {
        // The framework runs SetUp once per test, so it is called again here: otherwise the state
        // 7 put in A[5] would still be there when A[6] is the case under test.
        SetUp();
        c.breakIt();
        std::string broken = monkey::BrokenInvariant();
        EXPECT_NE(broken.find(c.named), std::string::npos) << c.named << " gave: " << broken;
    }
}

TEST(MonkeyKeys, TimelinesAreWellFormedAndRepeatable) {
    constexpr long kFrames = 5000;
    const auto keys = monkey::RandomKeys(7, kFrames);
    const auto again = monkey::RandomKeys(7, kFrames);
    // Fatal, because the loop indexes the second timeline by the length of the first.
    ASSERT_EQ(keys.size(), again.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].frame, again[i].frame) << i;
        EXPECT_EQ(keys[i].virtualKey, again[i].virtualKey) << i;
        EXPECT_EQ(keys[i].down, again[i].down) << i;
    }
    // A key not seen yet counts as up, so a release without a press fails the check below just as
    // a second press does.
    std::map<int, bool> held;
    std::map<int, int> presses;
    long last = 0;
    for (const monkey::KeyChange& key : keys) {
        EXPECT_GE(key.frame, 1);
        EXPECT_LE(key.frame, kFrames);
        // Every press is released before the same key is pressed again.
        EXPECT_NE(held[key.virtualKey], key.down) << key.virtualKey << " at " << key.frame;
        held[key.virtualKey] = key.down;
        if (key.down) ++presses[key.virtualKey];
        last = std::max(last, key.frame);
    }
    // The braces turn the letters into int, since a braced list in a range-for needs one element
    // type.
    for (int virtualKey : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, int{'C'}, int{'V'}})
        EXPECT_GT(presses[virtualKey], 0) << virtualKey;
    // Some key must still change after frame 2500, so the play does not die out early.
    EXPECT_GT(last, kFrames / 2);
}

TEST(MonkeyKeys, SeedsGiveDifferentTimelines) {
    const auto a = monkey::RandomKeys(1, 3000);
    const auto b = monkey::RandomKeys(2, 3000);
    // Different lengths settle it; otherwise they are equal, which keeps b[i] in range.
    bool differ = a.size() != b.size();
    for (size_t i = 0; !differ && i < a.size(); ++i)
        differ = a[i].frame != b[i].frame || a[i].virtualKey != b[i].virtualKey;
    EXPECT_TRUE(differ);
}

// How many whitespace-separated integers the file holds; -1 when missing.
long CountNumbers(const std::string& path) {
    std::ifstream in(path);
    if (!in) return -1;
    long count = 0;
    long value;
    while (in >> value) ++count;
    // The loop stops at the end of the file or at text that is not a number; the latter gives -2,
    // which matches no expected count.
    return in.eof() ? count : -2;
}

TEST(MonkeyStage, RandomStageFilesAreWholeLayers) {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vo-monkey-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    // The start-only write comes first: after a whole one the enemy map would exist and the -1
    // below could not hold.
    ASSERT_TRUE(monkey::WriteRandomStage(3, monkey::Stage::kStartOnly));
    EXPECT_EQ(CountNumbers("stagedata.txt"), 4);
    EXPECT_EQ(CountNumbers("map01_teki.txt"), -1);  // the maps are left as they are
    ASSERT_TRUE(monkey::WriteRandomStage(3, monkey::Stage::kWhole));
    for (const char* layer : {"map01_data.txt", "map01_zk.txt", "map01_teki.txt"})
        EXPECT_EQ(CountNumbers(layer), long{kMapRows} * kMapColumns) << layer;
    // Leave the folder before deleting it, or the process would be left in a directory that no
    // longer exists.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

}  // namespace
