// The generator's canvas: a picture is drawn anti-aliased with Cairo into an
// ARGB surface, then thresholded onto its key colour, snapped to the palette
// and written as a 24-bit BMP, so no edge pixel ever blends with the key.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace gen {

// DawnBringer's DB32: every visible pixel of the game's art is one of these.
namespace db32 {
constexpr uint32_t kPalette[32] = {
    0x000000, 0x222034, 0x45283c, 0x663931, 0x8f563b, 0xdf7126, 0xd9a066, 0xeec39a,
    0xfbf236, 0x99e550, 0x6abe30, 0x37946e, 0x4b692f, 0x524b24, 0x323c39, 0x3f3f74,
    0x306082, 0x5b6ee1, 0x639bff, 0x5fcde4, 0xcbdbfc, 0xffffff, 0x9badb7, 0x847e87,
    0x696a6a, 0x595652, 0x76428a, 0xac3232, 0xd95763, 0xd77bba, 0x8f974a, 0x8a6f30,
};
constexpr uint32_t kBlack = 0x000000, kValhalla = 0x222034, kLoulou = 0x45283c,
                   kOiledCedar = 0x663931, kRope = 0x8f563b, kTahitiGold = 0xdf7126,
                   kTwine = 0xd9a066, kPancho = 0xeec39a, kGoldenFizz = 0xfbf236,
                   kAtlantis = 0x99e550, kChristi = 0x6abe30, kElfGreen = 0x37946e,
                   kDell = 0x4b692f, kVerdigris = 0x524b24, kOpal = 0x323c39,
                   kDeepKoamaru = 0x3f3f74, kVenice = 0x306082, kRoyalBlue = 0x5b6ee1,
                   kCornflower = 0x639bff, kViking = 0x5fcde4, kLightSteel = 0xcbdbfc,
                   kWhite = 0xffffff, kHeather = 0x9badb7, kTopaz = 0x847e87, kDimGray = 0x696a6a,
                   kSmokey = 0x595652, kClairvoyant = 0x76428a, kBrown = 0xac3232,
                   kMandy = 0xd95763, kPlum = 0xd77bba, kRainForest = 0x8f974a, kStinger = 0x8a6f30;
}  // namespace db32

// The two key colours of the game's pictures.
enum class Key { Black, Magenta };

class Picture {
public:
    Picture(int width, int height, Key key);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Direct access to the ARGB pixels (premultiplied, Cairo's layout);
    // flush before reading and mark dirty after writing.
    uint32_t* Pixels();
    void MarkDirty();

    // Sets one pixel fully opaque (outside the picture: nothing).
    void SetPixel(int x, int y, uint32_t rgb);

    // Pixel art: each character of `rows` that `colors` names becomes an
    // opaque pixel at (left + column, top + row); other characters are left.
    void PaintGrid(int left, int top, std::initializer_list<const char*> rows,
                   std::initializer_list<std::pair<char, uint32_t>> colors);

    // Adds a one-pixel outline of `rgb` round every opaque shape, cell by cell,
    // so that no outline bleeds into a neighbouring cell.
    void OutlineCells(int cellWidth, int cellHeight, uint32_t rgb);

    // The picture as it is written: the key colour where the alpha is under
    // one half, the nearest DB32 colour elsewhere; row-major 0xRRGGBB.
    std::vector<uint32_t> Finish();

    // Thresholds, snaps to the palette and writes `relativePath` below the
    // output folder; in review mode also a 2x contact sheet with cell grids.
    void Save(const std::string& relativePath, int cellWidth, int cellHeight);

private:
    int width_, height_;
    Key key_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

uint32_t KeyColor(Key key);

// Writes a finished picture (every pixel DB32 or the key) as Picture::Save
// does, for pictures composed pixel by pixel rather than drawn.
void SaveFinished(const std::string& relativePath, int width, int height,
                  const std::vector<uint32_t>& rgb, Key key, int cellWidth, int cellHeight);

// Writes a finished picture as a PNG below the game folder, the key colour
// transparent: the window and desktop icons.
void SaveIconPng(const std::string& relativePath, int width, int height,
                 const std::vector<uint32_t>& rgb, Key key);

// In review mode, writes `rgb` as a PNG below the review folder at `scale`.
void SaveReviewPng(const std::string& relativePath, int width, int height,
                   const std::vector<uint32_t>& rgb, int scale);

// Cairo colour from a 0xRRGGBB value.
void SetColor(cairo_t* cr, uint32_t rgb, double alpha = 1.0);

// Where the generator writes, set once by main.
struct Output {
    std::string gameDir;    // the game folder: pictures and stage files
    std::string stageDir;   // the stage's readable sources
    std::string reviewDir;  // empty unless review pictures were asked for
};
const Output& CurrentOutput();

// Each generator file registers its pictures with one of these at static
// start-up; main runs them all in name order.
using GeneratorFunction = void (*)();
struct GeneratorRegistration {
    GeneratorRegistration(const char* name, GeneratorFunction function);
};

}  // namespace gen
