// Picture packs: many pictures in one file, each under its upper-case file
// name with 5-bit channels ready for a 16-bit display.
#pragma once

#include <string>
#include <vector>

namespace voDraw {

constexpr int kPackPathLength = 255;
extern char picturePackPath[kPackPathLength + 1];

void SetPackFile(const char* packName);
int LoadPack(const char* name, int memoryMode);
int SwapPack(const char* name, int id, int memoryMode);
int Convert(const char* packName, const char* folder, int deleteFirst);
// 1 when the picture was appended, 0 when it could not be loaded or written.
int AppendBitmap(const char* packName, const char* bmpPath);

// Reading a pack whole, for the pack tool: no error boxes, the outcome told.
struct PackPicture {
    std::string name;  // upper case, as the pack holds it
    int width;
    int height;
};
enum class PackStatus { kOk, kNoPack, kDamaged, kNoEntry, kNotWritten };
// Every entry of the pack (relative to the program's folder) in its order;
// damaged when the pack ends inside an entry.
PackStatus ListPack(const char* packName, std::vector<PackPicture>* pictures);
// The first entry of that name (any case) as a 24-bit BMP file, each 5-bit
// channel widened to 8 bits by repeating its top bits.
PackStatus ExtractPicture(const char* packName, const char* name, const char* bmpPath);

}  // namespace voDraw
