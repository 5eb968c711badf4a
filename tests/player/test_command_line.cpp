// The launcher's options: its own taken off, the rest handed to the engine,
// --help and --version answered, an unknown option refused with status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/command_line.h"

namespace {

// Feeds launch command lines to the parser and checks the status it returns, what it prints and
// the options it fills in. One helper turns a list of words into an argc/argv pair, and both tests
// go through it. The table test looks at flags and passed-on words only where the status is -1.
// The other test reads the text that help and version print.
struct Case {
    std::vector<std::string> words;  // after the program name
    int status;                      // -1: the game starts
    // Compared only when status is -1; in the rows that end with 0 or 2 these three values are
    // placeholders.
    bool fullscreen, windowed, mute;
    std::vector<std::string> engineWords;  // after the program name
};

const Case kCases[] = {
    {{}, -1, false, false, false, {}},
    {{"--fullscreen"}, -1, true, false, false, {}},
    {{"--windowed"}, -1, false, true, false, {}},
    {{"--fullscreen", "--windowed"}, -1, false, true, false, {}},  // the last one counts
    {{"--mute", "stage2", "fast"}, -1, false, false, true, {"stage2", "fast"}},
    {{"word", "--mute"}, -1, false, false, true, {"word"}},
    {{"--", "--fullscreen"}, -1, false, false, false, {"--fullscreen"}},
    {{"--help"}, 0, false, false, false, {}},
    {{"--version"}, 0, false, false, false, {}},
    {{"--bogus"}, 2, false, false, false, {}},
    {{"-x"}, 2, false, false, false, {}},
    {{"--mute", "--fullscreen=yes"}, 2, false, false, false, {}},
};

int Parse(const std::vector<std::string>& words, platform::LaunchOptions* options) {
    std::vector<std::string> storage = {"picoratta"};
    // All strings are in place before any pointer is taken, since growing the vector afterwards
    // would move them. argc counts the words without the closing null.
    storage.insert(storage.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& w : storage) argv.push_back(w.data());
    argv.push_back(nullptr);
    return platform::ParseCommandLine(static_cast<int>(storage.size()), argv.data(), options);
}

TEST(CommandLine, TakesItsOwnOptionsAndPassesTheRest) {
    for (const Case& c : kCases) {
        // The empty row has no words[0] to read, hence the test for it.
        SCOPED_TRACE(c.words.empty() ? "(none)" : c.words[0]);
        platform::LaunchOptions options;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = Parse(c.words, &options);
        // Both captures end before the first ASSERT, which would otherwise leave the test with the
        // streams still redirected.
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(status, c.status);
        if (status == 2) {
            EXPECT_NE(err.find("Usage: picoratta"), std::string::npos) << err;
        }
        if (status != -1) continue;
        EXPECT_EQ(out, "");
        EXPECT_EQ(options.fullscreen, c.fullscreen);
        EXPECT_EQ(options.windowed, c.windowed);
        EXPECT_EQ(options.mute, c.mute);
        // For "--mute stage2 fast" the list is name, stage2, fast, nullptr: 2 + 2 = 4. It is an
        // ASSERT because the indexing below relies on that size.
        ASSERT_EQ(options.engineWords.size(), c.engineWords.size() + 2);  // name ... nullptr
        EXPECT_STREQ(options.engineWords[0], "picoratta");
        for (size_t i = 0; i < c.engineWords.size(); ++i) {
            EXPECT_EQ(options.engineWords[i + 1], c.engineWords[i]);
        }
        EXPECT_EQ(options.engineWords.back(), nullptr);
    }
}

TEST(CommandLine, HelpNamesTheKeysAndTheSettingsFile) {
    platform::LaunchOptions options;
    testing::internal::CaptureStdout();
    ASSERT_EQ(Parse({"--help"}, &options), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    for (const char* part :
         {"--fullscreen", "--windowed", "--mute", "F11", "F12", "Pause", "settings.ini"}) {
        EXPECT_NE(out.find(part), std::string::npos) << part;
    }
    testing::internal::CaptureStdout();
    ASSERT_EQ(Parse({"--version"}, &options), 0);
    // The whole output must match, newline included.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("picoratta ") + PICORATTA_VERSION + "\n");
}

}  // namespace
