/*
 * Tests the object table through real picture files: a test builds a BMP in memory, writes it with
 * the fixture, loads it into a slot and then looks at the slot, the back buffer or the message
 * box. Slots 0 to 3 belong to the display setup, so the first object a test makes gets id 4, and 0
 * serves as the failure result. The expected ids depend on the order of the calls within a test,
 * because slots are handed out lowest first. Pixel values are 5-6-5, as the display runs at 16
 * bits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "draw/bmp_builder.h"
#include "draw/display_fixture.h"

namespace {

constexpr char kTooLong[] =
    "voDraw::LoadObject : "
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xdc\x82\xbd\x82\xcd\x83\x8a\x83\x5c\x81\x5b"
    "\x83\x58\x96\xbc\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xdc\x82\xb7";  // ファイル名またはリソース名が長すぎます
// Kept without a function name, since loading and creating both report it and the tests put the
// matching prefix in front.
constexpr char kTooMany[] =
    "\x83\x49\x83\x75\x83\x57\x83\x46\x83\x4e\x83\x67\x90\x94\x82\xaa\x91\xbd\x89\xdf\x82\xac"
    "\x82\xdc\x82\xb7";  // オブジェクト数が多過ぎます
constexpr char kNoSprite[] =
    "\x83\x58\x83\x76\x83\x89\x83\x43\x83\x67\x82\xf0\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xdc"
    "\x82\xb9\x82\xf1";  // スプライトを作成できません
constexpr char kNoBmp[] =
    "voDraw::LoadObject : BMP\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x93\xc7\x82\xdd\x8d\x9e"
    "\x82\xdf\x82\xdc\x82\xb9\x82\xf1";  // BMPファイルを読み込めません

// Magenta top-left, then red, magenta, green.
std::vector<uint8_t> MagentaPicture() {
    // The builder takes 0xRRGGBB, the reverse of the colour order SetObjectKey expects. On the
    // 16-bit display these four pixels read 0xF81F, 0xF800, 0xF81F and 0x07E0.
    return test::MakeBmp24(4, 1, {0xFF00FF, 0xFF0000, 0xFF00FF, 0x00FF00});
}

class Sprites : public test::DisplayTest {};

TEST_F(Sprites, DisplaySetupFillsTheInternalSlots) {
    EXPECT_STREQ(voDraw::objectTable[0].name, "\x93\xe0\x95\x94\x97\x70\x82\x50");  // 内部用１
    EXPECT_STREQ(voDraw::objectTable[3].name, "\x93\xe0\x95\x94\x97\x70\x82\x53");  // 内部用４
    for (int id = 0; id < 4; ++id) {
        EXPECT_EQ(voDraw::objectTable[id].width, 800);
        EXPECT_EQ(voDraw::objectTable[id].height, 600);
        EXPECT_EQ(voDraw::objectTable[id].loadMode, 2);
    }
    EXPECT_EQ(voDraw::objectTable[4].surface, nullptr);
    EXPECT_EQ(voDraw::clipWindow.right, 800);
    EXPECT_EQ(voDraw::displayDepth, 16);  // windowed: the desktop's depth
    // The mask has the top bit of each 5-6-5 field clear, so (p >> 1) & 0x7BEF halves the three
    // channels without a bit sliding into the neighbour. White gives 0x7BEF itself: 15, 31, 15.
    EXPECT_EQ(voDraw::pixelFormat.halfMask, 0x7BEFu);
    // The index is a block number times 32768 followed by three five-bit fields, here 31, 5 and 9.
    // In block 2 the entry must equal the last field.
    EXPECT_EQ(voDraw::crossfadeTable[2 * 32768 + 31 * 1024 + 5 * 32 + 9], 9);
}

TEST_F(Sprites, SlotsNamesAndAFullTable) {
    const std::string name = Write("Pic.BMP", MagentaPicture());
    // Loaded through loose case and backslashes.
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(c));
    EXPECT_EQ(voDraw::LoadObject(lower.c_str(), 2), 4);
    // Loading the same file again takes a new slot; pictures are not shared by name.
    EXPECT_EQ(voDraw::LoadObject(name.c_str(), 2), 5);
    EXPECT_EQ(voDraw::objectTable[5].width, 4);
    voDraw::ReleaseObject(5);
    EXPECT_EQ(voDraw::objectTable[5].name[0], '\0');
    EXPECT_EQ(voDraw::CreateObject(3, 3, 2), 5);  // lowest free slot again
    EXPECT_STREQ(voDraw::objectTable[5].name, "*");

    // A name of 30 characters loads, 31 do not.
    const size_t prefix = EngineName("").size();
    // The limit applies to the whole engine name, folder included, so the filler is whatever the
    // prefix and the four characters of the extension leave of 30.
    const std::string file30 = std::string(30 - prefix - 4, 'x') + ".bmp";
    const std::string thirty = Write(file30, MagentaPicture());
    ASSERT_EQ(thirty.size(), 30u);
    EXPECT_EQ(voDraw::LoadObject(thirty.c_str(), 2), 6);
    const std::string thirtyOne = Write("y" + file30, MagentaPicture());
    EXPECT_EQ(voDraw::LoadObject(thirtyOne.c_str(), 2), 0);
    EXPECT_EQ(LastBox(), kTooLong);

    // Sizes no surface can have; the slot stays reserved as with a failed load.
    for (const auto& [w, h] : {std::pair{0, 5}, std::pair{5, -1}, std::pair{65536, 1}}) {
        EXPECT_EQ(voDraw::CreateObject(w, h, 2), 0);
        EXPECT_EQ(LastBox(), std::string("voDraw::CreateObject : ") + kNoSprite);
    }
    // Slots 4 to 6 are in use and the three refused sizes hold 7 to 9. The name that was too long
    // reserved nothing, which is why the next id is 10.
    for (int id = 10; id < voDraw::kObjectCount; ++id) ASSERT_EQ(voDraw::CreateObject(1, 1, 2), id);
    EXPECT_EQ(voDraw::LoadObject(name.c_str(), 2), 0);
    EXPECT_EQ(LastBox(), std::string("voDraw::LoadObject : ") + kTooMany);
    EXPECT_EQ(voDraw::CreateObject(1, 1, 2), 0);
    EXPECT_EQ(LastBox(), std::string("voDraw::CreateObject : ") + kTooMany);
}

TEST_F(Sprites, KeyFromTheTopLeftPixel) {
    const std::string name = Write("key.bmp", MagentaPicture());
    // Set before loading, because the key is taken while the picture is loaded. The slot then
    // records -1 instead of a colour.
    voDraw::SetKeyFromPixel();
    const int id = voDraw::LoadObject(name.c_str(), 2);
    ASSERT_NE(id, 0);
    EXPECT_EQ(voDraw::objectTable[id].keyColor, -1);
    voDraw::Clear();
    voDraw::Draw(0, 0, id, 0, 0, 4, 1);
    EXPECT_EQ(Back(0, 0), 0u);
    EXPECT_EQ(Back(1, 0), 0xF800u);
    EXPECT_EQ(Back(2, 0), 0u);
    EXPECT_EQ(Back(3, 0), 0x07E0u);
    // A COLORREF key: red (0x0000FF) makes the red pixel transparent instead.
    voDraw::SetObjectKey(id, 0x0000FF);
    // A white ground tells a transparent pixel, 0xFFFF, from a drawn one. With red as the key,
    // magenta is drawn again.
    voDraw::FillWhite(0, 0, 4, 1);
    voDraw::Draw(0, 0, id, 0, 0, 4, 1);
    EXPECT_EQ(Back(0, 0), 0xF81Fu);
    EXPECT_EQ(Back(1, 0), 0xFFFFu);
    EXPECT_EQ(platform::ReadPixel(voDraw::ObjectSurface(id), 0, 0), 0xF81Fu);  // untouched
    const int other = voDraw::CreateObject(4, 1, 2);
    voDraw::CopyObjectKey(other, id);
    // The copied key is held as a pixel of the surface, 0xF800, not as the colour 0x0000FF that
    // was passed in.
    EXPECT_EQ(voDraw::ObjectSurface(other)->keyLow, 0xF800u);
}

TEST_F(Sprites, KeyedSpansAreCachedOneObjectACall) {
    const std::string name = Write("key.bmp", MagentaPicture());
    voDraw::SetKeyFromPixel();
    const int first = voDraw::LoadObject(name.c_str(), 2);
    const int second = voDraw::LoadObject(name.c_str(), 2);
    ASSERT_EQ(second, first + 1);
    // The call looks from the given id upwards for a keyed object without cached spans, prepares
    // that one and returns the id after it. A caller can feed the result back in until it gets 0.
    EXPECT_EQ(voDraw::PrepareKeyedObjectFrom(second), second + 1);
    EXPECT_TRUE(voDraw::ObjectSurface(second)->runsValid);
    EXPECT_FALSE(voDraw::ObjectSurface(first)->runsValid) << "one object a call";
    EXPECT_EQ(voDraw::PrepareKeyedObjectFrom(first), first + 1);
    EXPECT_TRUE(voDraw::ObjectSurface(first)->runsValid);
    EXPECT_EQ(voDraw::PrepareKeyedObjectFrom(first + 1), 0) << "cached spans are passed over";
    // Drawn from its cached spans, the picture keys as before.
    voDraw::Clear();
    voDraw::Draw(0, 0, second, 0, 0, 4, 1);
    EXPECT_EQ(Back(0, 0), 0u);
    EXPECT_EQ(Back(1, 0), 0xF800u);
    EXPECT_EQ(Back(2, 0), 0u);
    EXPECT_EQ(Back(3, 0), 0x07E0u);
}

TEST_F(Sprites, MissingAndDamagedPicturesKeepTheirSlot) {
    EXPECT_EQ(voDraw::LoadObject("nothere.bmp", 2), 0);
    EXPECT_EQ(LastBox(), kNoBmp);
    EXPECT_STREQ(voDraw::objectTable[4].name, "nothere.bmp");
    EXPECT_EQ(voDraw::objectTable[4].surface, nullptr);
    std::vector<uint8_t> damaged = MagentaPicture();
    // The single row takes 12 bytes with no padding, so losing five of them cuts into the pixels
    // themselves.
    damaged.resize(damaged.size() - 5);
    const std::string name = Write("cut.bmp", damaged);
    // The first failure left the same text, so it is cleared to make sure the second load reports
    // on its own.
    boxes.text.clear();
    EXPECT_EQ(voDraw::LoadObject(name.c_str(), 2), 0);
    EXPECT_EQ(LastBox(), kNoBmp);
    EXPECT_EQ(voDraw::objectTable[5].surface, nullptr);
    voDraw::Draw(0, 0, 5, 0, 0, 4, 1);  // an empty slot draws nothing
    voDraw::RestoreAll();               // and is passed over
}

// The box's text stays fixed; one line on standard error names the file.
TEST_F(Sprites, FailedPictureIsNamedOnStandardError) {
    std::vector<uint8_t> damaged = MagentaPicture();
    damaged.resize(damaged.size() - 5);
    struct Case {
        std::string name;
        const char* why;
    };
    const Case cases[] = {
        {EngineName("gone.bmp"), "cannot be read"},
        {Write("cut.bmp", damaged), "is not a BMP picture"},
        {Write("empty.bmp", {}), "cannot be read"},
    };
    for (const Case& c : cases) {
        boxes.text.clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(voDraw::LoadObject(c.name.c_str(), 2), 0);
        std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(LastBox(), kNoBmp) << c.name;
        // The engine name uses a backslash after its folder, while the error line shows the host
        // path, so the expected path is rebuilt from the part behind it.
        std::string file = c.name.substr(c.name.find('\\') + 1);
        std::string line = "voDraw: the picture " + folder + "/" + file + " " + c.why;
        // Searching backwards from position 0 can match just at the start, which makes this a
        // prefix test; text after the reason is allowed.
        EXPECT_EQ(errors.rfind(line, 0), 0u) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
}

TEST_F(Sprites, RestoreAllReloadsPicturesButNotCreatedObjects) {
    const std::string name = Write("back.bmp", MagentaPicture());
    const int loaded = voDraw::LoadObject(name.c_str(), 2);
    const int created = voDraw::CreateObject(4, 1, 2);
    voDraw::FillWhite(0, 0, 4, 1);
    // Gives the created object white pixels, so that its loss can be seen below.
    voDraw::GrabScreen(created, 0, 0, 4, 1);
    platform::SetLost(voDraw::ObjectSurface(loaded), true);
    platform::SetLost(voDraw::ObjectSurface(created), true);
    // The failing draw repairs the surfaces; the next one shows the picture.
    voDraw::DrawOpaque(0, 0, loaded, 0, 0, 4, 1);
    EXPECT_FALSE(platform::IsLost(voDraw::ObjectSurface(loaded)));
    voDraw::DrawOpaque(0, 0, loaded, 0, 0, 4, 1);
    EXPECT_EQ(Back(1, 0), 0xF800u);
    // There is no file to read a created object from, so it returns blank, though it keeps its
    // slot and name.
    EXPECT_EQ(platform::ReadPixel(voDraw::ObjectSurface(created), 0, 0), 0u);
    EXPECT_STREQ(voDraw::objectTable[created].name, "*");
    // Reloading must not leave key settings behind that the next load would pick up.
    EXPECT_EQ(voDraw::keyColor, 0);
    EXPECT_EQ(voDraw::keyFromPixel, 0);
}

}  // namespace
