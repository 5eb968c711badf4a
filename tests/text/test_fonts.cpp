// Font setters, the font list, simple text and the debug print.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "text/display_fixture.h"
#include "text/fonts.h"
#include "text/text_internal.h"

namespace {

// The names that SetFont stores for faces 0 and 1, as Shift-JIS bytes.
constexpr char kMincho[] = "\x95\x57\x8f\x80\x96\xbe\x92\xa9";                  // 標準明朝
constexpr char kGothic[] = "\x95\x57\x8f\x80\x83\x53\x83\x56\x83\x62\x83\x4e";  // 標準ゴシック

class Fonts : public ::testing::Test {
protected:
    // The display is brought up once per process, so the back buffer still holds what the last
    // test drew. Clear must come before a test that measures drawn pixels.
    void SetUp() override {
        BringUpDisplay();
        ASSERT_NE(voDraw::backSurface, nullptr);
        EnumerateFonts();
        voDraw::Clear();
    }
    // Closes a pass that the test left open, so the next test starts without one.
    void TearDown() override { EndFont(); }
};

// Every field is compared after each case, so a setter that changes one it should leave alone is
// caught. The arguments after face and height are the angle in degrees, a weight selector, italic
// and underline; selector 0 gives weight 400, 1 gives 700 and 2 gives 0.
TEST_F(Fonts, SettersWriteOnlyTheirFields) {
    struct Case {
        const char* name;
        std::function<void()> calls;
        const char* face;
        int height;
        int weight;
        int escapement;
        int italic;
        int underline;
        int charSet;
    } cases[] = {
        {"a first setter with face 2 leaves the name empty", [] { SetFont(2, 16, 0, 0, 0, 0); }, "",
         16, 400, 0, 0, 0, 128},
        {"face 2 keeps the previous face",
         [] {
             // Gives face 2 a name to keep; the second call replaces the other values.
             SetFont(0, 16, 0, 0, 0, 0);
             SetFont(2, 20, 0, 1, 1, 1);
         },
         kMincho, 20, 700, 0, 1, 1, 128},
        {"weight selector 2 is the default weight", [] { SetFont(1, 12, 0, 2, 0, 0); }, kGothic, 12,
         0, 0, 0, 0, 128},
        {"degrees become tenths", [] { SetFont(1, 12, 90, 0, 0, 0); }, kGothic, 12, 400, 900, 0, 0,
         128},
        {"the buffer font is twice the size, upright and plain",
         [] {
             // Sets an angle, bold, italic and underline first, to show that the buffer font takes
             // over none of them. Its height is 2 * 12 = 24.
             SetFont(0, 12, 45, 1, 1, 1);
             SetBufferFont(1, 12);
         },
         kGothic, 24, 400, 0, 0, 0, 128},
        {"a name not in the list keeps Shift-JIS",
         [] { SetFontByName("No Such Face", 14, 0, 0, 0, 0); }, "No Such Face", 14, 400, 0, 0, 0,
         128},
        {"a listed name takes its first entry's character set",
         [] {
             // The same name at two places with different character sets. The lower index wins, so
             // 2 is expected and not 0.
             fontList[5] = {"Twice", 3, 2};
             fontList[9] = {"Twice", 2, 0};
             SetBufferFontByName("Twice", 10);
         },
         "Twice", 20, 400, 0, 0, 0, 2},
        {"a name is cut to 31 bytes on a character boundary",
         [] {
             std::string name(30, 'x');
             name += "\x82\xa0";  // あ would end at byte 32
             SetFontByName(name.c_str(), 12, 0, 0, 0, 0);
         },
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 12, 400, 0, 0, 0, 128},
    };
    for (const Case& c : cases) {
        // Enumerates again because one case overwrites list entries with its own.
        EnumerateFonts();
        c.calls();
        EXPECT_STREQ(fontDesc->faceName, c.face) << c.name;
        EXPECT_EQ(fontDesc->height, c.height) << c.name;
        EXPECT_EQ(currentFontHeight, c.height) << c.name;
        EXPECT_EQ(fontDesc->weight, c.weight) << c.name;
        EXPECT_EQ(fontDesc->escapement, c.escapement) << c.name;
        // Orientation stays 0 even in the case where escapement is 900.
        EXPECT_EQ(fontDesc->orientation, 0) << c.name;
        EXPECT_EQ(fontDesc->width, 0) << c.name;
        EXPECT_EQ(fontDesc->italic, c.italic) << c.name;
        EXPECT_EQ(fontDesc->underline, c.underline) << c.name;
        EXPECT_EQ(fontDesc->charSet, c.charSet) << c.name;
        EndFont();
    }
}

// Entries below fontCount are filled and the rest hold the empty values -1, "" and 0, so a reader
// can tell where the list ends.
TEST_F(Fonts, ListHoldsInstalledFacesWithTheirKinds) {
    ASSERT_GT(fontCount, 0);
    ASSERT_LE(fontCount, kFontListSize);
    bool gothic = false;
    for (int i = 0; i < kFontListSize; ++i) {
        const FontListEntry& e = fontList[i];
        if (i >= fontCount) {
            EXPECT_EQ(e.kind, -1);
            EXPECT_STREQ(e.faceName, "");
            EXPECT_EQ(e.charSet, 0);
            continue;
        }
        // Character set 128 is kind 1, set 2 is kind 3 and the others are kind 2.
        EXPECT_EQ(e.kind, e.charSet == 128 ? 1 : e.charSet == 2 ? 3 : 2) << e.faceName;
        if (std::string(e.faceName) == "IPAGothic") gothic = e.charSet == 128;
    }
    // Needs IPAGothic to be installed on the machine that runs the test.
    EXPECT_TRUE(gothic);
}

TEST_F(Fonts, DebugPrintIsWhiteOnANavyBoxAtItsPoint) {
    // One digit fills a cell 6 wide and 12 high, and DrawnBox's right and bottom lie one past the
    // last pixel: 10 + 6 = 16 and 20 + 12 = 32.
    DebugPrint(10, 20, "%d", 5);
    std::set<uint32_t> values;
    voDraw::Rect box = DrawnBox(&values);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 20);
    EXPECT_EQ(box.right, 16);
    EXPECT_EQ(box.bottom, 32);
    // Red is the lowest byte of a colour, so 0x800000 is half-bright blue.
    EXPECT_EQ(values, (std::set<uint32_t>{PixelOf(0xFFFFFF), PixelOf(0x800000)}));
    EXPECT_EQ(BackPixel(10, 20), PixelOf(0x800000));  // the cell's corner is background
    EXPECT_EQ(textPass.dc, nullptr);                  // the print closed its own pass
}

