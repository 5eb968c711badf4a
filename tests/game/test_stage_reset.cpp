// Two stages in one process: after a first one has been played, the game's
// start-up (which resets the stage) plays a second exactly as a fresh
// process plays it, once-flags and all.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/runner.h"
#include "game/stage_dump.h"
#include "game/stage_frame.h"
#include "platform/events.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "system/entry.h"
#include "system/shell.h"

namespace {

constexpr int kRows = 216, kColumns = 288;
constexpr long kFrames = 400;
constexpr uint32_t kSeed = 7;

// The hero near the right edge of the first screen with the party around
// her, and one enemy of every kind on the screen to her right: walking right
// changes the screen, and the enemies spawn and act from their random rolls.
std::string Placements() {
    struct Placement {
        int row, column, code;
    } placements[] = {
        {36, 92, 1},  {30, 86, 2},  {42, 86, 3},  {36, 80, 4},
        {20, 150, 5}, {50, 130, 6}, {60, 170, 7}, {10, 120, 8},
    };
    std::vector<int> cells(kRows * kColumns, 0);
    for (const Placement& p : placements) cells[p.row * kColumns + p.column] = p.code;
    std::string text;
    for (size_t k = 0; k < cells.size(); ++k) {
        text += std::to_string(cells[k]);
        text += (k + 1) % kColumns != 0 ? ' ' : '\n';
    }
    return text;
}

struct Key {
    long frame;
    int virtualKey;
    bool down;
};
const Key kKeys[] = {{1, VK_RIGHT, true}, {40, VK_RIGHT, false}, {150, 'V', true},
                     {151, 'V', false},   {200, 'C', true},      {201, 'C', false},
                     {260, VK_UP, true},  {300, VK_UP, false}};

std::string KeyScript() {
    std::string script;
    for (const Key& key : kKeys) {
        const char* name = key.virtualKey == VK_RIGHT ? "Right"
                           : key.virtualKey == VK_UP  ? "Up"
                           : key.virtualKey == 'V'    ? "V"
                                                      : "C";
        script += std::to_string(key.frame) + " " + name + (key.down ? " down\n" : " up\n");
    }
    return script;
}

// Plays the stage in this process as the frame runner does; gives its dump
// and the next random number, which tells the random rolls apart too.
std::string PlayInProcess() {
    char name[] = "picoratta";
    char* argv[] = {name};
    const uint32_t seed = kSeed;
    platform::ClearMessages();
    EXPECT_TRUE(voSystem::StartUp(1, argv, false, stageGame, &seed));
    voSystem::SetFrameWaitSkipped(true);
    voSystem::PostMessage(WM_ACTIVATEAPP, 1, 0);
    for (long frame = 1; frame <= kFrames; ++frame) {
        for (const Key& key : kKeys) {
            if (key.frame != frame) continue;
            voSystem::PostMessage(key.down ? WM_KEYDOWN : WM_KEYUP,
                                  static_cast<uintptr_t>(key.virtualKey), key.down ? 0 : 1L << 31);
        }
        EXPECT_TRUE(voSystem::RunMessagesThenFramePass());
    }
    std::string dump;
    if (std::FILE* file = std::tmpfile()) {
        WriteStageDump(file, kFrames);
        std::rewind(file);
        for (int c; (c = std::fgetc(file)) != EOF;) dump += static_cast<char>(c);
        std::fclose(file);
    }
    dump += "next random " + std::to_string(std::rand()) + "\n";
    voSystem::SetFrameWaitSkipped(false);
    voSystem::Shutdown();
    platform::DestroyMainWindow();
    platform::ClearMessages();
    return dump;
}

}  // namespace

TEST(StageReset, ASecondStageInOneProcessPlaysAsTheFirst) {
    const std::string folder = MakeFolder("stage_reset");
    WriteText(folder, "stagedata.txt", "0 0 2 0");
    WriteText(folder, "map01_teki.txt", Placements());
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const std::string first = PlayInProcess();
    const std::string second = PlayInProcess();
    std::filesystem::current_path(before);
    EXPECT_EQ(first, second);

    // The run went somewhere: the view is on the next screen and the enemies
    // placed there were spawned.
    Json dump;
    ASSERT_TRUE(ParseJson(first.substr(0, first.find("next random")), &dump)) << first;
    EXPECT_EQ(dump["pi_x"](), 1);
    EXPECT_GT(dump["enemies"]["B"].size() + dump["enemies"]["D"].size(), 0u);

    // And it is the run a fresh process gives. The stage's pictures are not
    // beside this test program: here their loading fails and sets the error
    // flag, which changes nothing else.
    RunResult fresh = RunGame(folder, "--frames 400 --seed 7", KeyScript());
    ASSERT_EQ(fresh.exitCode, 0) << fresh.errors;
    std::ifstream file(std::filesystem::path(folder) / "dump.json");
    const std::string freshDump((std::istreambuf_iterator<char>(file)), {});
    const auto withoutErrorFlag = [](const std::string& dump) {
        return dump.substr(0, dump.find("\"errorFlag\""));
    };
    EXPECT_EQ(withoutErrorFlag(first), withoutErrorFlag(freshDump));
}
