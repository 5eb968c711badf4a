// The whole stage played through: the autopilot walks the hero from the
// start screen to the dragon, flinging companions at enemies on the way, and
// writes the keys it pressed; the frame runner replays them, and its dumps
// show the way the play went.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/runner.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

int CountState(const Json& enemies, int state) {
    int n = 0;
    for (const char* kind : {"A", "B", "C", "D"}) {
        for (const Json& e : enemies[kind].items) n += e["state"]() == state;
    }
    return n;
}

}  // namespace

TEST(EnemiesGame, FromTheStartScreenToTheDragon) {
    const std::string folder = MakeFolder("to_the_dragon");
    for (const char* file : {"map01_data.txt", "map01_zk.txt", "map01_teki.txt", "stagedata.txt"}) {
        std::filesystem::copy_file(GameFolder() + "/" + file, folder + "/" + file);
    }
    // The autopilot is no match for every turn of luck: the first seed whose
    // play reaches the dragon with the hero alive is replayed.
    std::string seed;
    for (const char* s : {"2", "6", "7", "1", "3", "4"}) {
        const std::string play = "cd '" + folder + "' && '" + GameFolder() +
                                 "/picoratta-autopilot' --frames 12000 --seed " + s +
                                 " --keys play.txt --defeats defeats.txt > last.txt";
        if (std::system(play.c_str()) == 0) {
            seed = s;
            break;
        }
    }
    ASSERT_FALSE(seed.empty()) << "no play reached the dragon";
    long last = 0;
    std::ifstream(folder + "/last.txt") >> last;
    std::vector<long> defeats;
    std::ifstream defeatsFile(folder + "/defeats.txt");
    for (long frame; defeatsFile >> frame;) defeats.push_back(frame);
    const std::string keys = ReadFile(folder + "/play.txt");
    ASSERT_GE(defeats.size(), 3u);

    // The replay reaches the boss screen with the party around the hero,
    // and the dragon has made its entrance.
    const std::string frames = std::to_string(last);
    RunResult run = RunGame(
        folder, "--frames " + frames + " --seed " + seed + " --shot " + frames + ":dragon.bmp",
        keys);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const Json& d = run.dump;
    EXPECT_EQ(d["pi_x"](), 2);
    EXPECT_EQ(d["pi_y"](), 2);
    EXPECT_EQ(d["bossActive"](), 1);
    EXPECT_EQ(d["dragon"]["phase"](), 2);
    EXPECT_EQ(d["dragon"]["dragonHp"](), 12);
    EXPECT_GT(d["hero"]["hitPoints"](), 0);
    for (size_t m = 0; m < 3; ++m) {
        const Json& member = d["members"][m];
        const double state = member["state"]();
        EXPECT_TRUE(state == 1 || state == 2 || state == 8) << m;
        const double dx = member["x"]() + 28 - (d["hero"]["x"]() + 48);
        const double dy = member["y"]() + 28 - (d["hero"]["y"]() + 48);
        EXPECT_LT(std::hypot(dx, dy), 160) << m;
    }
    EXPECT_EQ(d["errorFlag"](), 0);

    // In the frame of a defeat the replay shows the enemy lying defeated.
    const std::string fight = std::to_string(defeats[1]);
    RunResult mid = RunGame(
        folder, "--frames " + fight + " --seed " + seed + " --shot " + fight + ":fight.bmp", keys);
    ASSERT_EQ(mid.exitCode, 0) << mid.errors;
    EXPECT_GE(CountState(mid.dump["enemies"], 99), 1);
    EXPECT_EQ(mid.dump["bossActive"](), 0);
}
