/*
 * Turns drawings into the game's image files and runs the generators that make them. Registrations
 * fill a shared list during static start-up; RunGenerators then stores the output folders in
 * currentOutput, sorts the list and calls each entry. A generator draws on a Picture, whose Save
 * goes through Finish to get palette colours and through SaveFinished to write the BMP and, in
 * review mode, a contact sheet. The save functions read currentOutput, so they work only once the
 * options are parsed. A game picture that cannot be written throws, which ends the run.
 */
#include "picture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace gen {
namespace {

// Compares by squared channel differences weighted 3, 4 and 2 for red, green and blue; on a tie
// the earlier palette entry stays. Pure black comes out as kValhalla, at distance 3 * 34 * 34 + 4
// * 32 * 32 + 2 * 52 * 52 = 12972.
uint32_t NearestPaletteColor(uint32_t rgb) {
    int r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
    uint32_t best = db32::kValhalla;
    long bestDistance = -1;
    // Black is left out: it is the key of the first pictures, so no visible
    // pixel may ever become black.
    for (uint32_t candidate : db32::kPalette) {
        if (candidate == db32::kBlack) continue;
        int dr = r - int((candidate >> 16) & 0xff);
        int dg = g - int((candidate >> 8) & 0xff);
        int db = b - int(candidate & 0xff);
        long distance = 3L * dr * dr + 4L * dg * dg + 2L * db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

void WriteBmp24(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb) {
    // BMP rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, and (15 + 3) & ~3
    // gives 16. The padding stays zero from the vector's fill.
    const int rowBytes = (width * 3 + 3) & ~3;
    const uint32_t imageBytes = uint32_t(rowBytes) * uint32_t(height);
    std::vector<uint8_t> file(54 + imageBytes, 0);
    // Both helpers write the low byte first, as BMP requires, whatever the byte order of the
    // machine.
    auto put16 = [&](size_t at, uint16_t v) {
        file[at] = v & 0xff;
        file[at + 1] = v >> 8;
    };
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = (v >> (8 * i)) & 0xff;
    };
    file[0] = 'B';
    file[1] = 'M';
    // Header fields not set here stay zero, which for the compression field means plain
    // uncompressed pixels.
    put32(2, uint32_t(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, imageBytes);
    put32(38, 2835);
    put32(42, 2835);
    for (int y = 0; y < height; ++y) {
        // A positive height in the header means the rows are stored bottom up, so picture row 0
        // goes last in the file. Each pixel is stored blue, green, red.
        uint8_t* row = &file[54 + size_t(height - 1 - y) * rowBytes];
        for (int x = 0; x < width; ++x) {
            uint32_t c = rgb[size_t(y) * width + x];
            row[x * 3 + 0] = c & 0xff;
            row[x * 3 + 1] = (c >> 8) & 0xff;
            row[x * 3 + 2] = (c >> 16) & 0xff;
        }
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* out = std::fopen(path.c_str(), "wb");
    // A failed open and a short write, such as on a full disk, end in the same exception; the file
    // is closed first if it was opened.
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size()) {
        if (out) std::fclose(out);
        throw std::runtime_error("cannot write " + path);
    }
    std::fclose(out);
}

// A 2x copy with the cell grid drawn between the cells, for looking at.
void WriteContactSheet(const std::string& path, int width, int height,
                       const std::vector<uint32_t>& rgb, uint32_t key, int cellWidth,
                       int cellHeight) {
    const int scale = 2;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width * scale, height * scale);
    uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(sheet));
    // Cairo gives the stride in bytes; dividing by 4 turns it into pixels for indexing data.
    const int stride = cairo_image_surface_get_stride(sheet) / 4;
    for (int y = 0; y < height * scale; ++y) {
        for (int x = 0; x < width * scale; ++x) {
            uint32_t c = rgb[size_t(y / scale) * width + x / scale];
            // The squares are 8 sheet pixels wide, which is 4 picture pixels at this scale.
            if (c == key)
                c = ((x / 8 + y / 8) & 1) ? 0x707070 : 0x909090;  // show the key as a checkerboard
            data[y * stride + x] = c;
        }
    }
    cairo_surface_mark_dirty(sheet);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.0, 1.0, 1.0);
    cairo_set_line_width(cr, 1.0);
    // Starts at the second cell, so the outer edge gets no line. The added 0.5 centres the 1-pixel
    // pen on a pixel column; on a whole coordinate it would smear over two. The cell sizes must be
    // above zero, or these loops would not advance.
    for (int x = cellWidth; x < width; x += cellWidth) {
        cairo_move_to(cr, x * scale + 0.5, 0);
        cairo_line_to(cr, x * scale + 0.5, height * scale);
    }
    for (int y = cellHeight; y < height; y += cellHeight) {
        cairo_move_to(cr, 0, y * scale + 0.5);
        cairo_line_to(cr, width * scale, y * scale + 0.5);
    }
    cairo_stroke(cr);
    cairo_destroy(cr);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    cairo_surface_write_to_png(sheet, path.c_str());
    cairo_surface_destroy(sheet);
}

