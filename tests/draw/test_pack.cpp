/*
 * Builds picture packs, by voDraw::Convert from folders of BMP files or byte by byte with Entry(),
 * and checks what the loader, the lister and the extractor make of them. A pack is a plain run of
 * entries without an index, so a search walks from the front and a damaged entry ends it. LoadPack
 * works on the pack set by SetPackFile and reports failure in a message box, while ListPack and
 * ExtractPicture take a path and return a PackStatus. Files live in the fixture's scratch folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "draw/bmp_builder.h"
#include "draw/display_fixture.h"

namespace {

// The box texts are compared byte for byte, so they are written as escapes that do not depend on
// the encoding this source is saved in.
constexpr char kNoBmp[] =
    "BMP\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82\xb9"
    "\x82\xf1";  // BMPファイルを読み込めません
constexpr char kNoPack[] =
    "\x83\x70\x83\x62\x83\x4e\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xaa\x8e\x77\x92\xe8"
    "\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1";  // パックファイル名が指定されていません
constexpr char kNeedFullColour[] =
    "voDraw::Convert : "
    "\x89\xe6\x96\xca\x82\xf0\x83\x74\x83\x8b\x83\x4a\x83\x89\x81\x5b\x82\xc9\x82\xb5\x82\xc4"
    "\x89\xba\x82\xb3\x82\xa2";  // 画面をフルカラーにして下さい

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lays out one entry: width, height, the name with its closing zero, then the pixels, low byte
// first. The pixel count is not checked against w × h, which lets the tests build entries that
// claim more than they hold.
std::vector<uint8_t> Entry(int w, int h, const std::string& name,
                           const std::vector<uint16_t>& pixels) {
    std::vector<uint8_t> out;
    test::Put16(&out, static_cast<uint32_t>(w));
    test::Put16(&out, static_cast<uint32_t>(h));
    for (char c : name) out.push_back(static_cast<uint8_t>(c));
    out.push_back(0);
    for (uint16_t v : pixels) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    return out;
}

class FullColourPack : public test::DisplayTest {
protected:
    void SetUp() override {
        // The depth has to be in the environment before the base class sets up, and it is removed
        // only after the base class has torn down.
        setenv("VO_DISPLAY_DEPTH", "32", 1);
        DisplayTest::SetUp();
    }
    void TearDown() override {
        DisplayTest::TearDown();
        unsetenv("VO_DISPLAY_DEPTH");
    }
};

TEST_F(FullColourPack, ConvertedFolderReadsBack) {
    std::filesystem::create_directories(folder + "/pics");
    std::filesystem::create_directories(folder + "/more");
    Write("pics/A.BMP", test::MakeBmp24(2, 1, {0x000000, 0x070707}));
    Write("pics/b.bmp", test::MakeBmp24(1, 1, {0xFF8000}));
    Write("pics/notes.txt", {'h', 'i'});
    Write("more/a.bmp", test::MakeBmp24(1, 1, {0xFFFFFF}));
    const std::string pack = EngineName("test.pak");
    const std::string pics = EngineName("pics");
    ASSERT_EQ(voDraw::Convert(pack.c_str(), pics.c_str(), 1), 1);

    // 0x070707 would round to 0 in five bits but is stored as 1, so only true black becomes 0. The
    // text file is left out, and names are stored in capitals.
    std::vector<uint8_t> expected = Entry(2, 1, "A.BMP", {0x0000, 0x0001});
    // 0xFF8000 has red 255 and green 128, which become 31 and 16 in five bits: 31 << 10 | 16 << 5
    // is 0x7E00.
    const std::vector<uint8_t> second = Entry(1, 1, "B.BMP", {0x7E00});
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(ReadAll(folder + "/test.pak"), expected);

    // Appending without deleting first: the first A.BMP still wins.
    ASSERT_EQ(voDraw::Convert(pack.c_str(), EngineName("more").c_str(), 0), 1);
    voDraw::SetPackFile(pack.c_str());
    const int a = voDraw::LoadPack("a.bmp", 2);
    ASSERT_NE(a, 0);
    // The two pictures named A.BMP differ in width, so 2 shows that the first entry was loaded and
    // not the appended one.
    EXPECT_EQ(voDraw::objectTable[a].width, 2);
    const int b = voDraw::LoadPack("b.bmp", 2);
    ASSERT_NE(b, 0);
    EXPECT_STREQ(voDraw::objectTable[b].name, "B.BMP");
    EXPECT_EQ(voDraw::objectTable[b].packed, 1);
    // Green 128 was stored as 16 and widens to 16 << 3 | 16 >> 2 = 132, or 0x84, so the round trip
    // does not return 0x80.
    EXPECT_EQ(platform::ReadPixel(voDraw::ObjectSurface(b), 0, 0) & 0xFFFFFF, 0xFF8400u);

    // A lost packed picture comes back from the pack.
    platform::SetLost(voDraw::ObjectSurface(b), true);
    voDraw::RestoreAll();
    EXPECT_EQ(platform::ReadPixel(voDraw::ObjectSurface(b), 0, 0) & 0xFFFFFF, 0xFF8400u);
    EXPECT_EQ(voDraw::objectTable[b].packed, 1);

    testing::internal::CaptureStderr();
    EXPECT_EQ(voDraw::LoadPack("c.bmp", 2), 0);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LastBox(), std::string("voDraw::LoadPack : ") + kNoBmp);
    // Beside the fixed box, one line names the picture and the pack.
    const std::string line = "voDraw: the picture C.BMP is not in the picture pack ";
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // output begins with the line.
    EXPECT_EQ(errors.rfind(line, 0), 0u) << errors;
    EXPECT_NE(errors.find(folder + "/test.pak\n"), std::string::npos) << errors;
}

class Pack : public test::DisplayTest {};

TEST_F(Pack, NeedsFullColourToConvert) {
    Write("A.BMP", test::MakeBmp24(1, 1, {0x123456}));
    const std::string pack = EngineName("x.pak");
    std::string here = EngineName("");
    here.pop_back();  // the scratch folder itself
    EXPECT_EQ(voDraw::Convert(pack.c_str(), here.c_str(), 1), 0);
    EXPECT_EQ(LastBox(), kNeedFullColour);
    // The refusal has to come before the pack file is created.
    EXPECT_FALSE(std::filesystem::exists(folder + "/x.pak"));
}

TEST_F(Pack, NoPackSet) {
    voDraw::picturePackPath[0] = '\0';
    testing::internal::CaptureStderr();
    EXPECT_EQ(voDraw::LoadPack("a.bmp", 2), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "voDraw: the picture A.BMP: no picture pack could be read at (none set)\n");
    EXPECT_EQ(LastBox(), std::string("voDraw::LoadPack : ") + kNoPack);
}

TEST_F(Pack, DamagedPacksEndTheSearchSafely) {
    // A long name is skipped and never matches; 5-bit channels decode for 5-6-5.
    std::vector<uint8_t> good = Entry(1, 1, std::string(40, 'L'), {0x7FFF});
    // In the pack red starts at bit 10 and green at bit 5; in the 5-6-5 surface they start at 11
    // and 6. Blue stays where it is. Loading this entry also shows that the long-named one before
    // it was skipped by its right size.
    const std::vector<uint8_t> ok = Entry(2, 1, "OK.BMP", {(31 << 10) | (1 << 5) | 2, 0});
    good.insert(good.end(), ok.begin(), ok.end());
    Write("good.pak", good);
    voDraw::SetPackFile(EngineName("good.pak").c_str());
    EXPECT_EQ(voDraw::LoadPack(std::string(40, 'L').c_str(), 2), 0);
    const int id = voDraw::LoadPack("ok.bmp", 2);
    ASSERT_NE(id, 0);
    EXPECT_EQ(platform::ReadPixel(voDraw::ObjectSurface(id), 0, 0), (31u << 11) | (1u << 6) | 2u);

    std::vector<uint8_t> pastEnd = Entry(1000, 1000, "BIG.BMP", {1, 2, 3});
    // A 4 × 4 entry whose file ends inside the name, before any closing zero.
    const std::vector<uint8_t> unterminated = {4, 0, 4, 0, 'C', 'U', 'T'};
    const struct {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* wanted;
    } cases[] = {
        {"past.pak", pastEnd, "BIG.BMP"},
        {"after.pak", pastEnd, "OTHER.BMP"},  // its size cannot be skipped
        {"cut.pak", unterminated, "CUT"},
        {"short.pak", {4, 0}, "X.BMP"},
    };
    for (const auto& c : cases) {
        Write(c.file, c.bytes);
        voDraw::SetPackFile(EngineName(c.file).c_str());
        // Emptied for each case, so that a box left by the previous one cannot pass for this
        // one's.
        boxes.text.clear();
        EXPECT_EQ(voDraw::LoadPack(c.wanted, 2), 0) << c.file;
        EXPECT_EQ(LastBox(), std::string("voDraw::LoadPack : ") + kNoBmp) << c.file;
    }
}

// The pack tool's readers: a listing in the pack's order, one entry written
// out as a BMP file, and the outcome told apart without an error box.
TEST_F(Pack, ListingAndExtractingTellEveryOutcome) {
    std::vector<uint8_t> good = Entry(2, 1, "A.BMP", {(31 << 10) | (16 << 5), 1});
    const std::vector<uint8_t> second = Entry(1, 2, "B.BMP", {0x7FFF, 0});
    good.insert(good.end(), second.begin(), second.end());
    Write("good.pak", good);
    std::vector<voDraw::PackPicture> pictures;
    ASSERT_EQ(voDraw::ListPack(EngineName("good.pak").c_str(), &pictures), voDraw::PackStatus::kOk);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].name, "A.BMP");
    EXPECT_EQ(pictures[0].width, 2);
    EXPECT_EQ(pictures[1].name, "B.BMP");
    EXPECT_EQ(pictures[1].height, 2);

    // Each 5-bit channel widened by repeating its top bits.
    ASSERT_EQ(voDraw::ExtractPicture(EngineName("good.pak").c_str(), "a.bmp",
                                     EngineName("a.bmp").c_str()),
              voDraw::PackStatus::kOk);
    const std::vector<uint8_t> bmp = ReadAll(folder + "/a.bmp");
    ASSERT_GE(bmp.size(), 58u + 8u);
    // A BMP file keeps the offset of its pixels at byte 10, low byte first. The last byte is
    // widened to unsigned before the shift, since 24 places up it can reach the sign bit of an
    // int.
    const uint32_t pixels = bmp[10] | bmp[11] << 8 | bmp[12] << 16 | uint32_t{bmp[13]} << 24;
    ASSERT_EQ(bmp.size(), pixels + 8u);  // one row of 2 pixels, padded to 8 bytes
    // Bytes run blue, green, red. The first pixel's green 16 becomes 0x84 and its red 31 becomes
    // 0xFF; the second's blue 1 becomes 0x08. Two zeros pad the row.
    EXPECT_EQ(std::vector<uint8_t>(bmp.begin() + pixels, bmp.end()),
              (std::vector<uint8_t>{0x00, 0x84, 0xFF, 0x08, 0x00, 0x00, 0, 0}));

    // Only the last byte is missing, so A.BMP is whole and the damage lies in B.BMP's pixels.
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    Write("cut.pak", cut);
    std::vector<uint8_t> tail = good;
    // One stray byte is too short for another entry. Looking for an absent name runs into it and
    // gives kDamaged, where the good pack gives kNoEntry.
    tail.push_back(7);
    Write("tail.pak", tail);
    const struct {
        const char* pack;
        const char* name;
        voDraw::PackStatus listed, extracted;
    } cases[] = {
        {"none.pak", "A.BMP", voDraw::PackStatus::kNoPack, voDraw::PackStatus::kNoPack},
        {"cut.pak", "B.BMP", voDraw::PackStatus::kDamaged, voDraw::PackStatus::kDamaged},
        {"tail.pak", "C.BMP", voDraw::PackStatus::kDamaged, voDraw::PackStatus::kDamaged},
        {"good.pak", "C.BMP", voDraw::PackStatus::kOk, voDraw::PackStatus::kNoEntry},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(voDraw::ListPack(EngineName(c.pack).c_str(), &pictures), c.listed) << c.pack;
        EXPECT_EQ(voDraw::ExtractPicture(EngineName(c.pack).c_str(), c.name,
                                         EngineName("out.bmp").c_str()),
                  c.extracted)
            << c.pack << " " << c.name;
    }
    // The entry exists and is sound; only the output folder is missing, which has its own status.
    EXPECT_EQ(voDraw::ExtractPicture(EngineName("good.pak").c_str(), "B.BMP",
                                     EngineName("no/such/folder/out.bmp").c_str()),
              voDraw::PackStatus::kNotWritten);
    // Counted over the whole test: none of the failures above may have raised a box.
    EXPECT_EQ(boxes.count, 0);
}

}  // namespace
