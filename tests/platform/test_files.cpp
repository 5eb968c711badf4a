/*
 * Builds a small folder tree in the temporary directory and checks how engine paths, with
 * backslashes, wrong case and CP932 bytes, find the real files in it. The fixture creates the tree
 * before each of its tests and removes it afterwards. Inputs are the root converted to CP932 plus
 * an engine path, while expected results are ordinary filesystem paths, so the file tests depend
 * on Utf8ToCp932 too. The last test covers the conversions alone, without the tree.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/cp932.h"
#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

// A game folder as the build writes it: BMP/ with mixed-case names, and a
// Japanese folder whose CP932 name holds a 0x5C trail byte (表 is 0x95 0x5C).
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps test runs at the same time out of each other's folders.
        root = fs::temp_directory_path() / ("vo_files_" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "BMP" / "boss01");
        fs::create_directories(root / "表示");
        Write(root / "BMP" / "Ya.bmp", "ya");
        Write(root / "BMP" / "boss01" / "dragon_fireball.BMP", "fire");
        Write(root / "表示" / "Data.txt", "data");
        // These two names differ just in case, so the tree needs a case-sensitive file system;
        // elsewhere the second write would replace the first.
        Write(root / "exact.txt", "lower");
        Write(root / "EXACT.txt", "upper");
    }
    void TearDown() override { fs::remove_all(root); }
    // The temporary stream closes at the end of the statement, so the text is on file before a
    // test reads it. It stops at the first zero byte.
    static void Write(const fs::path& path, const char* text) { std::ofstream(path) << text; }
    std::string Cp932Root() const {
        std::string cp932;
        EXPECT_TRUE(platform::Utf8ToCp932(root.string(), &cp932));
        return cp932;
    }
    fs::path root;
};

TEST_F(Files, PathsResolveComponentByComponentIgnoringCase) {
    // The 0x5C inside 表 must not split the name. Where several names match, 'E' (0x45) sorts
    // before 'e' (0x65), so EXACT.txt wins. For a missing path the part that exists takes its real
    // spelling, BMP, and the rest stays as given.
    struct Case {
        std::string enginePath;
        fs::path real;
    } cases[] = {
        {"\\bmp\\Ya.bmp", root / "BMP" / "Ya.bmp"},
        {"\\BMP\\YA.BMP", root / "BMP" / "Ya.bmp"},
        {"\\BMP\\boss01\\dragon_fireball.BMP", root / "BMP" / "boss01" / "dragon_fireball.BMP"},
        {"\\bmp\\BOSS01\\Dragon_Fireball.bmp", root / "BMP" / "boss01" / "dragon_fireball.BMP"},
        {"/bmp//ya.bmp", root / "BMP" / "Ya.bmp"},
        {"\\\x95\x5c\x8e\xa6\\data.TXT", root / "表示" / "Data.txt"},
        {"\\exact.txt", root / "exact.txt"},  // an exact match wins
        {"\\Exact.TXT", root / "EXACT.txt"},  // of several, the smallest name
        {"\\bmp\\new\\file.bmp", root / "BMP" / "new" / "file.bmp"},  // missing: kept
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ResolvePath((Cp932Root() + c.enginePath).c_str()), c.real.string())
            << c.enginePath;
    }
}

TEST_F(Files, OpenFileReadsAndCreatesThroughTheResolvedPath) {
    std::FILE* file = platform::OpenFile((Cp932Root() + "\\bmp\\ya.BMP").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // Zeroed so that the two bytes read end in a terminator for the string comparison.
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, file), 2u);
    std::fclose(file);
    EXPECT_STREQ(text, "ya");

    file = platform::OpenFile((Cp932Root() + "\\bmp\\Shot.bmp").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // The new file must land in the existing BMP folder, not in a new one called bmp.
    EXPECT_TRUE(fs::exists(root / "BMP" / "Shot.bmp"));

    EXPECT_EQ(platform::OpenFile((Cp932Root() + "\\none\\x.bmp").c_str(), "rb"), nullptr);
    EXPECT_EQ(platform::OpenFile(nullptr, "rb"), nullptr);
    EXPECT_EQ(platform::OpenFile("\x81", "rb"), nullptr);  // a lead byte without its trail
}

TEST_F(Files, WholeFilesAreReadUpToTheirLimit) {
    const std::string big(200000, 'x');  // more than one read block
    Write(root / "big.bin", big.c_str());
    struct Case {
        const char* enginePath;
        uint64_t limit;
        bool read;
        size_t size;
    } cases[] = {
        {"\\bmp\\ya.BMP", 2, true, 2},       {"\\bmp\\ya.BMP", 1, false, 0},
        {"\\big.bin", 200000, true, 200000}, {"\\big.bin", 199999, false, 0},
        {"\\none.bin", 100, false, 0},
    };
    for (const Case& c : cases) {
        // Starts with three bytes so that a read that appended to old contents would give the
        // wrong size. The limit is inclusive: 2 bytes pass a limit of 2 and fail a limit of 1.
        std::vector<uint8_t> bytes{1, 2, 3};
        EXPECT_EQ(platform::ReadWholeFile((Cp932Root() + c.enginePath).c_str(), c.limit, &bytes),
                  c.read)
            << c.enginePath << " " << c.limit;
        if (c.read) {
            EXPECT_EQ(bytes.size(), c.size) << c.enginePath;
        }
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::ReadWholeFile((Cp932Root() + "\\big.bin").c_str(), 1 << 20, &bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), big);
}

TEST(Cp932, ConvertsBothWays) {
    const std::string title = "\x83\x73\x83\x52\x83\x89\x83\x62\x83\x5e\x81\x49";
    std::string utf8, back;
    ASSERT_TRUE(platform::Cp932ToUtf8(title, &utf8));
    EXPECT_EQ(utf8, "ピコラッタ！");
    ASSERT_TRUE(platform::Utf8ToCp932(utf8, &back));
    EXPECT_EQ(back, title);
    ASSERT_TRUE(platform::Cp932ToUtf8("a\\b", &utf8));
    EXPECT_EQ(utf8, "a\\b");  // 0x5C stays a backslash, not a yen sign
    EXPECT_FALSE(platform::Utf8ToCp932("\xF0\x9F\x98\x80", &back));  // no emoji in CP932
    // A failed conversion empties the output, which still held the title from before.
    EXPECT_TRUE(back.empty());
}

}  // namespace
