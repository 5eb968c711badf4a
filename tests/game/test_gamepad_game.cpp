// A game controller plays the real stage exactly as the keys do: the same
// moves through the frame runner give the same state dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/runner.h"

namespace {

struct Case {
    const char* name;
    const char* pad;   // controller script
    const char* keys;  // the same moves on the keyboard
};

// Walking each way (D-pad and stick, straight and diagonal), the hammer on
// the south button, the call on the east one; a stick resting inside its dead
// zone says nothing.
const Case kCases[] = {
    {"dpad_right_and_hammer", "30 dpright down\n90 dpright up\n100 a down\n104 a up\n",
     "30 Right down\n90 Right up\n100 C down\n104 C up\n"},
    {"dpad_up_left_and_call",
     "20 dpup down\n25 dpleft down\n80 dpup up\n85 dpleft up\n"
     "95 b down\n99 b up\n",
     "20 Up down\n25 Left down\n80 Up up\n85 Left up\n95 V down\n99 V up\n"},
    {"stick_down_right", "20 leftx 30000\n20 lefty 30000\n70 leftx 0\n70 lefty 0\n",
     "20 Right down\n20 Down down\n70 Right up\n70 Down up\n"},
    {"stick_left_then_resting", "20 leftx -32768\n60 leftx -3000\n90 leftx 0\n",
     "20 Left down\n60 Left up\n"},
};

std::string Dump(const std::string& folder) {
    std::stringstream text;
    text << std::ifstream(std::filesystem::path(folder) / "dump.json").rdbuf();
    return text.str();
}

}  // namespace

TEST(GamepadGame, PlaysExactlyAsTheKeysDo) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string stage[] = {"map01_data.txt", "map01_zk.txt", "map01_teki.txt",
                                     "stagedata.txt"};
        const std::string padFolder = MakeFolder(std::string("pad_") + c.name);
        const std::string keyFolder = MakeFolder(std::string("keys_") + c.name);
        for (const std::string& file : stage) {
            for (const std::string& folder : {padFolder, keyFolder}) {
                std::filesystem::copy_file(GameFolder() + "/" + file, folder + "/" + file);
            }
        }
        WriteText(padFolder, "pad.txt", c.pad);
        const RunResult byPad = RunGame(padFolder, "--frames 160 --seed 5 --pad pad.txt");
        const RunResult byKeys = RunGame(keyFolder, "--frames 160 --seed 5", c.keys);
        ASSERT_EQ(byPad.exitCode, 0) << byPad.errors;
        ASSERT_EQ(byKeys.exitCode, 0) << byKeys.errors;
        EXPECT_EQ(Dump(padFolder), Dump(keyFolder));
        // The moves did something: the hero is not where standing still leaves it.
        const std::string idleFolder = MakeFolder(std::string("idle_") + c.name);
        for (const std::string& file : stage) {
            std::filesystem::copy_file(GameFolder() + "/" + file, idleFolder + "/" + file);
        }
        const RunResult idle = RunGame(idleFolder, "--frames 160 --seed 5");
        EXPECT_NE(Dump(idleFolder), Dump(padFolder));
    }
}
