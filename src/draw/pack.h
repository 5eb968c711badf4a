// Picture packs: many pictures in one file, each under its upper-case file
// name with 5-bit channels ready for a 16-bit display.
#pragma once

namespace voDraw {

constexpr int kPackPathLength = 255;
extern char picturePackPath[kPackPathLength + 1];

void SetPackFile(const char* packName);
int LoadPack(const char* name, int memoryMode);
int SwapPack(const char* name, int id, int memoryMode);
int Convert(const char* packName, const char* folder, int deleteFirst);
// 1 when the picture was appended, 0 when it could not be loaded or written.
int AppendBitmap(const char* packName, const char* bmpPath);

}  // namespace voDraw