// The list is a local static, built on first use, because a registration in another source file
// may run before this file's own globals are set up.
std::vector<std::pair<std::string, GeneratorFunction>>& Registry() {
    static std::vector<std::pair<std::string, GeneratorFunction>> registry;
    return registry;
}

// Filled by RunGenerators before the first generator runs; an empty reviewDir switches the review
// pictures off.
Output currentOutput;

}  // namespace

// The members are initialised in the order the class declares them, so surface_ exists by the time
// cr_ is created on it. A new ARGB32 surface is fully transparent, so whatever is never drawn on
// ends up as the key colour in Finish.
Picture::Picture(int width, int height, Key key)
    : width_(width),
      height_(height),
      key_(key),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

// The context holds its own reference to the surface, so both have to be released. The deleted
// copy operations keep two pictures from releasing the same pair.
Picture::~Picture() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

uint32_t* Picture::Pixels() {
    // Completes pending drawing, so the memory shows everything drawn so far. After further Cairo
    // calls, fetch the pointer through this method again.
    cairo_surface_flush(surface_);
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_));
}

void Picture::MarkDirty() {
    cairo_surface_mark_dirty(surface_);
}

void Picture::SetPixel(int x, int y, uint32_t rgb) {
    // Lets PaintGrid place a sprite partly off the picture: pixels beyond the edge are dropped
    // instead of landing in another row.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const int stride = cairo_image_surface_get_stride(surface_) / 4;
    Pixels()[y * stride + x] = 0xff000000u | rgb;
    MarkDirty();
}

void Picture::PaintGrid(int left, int top, std::initializer_list<const char*> rows,
                        std::initializer_list<std::pair<char, uint32_t>> colors) {
    int y = top;
    for (const char* row : rows) {
        // Rows may differ in length, as each ends at its own terminator. If colors lists a
        // character twice, the later entry wins because it paints over the earlier one.
        for (int x = 0; row[x] != '\0'; ++x)
            for (const auto& [c, rgb] : colors)
                if (row[x] == c) SetPixel(left + x, y, rgb);
        ++y;
    }
}

void Picture::OutlineCells(int cellWidth, int cellHeight, uint32_t rgb) {
    uint32_t* pixels = Pixels();
    const int stride = cairo_image_surface_get_stride(surface_) / 4;
    // The same half-alpha threshold as in Finish, so the outline hugs the shape as it will be
    // written.
    auto opaque = [&](int x, int y) { return (pixels[y * stride + x] >> 24) >= 128; };
    // Pixels are marked first and painted in a second pass. Painting at once would make each new
    // outline pixel count as opaque, and the outline would spread across the cell.
    std::vector<uint8_t> mark(size_t(width_) * height_, 0);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (opaque(x, y)) continue;
            // Integer division rounds down to the cell's corner: x = 37 with cells 16 wide gives
            // 37 / 16 * 16 = 32.
            const int cellLeft = x / cellWidth * cellWidth, cellTop = y / cellHeight * cellHeight;
            // Diagonal neighbours are not looked at, so a pixel that touches a shape only at a
            // corner stays clear.
            const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : neighbours) {
                // Neighbours in other cells are ignored: with cells 16 wide, x = 32 never looks at
                // x = 31. A shape that touches its cell's edge therefore gets no outline on that
                // side. The std::min covers a last cell cut short by the picture's edge.
                if (n[0] < cellLeft || n[0] >= std::min(cellLeft + cellWidth, width_) ||
                    n[1] < cellTop || n[1] >= std::min(cellTop + cellHeight, height_))
                    continue;
                if (opaque(n[0], n[1])) {
                    mark[size_t(y) * width_ + x] = 1;
                    break;
                }
            }
        }
    }
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (mark[size_t(y) * width_ + x]) pixels[y * stride + x] = 0xff000000u | rgb;
    MarkDirty();
}

std::vector<uint32_t> Picture::Finish() {
    const uint32_t* pixels = Pixels();
    const int stride = cairo_image_surface_get_stride(surface_) / 4;
    const uint32_t key = KeyColor(key_);
    std::vector<uint32_t> rgb(size_t(width_) * height_);
    // Drawings hold few distinct colours: remember each one's palette match.
    std::unordered_map<uint32_t, uint32_t> nearest;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            uint32_t argb = pixels[y * stride + x];
            uint32_t alpha = argb >> 24;
            uint32_t out = key;
            // Every pixel becomes either the key or an opaque palette colour. This test also keeps
            // the division by alpha below away from zero.
            if (alpha >= 128) {
                auto [it, added] = nearest.try_emplace(argb, 0);
                if (added) {
                    auto channel = [&](int shift) {
                        // Cairo stores colours multiplied by alpha, so this divides it out again:
                        // a channel of 64 at alpha 128 gives 64 * 255 / 128 = 127. Without it,
                        // half-covered edge pixels would match palette colours that are too dark.
                        return std::min<uint32_t>(255, ((argb >> shift) & 0xff) * 255 / alpha);
                    };
                    it->second =
                        NearestPaletteColor((channel(16) << 16) | (channel(8) << 8) | channel(0));
                }
                out = it->second;
            }
            rgb[size_t(y) * width_ + x] = out;
        }
    }
    return rgb;
}

