/*
 * Checks the small system services against real files, the real calendar and a fake box and clock:
 * message boxes, number files, the module folder, the debug log, the command line and the date.
 * Boxes land in a capture record held by the fixture, so the tests read caption, text and kind
 * from it and set the answer beforehand. The error flag and install root are globals that outlive
 * a test, so the fixture resets them. Expected Japanese text is written as Shift-JIS byte escapes,
 * because the results are compared byte by byte.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "fake_clock.h"
#include "platform/message_box.h"
#include "system/error_box.h"
#include "system/frame_clock.h"
#include "system/services.h"
#include "system/shell.h"

namespace {

namespace fs = std::filesystem;

class Services : public ::testing::Test {
protected:
    // The capture is attached before any box can open, and the globals are cleared because an
    // earlier test may have left them set.
    void SetUp() override {
        platform::SetBoxCapture(&boxes);
        voSystem::errorFlag = 0;
        voSystem::installRoot[0] = '\0';
    }
    void TearDown() override {
        // The capture points into this fixture, so it must be detached before the fixture is
        // destroyed.
        platform::SetBoxCapture(nullptr);
        voSystem::installRoot[0] = '\0';
    }
    // Binary mode keeps "\r\n" as it stands. A missing file reads as an empty string.
    static std::string Slurp(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Asks Linux for the running executable, so the result does not depend on the working folder.
    static fs::path ProgramFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }
    // The random suffix keeps parallel runs apart. The caller removes the folder.
    static fs::path TempFolder() {
        fs::path folder =
            fs::temp_directory_path() / ("vo_services_" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        return folder;
    }
    platform::BoxCapture boxes;
};

TEST_F(Services, ErrorBoxShowsNameAndMessageAndSetsTheFlag) {
    // BMPファイルを読み込めません
    const char message[] =
        "BMP\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82"
        "\xb9\x82\xf1";
    EXPECT_EQ(voSystem::ErrorFlag(), 0);
    // The call returns 0, and the 7 shows up in neither caption nor text.
    EXPECT_EQ(voSystem::ErrorBox("voDraw::LoadObject", message, 7), 0);
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(boxes.kind, platform::BoxKind::kWarning);
    EXPECT_EQ(boxes.caption, "\x83\x47\x83\x89\x81\x5b\x94\xad\x90\xb6");  // エラー発生
    EXPECT_EQ(boxes.text, std::string("voDraw::LoadObject : ") + message);
    EXPECT_EQ(voSystem::ErrorFlag(), 1);
}

TEST_F(Services, LongTextsAreCutAtACharacterBoundary) {
    // 255 ASCII bytes then "ソ" (0x83 0x5C) twice: 259 bytes would split the
    // second character, so the text ends after the first.
    std::string name(250, 'n');
    std::string message =
        "abc"
        "\x83\x5c"
        "\x83\x5c";
    voSystem::ErrorBox(name.c_str(), message.c_str());
    std::string expected = name + " : " + "ab" + "c\x83\x5c";
    // 250 + 3 for " : " + 3 for "abc" + 2 for the first two-byte character = 258. The next
    // character would need 260.
    ASSERT_EQ(expected.size(), 258u);
    EXPECT_EQ(boxes.text, expected);

    // The line end counts towards the limit: 257 + 2 = 259 bytes.
    std::string plain(400, 'x');
    voSystem::InfoBox("%s", plain.c_str());
    EXPECT_EQ(boxes.text, std::string(257, 'x') + "\r\n");
}

TEST_F(Services, QuestionBoxAnswersAndKeepsTheTimeOutOfFrameTime) {
    FakeClock clock;
    clock.now = 100;
    voSystem::ResetFrameClock();
    voSystem::cursorShown = 0;
    // False runs first, so the cursor's change from 0 to 1 is checked on the "no" answer as well.
    for (bool answer : {false, true}) {
        boxes.answer = answer;
        clock.now += 3000;  // the box was open for a while
        EXPECT_EQ(voSystem::AskYesNo("Save %d?", 3), answer ? 1 : 0);
        EXPECT_EQ(boxes.kind, platform::BoxKind::kQuestion);
        EXPECT_EQ(boxes.caption, "\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57");  // メッセージ
        EXPECT_EQ(boxes.text, "Save 3?\r\n");
        EXPECT_EQ(voSystem::messageBoxOpen, 0);
        EXPECT_EQ(voSystem::cursorShown, 1);
        // Had the question not restarted the frame clock, this would measure about 3 seconds.
        voSystem::UpdateFrameTime();
        EXPECT_LT(voSystem::frameTime, 0.002f);
    }
    // Unlike an error box, a question leaves the flag alone.
    EXPECT_EQ(voSystem::errorFlag, 0);
}

TEST_F(Services, NumberFiles) {
    const std::string name = "number_" + std::to_string(std::random_device{}()) + ".txt";
    const fs::path path = ProgramFolder() / name;
    voSystem::WriteNumber(name.c_str(), -5);
    EXPECT_EQ(Slurp(path), "-5");
    EXPECT_EQ(voSystem::ReadNumber(name.c_str()), -5);
    // Leading blanks and trailing text are accepted. A number one past the int range gives 0
    // rather than the nearest limit.
    struct Case {
        const char* content;
        int value;
    } cases[] = {{"", 0},
                 {"  42\r\n", 42},
                 {"17 and more", 17},
                 {"x12", 0},
                 {"2147483647", 2147483647},
                 {"-2147483648", -2147483647 - 1},
                 {"2147483648", 0},
                 {"99999999999999999999999", 0}};
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before it is read back.
        std::ofstream(path, std::ios::binary) << c.content;
        EXPECT_EQ(voSystem::ReadNumber(name.c_str()), c.value) << '"' << c.content << '"';
    }
    fs::remove(path);
    EXPECT_EQ(voSystem::ReadNumber(name.c_str()), 0);
}

TEST_F(Services, ModuleFolderWithAndWithoutAnInstallRoot) {
    const std::string own = ProgramFolder().string() + "/";
    const std::string last = ProgramFolder().filename().string() + "/";
    EXPECT_EQ(voSystem::ModuleFolder(0), own);
    EXPECT_EQ(voSystem::ModuleFolder(1), own);  // no install root

    const fs::path config = TempFolder();
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // Line ends and one trailing separator are dropped from the root. A byte-wise check for a
    // backslash would cut the last case in half.
    struct Case {
        std::string line;
        std::string root;
    } cases[] = {
        {"/games/q\r\n", "/games/q"},
        {"/games/q/\n", "/games/q"},
        {"Q:\\", "Q:"},
        {"/games/\x83\x5c", "/games/\x83\x5c"},  // the 0x5C is the trail byte of ソ
        {"", ""},
    };
    for (const Case& c : cases) {
        std::ofstream(config / "install.ini", std::ios::binary) << c.line;
        voSystem::ReadInstallRoot("install.ini");
        EXPECT_EQ(voSystem::installRoot, c.root) << c.line;
        if (c.root.empty()) continue;
        // Only the last part of the program's folder is kept: for a program in /build/tests, root
        // /games/q gives /games/q/tests/.
        EXPECT_EQ(voSystem::ModuleFolder(1), c.root + "/" + last) << c.line;
        EXPECT_EQ(voSystem::ModuleFolder(0), own);
    }
    voSystem::ReadInstallRoot("missing.ini");
    EXPECT_STREQ(voSystem::installRoot, "");
    unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(config);
}

TEST_F(Services, DebugLogAppendsLinesInTheWorkingFolder) {
    const fs::path folder = TempFolder();
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    voSystem::DebugLog("frame %d", 1);
    voSystem::DebugLog("x=%.1f", 2.5);
    // The working folder belongs to the whole process, so it is restored before the checks and
    // before the folder is deleted.
    fs::current_path(before);
    EXPECT_EQ(Slurp(folder / "DEBUG.TXT"), "frame 1\nx=2.5\n");
    fs::remove_all(folder);
}

TEST_F(Services, CommandLineIsCopiedAndBounded) {
    char program[] = "picoratta", a[] = "-w", b[] = "stage 2";
    char* argv[] = {program, a, b};
    voSystem::CopyCommandLine(3, argv);
    // The program name is dropped and the arguments are joined by a space, with no quotes around
    // the one that contains a space.
    EXPECT_STREQ(voSystem::CommandLine(), "-w stage 2");
    std::string longWord(300, 'w');
    char* longArgv[] = {program, longWord.data()};
    voSystem::CopyCommandLine(2, longArgv);
    EXPECT_EQ(std::string(voSystem::CommandLine()), std::string(259, 'w'));
    // The count decides, not the array: with 1 nothing follows the program name, and the earlier
    // long text is cleared.
    voSystem::CopyCommandLine(1, argv);
    EXPECT_STREQ(voSystem::CommandLine(), "");
}

TEST_F(Services, DateTimeAndTheWeekdayName) {
    int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
    // Room for one two-byte character and its terminator. The filler means GetDate has to write
    // the terminator itself.
    char weekday[3] = {'x', 'x', 'x'};
    voSystem::GetDate(&year, &month, &day, weekday);
    voSystem::GetTime(&hour, &minute, &second);
    std::time_t now = std::time(nullptr);
    std::tm local = *std::localtime(&now);
    // std::tm counts years from 1900 and months from 0.
    EXPECT_EQ(year, local.tm_year + 1900);
    EXPECT_EQ(month, local.tm_mon + 1);
    const char* names[] = {"\x93\xfa", "\x8c\x8e", "\x89\xce", "\x90\x85",
                           "\x96\xd8", "\x8b\xe0", "\x93\x79"};  // 日月火水木金土
    EXPECT_STREQ(weekday, names[local.tm_wday]);
    EXPECT_GE(hour, 0);
    EXPECT_LT(hour, 24);
    EXPECT_EQ(voSystem::OsVersion(), -1);
    EXPECT_GT(voSystem::DiskFree('C'), 0u);
    EXPECT_GT(voSystem::FreeMemory(), 0u);
}

}  // namespace
