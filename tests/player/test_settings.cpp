// The settings file: written with its defaults on first run, read back, each
// bad line reported with its number and ignored, no trouble when it cannot
// be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/settings.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own folder under the system's temporary folder, named after the test, and a
// settings path two levels below it. Nothing exists there until a test or LoadSettings creates it,
// so a test that writes nothing first sees a first run.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("picoratta-settings-" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left; an old settings file would turn the
        // first-run test into a read. A missing folder is no error here.
        fs::remove_all(folder);
        path = (folder / "picoratta" / "settings.ini").string();
    }
    void TearDown() override { fs::remove_all(folder); }
    // The temporary stream closes at the end of its statement, so the text is on disk before
    // LoadSettings opens the file.
    void Write(const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
    }
    // A missing file reads as an empty string, so a test sees it as text without the expected
    // lines.
    std::string Read() const {
        std::stringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }
    fs::path folder;
    std::string path;
};

TEST_F(SettingsFile, FirstRunWritesTheDefaultsWithAComment) {
    testing::internal::CaptureStderr();
    const platform::Settings settings = platform::LoadSettings(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(settings.scale, platform::ScaleMode::kSharp);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_TRUE(settings.wasd);
    const std::string text = Read();
    for (const char* line :
         {"scale=sharp", "fullscreen=off", "sound=on", "music=on", "enabled=on", "rumble=on",
          "left=Left", "c=C", "escape=Escape", "wasd=on", "renderer=auto"}) {
        // The newlines on both sides make this a whole-line match without blanks around the equals
        // sign: "c=C" cannot be found inside a longer line.
        const size_t at = text.find(std::string("\n") + line + "\n");
        // Stops the test here, because the search backwards below needs a real position.
        ASSERT_NE(at, std::string::npos) << line;
        // The line before each setting is its comment.
        const size_t start = text.rfind('\n', at - 1);
        // The newline at `at` ends the comment line, and `start` is the one before it. If the
        // comment is the file's first line, rfind gives npos, and npos + 1 wraps to 0, still its
        // first character.
        EXPECT_EQ(text[start + 1], '#') << line;
    }
    // Read back, the written file gives the same settings and no complaint.
    testing::internal::CaptureStderr();
    const platform::Settings again = platform::LoadSettings(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(again.keys, settings.keys);
}

TEST_F(SettingsFile, ValuesAreTaken) {
    // Mixes blanks and no blanks around the equals sign, and "false" beside "off". Settings left
    // out, such as sound and the V key, must keep their defaults.
    Write(
        "[display]\nscale = integer\nfullscreen = on\nrenderer=surface\n"
        "[sound]\nmusic=off\n[gamepad]\nrumble = false\n[keys]\nc = X\nwasd = off\n");
    const platform::Settings s = platform::LoadSettings(path);
    EXPECT_EQ(s.scale, platform::ScaleMode::kInteger);
    EXPECT_EQ(s.renderer, platform::PresentPath::kSurface);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_TRUE(s.sound);
    EXPECT_FALSE(s.music);
    EXPECT_TRUE(s.gamepad);
    EXPECT_FALSE(s.rumble);
    EXPECT_EQ(s.keys[platform::kKeyC], "X");
    EXPECT_EQ(s.keys[platform::kKeyV], "V");
    EXPECT_FALSE(s.wasd);
}

TEST_F(SettingsFile, EachBadLineIsReportedOnceAndIgnored) {
    Write(
        "[display]\n"           // 1
        "scale = huge\n"        // 2 bad value
        "this is no setting\n"  // 3 not a key = value line
        "fullscreen = on\n"     // 4 good
        "[keys\n"               // 5 broken group
        "[keys]\n"              // 6
        "left = NoSuchKey\n"    // 7 unknown key name
        "right = D\n"           // 8 good
        "[sound]\n"             // 9
        "sound = maybe\n");     // 10 bad value
    testing::internal::CaptureStderr();
    const platform::Settings s = platform::LoadSettings(path);
    const std::string errors = testing::internal::GetCapturedStderr();
    for (int line : {2, 3, 5, 7, 10}) {
        const std::string mark = "settings.ini:" + std::to_string(line) + ":";
        const size_t first = errors.find(mark);
        EXPECT_NE(first, std::string::npos) << "line " << line << " in:\n" << errors;
        // Searching on from first + 1 finds a second report of the same line. If there was none at
        // all, npos + 1 wraps to 0 and this check passes, leaving the one above to fail.
        EXPECT_EQ(errors.find(mark, first + 1), std::string::npos) << "line " << line;
    }
    for (int line : {1, 4, 6, 8, 9}) {
        EXPECT_EQ(errors.find("settings.ini:" + std::to_string(line) + ":"), std::string::npos)
            << errors;
    }
    EXPECT_EQ(s.scale, platform::ScaleMode::kSharp);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.keys[platform::kKeyLeft], "Left");
    EXPECT_EQ(s.keys[platform::kKeyRight], "D");
    EXPECT_TRUE(s.sound);
}

TEST_F(SettingsFile, AnUnwritableFolderIsNoError) {
    // A plain file where the folder should be: nothing can be written below it.
    fs::create_directories(folder);
    // Unlike a folder without write permission, this also stops a run as root.
    std::ofstream(folder / "picoratta") << "not a folder";
    testing::internal::CaptureStderr();
    const platform::Settings s = platform::LoadSettings(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(s.scale, platform::ScaleMode::kSharp);
    EXPECT_FALSE(fs::exists(path));
}

TEST(SettingsPath, FollowsXdgConfigHomeThenHome) {
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied before the first setenv, which may change or free the text getenv pointed to.
    // Afterwards the two pointers serve only to tell unset from set.
    const std::string config = savedConfig ? savedConfig : "", home = savedHome ? savedHome : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(platform::SettingsPath(), "/tmp/cfg/picoratta/settings.ini");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/tmp/home", 1);
    EXPECT_EQ(platform::SettingsPath(), "/tmp/home/.config/picoratta/settings.ini");
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(platform::SettingsPath(), "/tmp/home/.config/picoratta/settings.ini");
    // A variable that was unset is removed again, not left empty. The checks above are EXPECTs, so
    // a failed one still reaches this restoring.
    savedConfig ? setenv("XDG_CONFIG_HOME", config.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