void Picture::Save(const std::string& relativePath, int cellWidth, int cellHeight) {
    SaveFinished(relativePath, width_, height_, Finish(), key_, cellWidth, cellHeight);
}

// Neither key can be mistaken for a drawn pixel: NearestPaletteColor skips black, and magenta is
// not in the palette.
uint32_t KeyColor(Key key) {
    return key == Key::Black ? 0x000000 : 0xff00ff;
}

void SaveFinished(const std::string& relativePath, int width, int height,
                  const std::vector<uint32_t>& rgb, Key key, int cellWidth, int cellHeight) {
    WriteBmp24(currentOutput.gameDir + "/" + relativePath, width, height, rgb);
    if (!currentOutput.reviewDir.empty()) {
        // Swaps the extension, so "a/b.bmp" is reviewed as "a/b.png" in the same subfolder.
        std::string png = relativePath.substr(0, relativePath.find_last_of('.')) + ".png";
        WriteContactSheet(currentOutput.reviewDir + "/" + png, width, height, rgb, KeyColor(key),
                          cellWidth, cellHeight);
    }
}

void SaveIconPng(const std::string& relativePath, int width, int height,
                 const std::vector<uint32_t>& rgb, Key key) {
    cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(png));
    const int stride = cairo_image_surface_get_stride(png) / 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t c = rgb[size_t(y) * width + x];
            // Pixels are either 0 or fully opaque, so the colours need no multiplying by alpha,
            // which ARGB32 otherwise expects.
            data[y * stride + x] = c == KeyColor(key) ? 0 : 0xff000000u | c;
        }
    }
    cairo_surface_mark_dirty(png);
    const std::string path = currentOutput.gameDir + "/" + relativePath;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const cairo_status_t status = cairo_surface_write_to_png(png, path.c_str());
    // Released before the status is checked, so the surface is freed even when the next line
    // throws.
    cairo_surface_destroy(png);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
}

void SaveReviewPng(const std::string& relativePath, int width, int height,
                   const std::vector<uint32_t>& rgb, int scale) {
    if (currentOutput.reviewDir.empty()) return;
    cairo_surface_t* png =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width * scale, height * scale);
    uint32_t* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(png));
    const int stride = cairo_image_surface_get_stride(png) / 4;
    // Dividing by scale repeats each pixel as a block: at scale 3, columns 0 to 2 all take pixel
    // 0. Key pixels keep their key colour here, unlike on the contact sheet.
    for (int y = 0; y < height * scale; ++y)
        for (int x = 0; x < width * scale; ++x)
            data[y * stride + x] = rgb[size_t(y / scale) * width + x / scale];
    cairo_surface_mark_dirty(png);
    const std::string path = currentOutput.reviewDir + "/" + relativePath;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    cairo_surface_write_to_png(png, path.c_str());
    cairo_surface_destroy(png);
}

void SetColor(cairo_t* cr, uint32_t rgb, double alpha) {
    // Maps each 0 to 255 channel to Cairo's 0 to 1 range. The top byte of rgb is ignored; opacity
    // comes from alpha alone.
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                          (rgb & 0xff) / 255.0, alpha);
}

const Output& CurrentOutput() {
    return currentOutput;
}

GeneratorRegistration::GeneratorRegistration(const char* name, GeneratorFunction function) {
    // The name is copied into the list and later decides when the function runs.
    Registry().emplace_back(name, function);
}

// Runs every registered generator; `--review DIR` adds the contact sheets.
int RunGenerators(int argc, char** argv) {
    // Options come in name and value pairs. A name without a value at the end is not read: after
    // "--out a --stage" the stage folder is still empty, and the usage text follows. A repeated
    // option takes its last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--out")
            currentOutput.gameDir = argv[i + 1];
        else if (option == "--stage")
            currentOutput.stageDir = argv[i + 1];
        else if (option == "--review")
            currentOutput.reviewDir = argv[i + 1];
        else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (currentOutput.gameDir.empty() || currentOutput.stageDir.empty()) {
        std::fprintf(stderr, "usage: picoratta-assets --out DIR --stage DIR [--review DIR]\n");
        return 2;
    }
    auto& registry = Registry();
    // Static start-up order differs between source files, so sorting by name gives a fixed running
    // order.
    std::sort(registry.begin(), registry.end());
    try {
        // The first exception stops the run with exit code 1; later generators are skipped, and
        // files already written stay. Wrong options return 2 before anything is drawn.
        for (const auto& [name, function] : registry) function();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "picoratta-assets: %s\n", error.what());
        return 1;
    }
    return 0;
}

}  // namespace gen
