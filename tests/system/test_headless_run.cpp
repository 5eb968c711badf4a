// The frame runner's command line and input script, shared by picoratta-run
// and the demos: what each line becomes, and what is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "system/headless_run.h"
#include "system/services.h"

namespace {

using voSystem::HeadlessRun;
using voSystem::OwnOption;

// Names the file after the running test, so tests running side by side do not overwrite each
// other's script. Within one test a second call replaces the first script, so parse it before
// writing another.
std::string ScriptFile(const std::string& text) {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string path = (std::filesystem::temp_directory_path() / ("run-" + name)).string();
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is used.
    std::ofstream(path) << text;
    return path;
}

// Runs the parser on a made-up command line. The callback stands for a program with options of its
// own: it takes --dump if the caller wants the value, refuses --refused, and reports other options
// as unknown.
bool Parse(std::vector<std::string> args, HeadlessRun* run, std::string* dump = nullptr) {
    // Inserted before the pointers are taken, because inserting can move the strings. args is a
    // copy that lives until the parser returns, which keeps argv valid.
    args.insert(args.begin(), "program");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return voSystem::ParseRunOptions(static_cast<int>(argv.size()), argv.data(), "test", run,
                                     [&](const std::string& option, const char* value) {
                                         if (option == "--dump" && dump != nullptr) {
                                             *dump = value;
                                             return OwnOption::kTaken;
                                         }
                                         return option == "--refused" ? OwnOption::kRefused
                                                                      : OwnOption::kUnknown;
                                     });
}

TEST(HeadlessRun, OptionsFillTheRun) {
    HeadlessRun run;
    std::string dump;
    ASSERT_TRUE(Parse({"--frames", "120", "--seed", "7", "--shot", "5:a/b.bmp", "--shot", "9:c.bmp",
                       "--pace", "real", "--dump", "d.json"},
                      &run, &dump));
    EXPECT_EQ(run.frames, 120);
    EXPECT_TRUE(run.seeded);
    EXPECT_EQ(run.seed, 7u);
    // A repeated --shot adds to the list in the order given; the part before the colon is the
    // frame, the rest the path.
    ASSERT_EQ(run.shots.size(), 2u);
    EXPECT_EQ(run.shots[0].frame, 5);
    EXPECT_EQ(run.shots[0].path, "a/b.bmp");
    EXPECT_TRUE(run.realPace);
    EXPECT_EQ(dump, "d.json");
}

TEST(HeadlessRun, BadOptionsAreRefused) {
    // Each row breaks one rule: a missing value, a negative number, trailing letters, a shot
    // without a path, frame 0, an unknown pace. 4294967296 is 2^32, one more than a 32-bit seed
    // can hold.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "12x"},
        {"--shot", "5"},
        {"--shot", "0:a.bmp"},
        {"--shot", "5:"},
        {"--pace", "slow"},
        {"--seed", "4294967296"},
        {"--other", "1"},
        {"--refused", "1"},
        {"--keys", "/no/such/script"},
    };
    for (const auto& args : cases) {
        HeadlessRun run;
        EXPECT_FALSE(Parse(args, &run)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
}

TEST(HeadlessRun, ScriptLinesBecomeWindowMessages) {
    const std::string script =
        "# a comment, then a blank line\n\n"
        "1 Left down\n"
        "2 Left up\n"
        "3 Z down\n"
        "3 7 down\n"
        "4 F12 down\n"
        "4 Plus down\n"
        "5 65 up\n"
        "6 Mouse 120 80\n"
        "7 LButton down\n"
        "8 RButton double\n";
    HeadlessRun run;
    ASSERT_TRUE(Parse({"--keys", ScriptFile(script)}, &run));
    // Twelve script lines give ten messages, as the comment and the blank line give none. A single
    // digit names its key, so 7 is '7', while 65 is taken as a key code and is 'A'. Releases carry
    // bit 31 in lParam, as Windows sets it on key-up messages.
    const std::vector<voSystem::ScriptedInput> expected = {
        {1, WM_KEYDOWN, VK_LEFT, 0},
        {2, WM_KEYUP, VK_LEFT, intptr_t{1} << 31},
        {3, WM_KEYDOWN, 'Z', 0},
        {3, WM_KEYDOWN, '7', 0},
        {4, WM_KEYDOWN, VK_F1 + 11, 0},
        {4, WM_KEYDOWN, VK_ADD, 0},
        {5, WM_KEYUP, 'A', intptr_t{1} << 31},
        {6, WM_MOUSEMOVE, 0, MakeLParam(120, 80)},
        {7, WM_LBUTTONDOWN, 0, MakeLParam(120, 80)},  // where the mouse was moved
        {8, WM_RBUTTONDBLCLK, 0, MakeLParam(120, 80)},
    };
    // Stops the test on a wrong count, since the loop below indexes both lists.
    ASSERT_EQ(run.input.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(run.input[i].frame, expected[i].frame) << i;
        EXPECT_EQ(run.input[i].message, expected[i].message) << i;
        EXPECT_EQ(run.input[i].wParam, expected[i].wParam) << i;
        EXPECT_EQ(run.input[i].lParam, expected[i].lParam) << i;
    }
}

TEST(HeadlessRun, BadScriptLinesAreRefused) {
    // Frames start at 1 and key codes end at 255, so 0 and 256 are just out of range. Function
    // keys end at F12, and a mouse line needs two coordinates that are not negative.
    const char* cases[] = {
        "0 Left down\n",  "1 Left pressed\n", "1 Nothing down\n", "1 256 down\n", "1 Mouse 5\n",
        "1 Mouse -1 4\n", "1 LButton held\n", "x Left down\n",    "1 Left\n",     "1 F13 down\n",
    };
    for (const char* line : cases) {
        HeadlessRun run;
        EXPECT_FALSE(Parse({"--keys", ScriptFile(line)}, &run)) << line;
    }
    HeadlessRun run;
    // The line starts as a valid press and runs on for 300 more characters; it is refused, not cut
    // down to its valid beginning.
    EXPECT_FALSE(
        Parse({"--keys", ScriptFile("1 Left down " + std::string(300, 'x') + "\n")}, &run));
}

TEST(HeadlessRun, CommandLinePathsBecomeProgramRelative) {
    const std::filesystem::path program = voSystem::ModuleFolder(0);
    std::string enginePath;
    ASSERT_TRUE(voSystem::ProgramRelativePath((program / "shots" / "a.bmp").string(), &enginePath));
    EXPECT_EQ(enginePath, "shots/a.bmp");
    // A file beside the program's folder is still expressed relative to it, with a leading "..".
    ASSERT_TRUE(voSystem::ProgramRelativePath((program / "..").string() + "/x.pak", &enginePath));
    EXPECT_EQ(enginePath, "../x.pak");
}

}  // namespace