TEST_F(Fonts, DebugPrintCutsLongTextsBetweenCharacters) {
    // Control bytes draw nothing and take no room, so the kept tail shows
    // as the width of the box.
    std::string fits(257, '\x01');
    fits +=
        "\x82\xa0"
        "B";  // あ ends at byte 259; B is cut
    DebugPrint(0, 0, "%s", fits.c_str());
    // The 257 control bytes and あ make 259, the limit. One full-width character is 12 wide; a
    // surviving B would widen the box.
    EXPECT_EQ(DrawnBox().right, 12);

    // The first print's box would otherwise still be measured below.
    voDraw::Clear();
    std::string split(258, '\x01');
    split += "\x82\xa0";  // the lead byte is the 259th: the whole character goes
    DebugPrint(0, 0, "%s", split.c_str());
    // DrawnBox gives -1 when it finds no drawn pixel.
    EXPECT_EQ(DrawnBox().right, -1);
}

TEST_F(Fonts, BoxedTextAlignsMeasuresAndRefusesOtherAlignments) {
    const char* text = "The quick brown fox jumps over the lazy dog";
    SetFont(1, 12, 0, 0, 0, 0);
    SetTextColors(0xFFFFFF, 0, 1);
    // Measuring draws nothing and returns the height of the wrapped text, a multiple of the
    // 12-pixel line.
    int height = MeasureTextBox(100, 100, 180, 400, text);
    EXPECT_EQ(DrawnBox().right, -1);
    EXPECT_GE(height, 4 * 12);
    EXPECT_EQ(height % 12, 0);
    // Alignments 0 to 2 are drawn; 3 is refused and leaves the buffer blank.
    PrintTextBox(100, 100, 180, 400, text, 3);
    EXPECT_EQ(DrawnBox().right, -1);
    for (int align = 0; align < 3; ++align) {
        voDraw::Clear();
        PrintTextBox(100, 100, 180, 400, text, align);
        voDraw::Rect box = DrawnBox();
        EXPECT_GE(box.left, 100) << align;
        EXPECT_LE(box.right, 180) << align;
        EXPECT_LE(box.bottom, 100 + height) << align;
        // The last measured line must contain pixels, so the height is not a whole line too large.
        EXPECT_GT(box.bottom, 100 + height - 12) << align;
    }
}

// There is a single textPass, shared by the back buffer and the font buffer. Opening one closes
// the other, and a null dc means that none is open.
TEST_F(Fonts, PassesNeverNestAndEndsWithoutAPassDoNothing) {
    EndFont();
    EndBufferFont();
    SetFont(1, 12, 0, 0, 0, 0);
    SetBufferFont(1, 12);  // closes the back buffer's pass first
    EXPECT_EQ(textPass.target, voDraw::fontBufferObject);
    EndBufferFont();
    EXPECT_EQ(textPass.dc, nullptr);
    PrintText(0, 0, "ignored");  // no pass: nothing happens
    EXPECT_EQ(DrawnBox().right, -1);
}

}  // namespace
