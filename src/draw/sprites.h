// The sprite object table: 512 pictures named by their index, loaded from BMP
// files or created empty, each with a source colour key, and the repair of
// lost surfaces by reloading every picture from where it came from.
#pragma once

#include <cstdint>

namespace platform {
struct Surface;
}

namespace voDraw {

constexpr int kObjectCount = 512;
constexpr int kFirstFreeObject = 4;
constexpr int kNameLength = 30;

constexpr int bufferObject = 0;
constexpr int screenObject = 1;
constexpr int fontObject = 2;
constexpr int fontBufferObject = 3;

struct SpriteObject {
    platform::Surface* surface;
    char name[kNameLength + 1];  // empty: free; "*": created empty
    int32_t packed;
    int32_t loadMode;
    int32_t keyColor;  // COLORREF, or -1 for the top-left pixel
    uint16_t width;
    uint16_t height;
};

extern SpriteObject objectTable[kObjectCount];
extern int32_t keyColor;
extern int32_t keyFromPixel;

int LoadObject(const char* fileName, int memoryMode);
int CreateObject(int width, int height, int memoryMode);
int SwapObject(const char* fileName, int id, int memoryMode);
void ReleaseObject(int id);
void SetKeyColor(int32_t color);
void SetKeyFromPixel();
void SetObjectKey(int id, int32_t color);
void SetObjectKeyFromPixel(int id);
void CopyObjectKey(int destination, int source);
void RestoreAll();
// Caches the opaque spans of the first keyed object from id on that has none
// cached, so that drawing it later allocates nothing; gives the id to go on
// from, or 0 when no object is left. One call a frame spreads the work.
int PrepareKeyedObjectFrom(int id);

// The surface of a slot, or null for an index outside the table or an empty slot.
platform::Surface* ObjectSurface(int id);

// Support operations shared with display setup and the packs.
platform::Surface* LoadBitmapSurface(const char* path, uint16_t* width, uint16_t* height,
                                     int memoryMode);
int CopyBitmapToSurface(platform::Surface* surface, const platform::Surface* bitmap);
uint32_t ColorMatch(platform::Surface* surface, int32_t color);
int SetSurfaceColorKey(platform::Surface* surface, int32_t color);

// Resets a record to its empty state (surface null, name empty, load mode 2).
void ClearRecord(SpriteObject* record);

}  // namespace voDraw
