/*
 * Keeps the table of sprite objects and the colour key of each. Loading and creating both take a
 * slot, attach a surface and then apply the key chosen beforehand by SetKeyColor or
 * SetKeyFromPixel, so those calls must precede the load they are meant for. A slot counts as taken
 * by its name, not its surface, and that name is also what RestoreAll reloads the picture from.
 * Each record owns its surface, which is released when the object is swapped or released.
 */
#include "draw/sprites.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "draw/blitters.h"
#include "draw/display.h"
#include "draw/pack.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "system/error_box.h"
#include "system/services.h"

namespace voDraw {

SpriteObject objectTable[kObjectCount];
// The key for objects loaded or created from now on; existing objects keep theirs. It is ignored
// while keyFromPixel is 1.
int32_t keyColor = 0;
int32_t keyFromPixel = 0;

namespace {

constexpr const char* kTooLong =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xdc\x82\xbd\x82\xcd\x83\x8a\x83\x5c\x81\x5b"
    "\x83\x58\x96\xbc\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xdc\x82\xb7";  // ファイル名またはリソース名が長すぎます
constexpr const char* kTooMany =
    "\x83\x49\x83\x75\x83\x57\x83\x46\x83\x4e\x83\x67\x90\x94\x82\xaa\x91\xbd\x89\xdf\x82\xac"
    "\x82\xdc\x82\xb7";  // オブジェクト数が多過ぎます
constexpr const char* kNoBmp =
    "BMP\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82\xb9"
    "\x82\xf1";  // BMPファイルを読み込めません
constexpr const char* kNoSprite =
    "\x83\x58\x83\x76\x83\x89\x83\x43\x83\x67\x82\xf0\x8d\xec\x90\xac\x82\xc5\x82\xab\x82\xdc"
    "\x82\xb9\x82\xf1";  // スプライトを作成できません

// Larger files are refused before reading: no picture of 65535 × 65535 fits anyway.
constexpr long kMaxBmpBytes = 256L * 1024 * 1024;

bool ValidId(int id) {
    return id >= 0 && id < kObjectCount;
}

// First free slot from 4, taken at once under the given name; -1 when full.
int TakeSlot(const char* name) {
    // Slots below kFirstFreeObject are never handed out here; they belong to the internal objects.
    for (int id = kFirstFreeObject; id < kObjectCount; ++id) {
        SpriteObject& r = objectTable[id];
        if (r.name[0] != '\0') continue;
        // The name marks the slot as taken, so it must not be empty. Callers check the length
        // first, because a name cut short here could not be reloaded.
        std::snprintf(r.name, sizeof r.name, "%s", name);
        r.packed = 0;
        r.loadMode = 2;
        return id;
    }
    return -1;
}

// Needs the surface in place with its picture, since a key of -1 is read from pixel (0, 0). The
// record keeps the -1 rather than the colour found, so a reload reads the pixel afresh.
void ApplyKey(SpriteObject* record) {
    if (keyFromPixel == 1) {
        SetSurfaceColorKey(record->surface, -1);
        record->keyColor = -1;
    } else {
        SetSurfaceColorKey(record->surface, keyColor);
        record->keyColor = keyColor;
    }
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>* out) {
    std::FILE* file = platform::OpenFile(path, "rb");
    if (file == nullptr) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    // A failed ftell gives -1 and is refused here together with empty files. The seek back is
    // needed because measuring left the position at the end.
    ok = ok && size > 0 && size <= kMaxBmpBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        out->resize(static_cast<size_t>(size));
        ok = std::fread(out->data(), 1, out->size(), file) == out->size();
    }
    std::fclose(file);
    return ok;
}

// The error box's text is fixed; this line beside it tells which file failed.
void ReportPictureFailure(const char* path, const char* why) {
    // Shows the resolved path where there is one, otherwise the path as it was asked for.
    std::string real = platform::ResolvePath(path);
    std::fprintf(stderr, "voDraw: the picture %s %s\n", real.empty() ? path : real.c_str(), why);
}

// The rest of a load into a taken slot: the picture file, then the key.
int LoadInto(int id, const char* fileName, const char* operation) {
    SpriteObject& r = objectTable[id];
    // The two parts are joined as they are, with no separator added.
    const std::string path = std::string(voSystem::ModuleFolder(0)) + fileName;
    r.surface = LoadBitmapSurface(path.c_str(), &r.width, &r.height, 2);
    // Pictures come only from files (none are built into the program), so a
    // missing file is the end of the search.
    if (r.surface == nullptr) return voSystem::ErrorBox(operation, kNoBmp, 0);
    ApplyKey(&r);
    return 1;
}

}  // namespace

// Only forgets the surface and does not release it; a caller that still owns one must release it
// first.
void ClearRecord(SpriteObject* r) {
    r->surface = nullptr;
    r->name[0] = '\0';
    r->packed = 0;
    r->loadMode = 2;
    r->keyColor = 0;
    r->width = 0;
    r->height = 0;
}

int PrepareKeyedObjectFrom(int id) {
    // An id of 0 ends the scan at once, so a pass starts at 1 or above. If the first object in
    // need from 5 on is 7, the call returns 8; after a find at 511 it returns 512, and the next
    // call gives 0.
    for (; id > 0 && id < kObjectCount; ++id) {
        platform::Surface* surface = objectTable[id].surface;
        if (surface && surface->hasKey && !surface->runsValid && !surface->lost) {
            PrepareKeyedCopies(surface);
            return id + 1;
        }
    }
    return 0;
}

platform::Surface* ObjectSurface(int id) {
    return ValidId(id) ? objectTable[id].surface : nullptr;
}

int LoadObject(const char* fileName, int memoryMode) {
    constexpr const char* kOperation = "voDraw::LoadObject";
    // Up to 30 characters pass, which with the terminator fill the 31 bytes of the record's name.
    if (std::strlen(fileName) > kNameLength) return voSystem::ErrorBox(kOperation, kTooLong, 0);
    const int id = TakeSlot(fileName);
    if (id < 0) return voSystem::ErrorBox(kOperation, kTooMany, 0);
    return LoadInto(id, fileName, kOperation) ? id : 0;
}

int CreateObject(int width, int height, int memoryMode) {
    constexpr const char* kOperation = "voDraw::CreateObject";
    // The name "*" takes the slot and tells RestoreAll that there is no file to reload.
    const int id = TakeSlot("*");
    if (id < 0) return voSystem::ErrorBox(kOperation, kTooMany, 0);
    SpriteObject& r = objectTable[id];
    r.width = static_cast<uint16_t>(width);
    r.height = static_cast<uint16_t>(height);
    r.surface = platform::CreateSurface(width, height);
    if (r.surface == nullptr) return voSystem::ErrorBox(kOperation, kNoSprite, 0);
    ApplyKey(&r);
    return id;
}

int SwapObject(const char* fileName, int id, int memoryMode) {
    constexpr const char* kOperation = "voDraw::SwapObject";
    if (std::strlen(fileName) > kNameLength) return voSystem::ErrorBox(kOperation, kTooLong, 0);
    if (!ValidId(id)) return 0;
    SpriteObject& r = objectTable[id];
    // The old picture goes before the new one is read, so a failed load leaves the object without
    // a surface; ObjectSurface then returns null for it.
    platform::ReleaseSurface(r.surface);
    r.surface = nullptr;
    std::snprintf(r.name, sizeof r.name, "%s", fileName);
    // The picture now comes from a file of its own, so RestoreAll must go through SwapObject and
    // not SwapPack.
    r.packed = 0;
    r.loadMode = 2;
    return LoadInto(id, fileName, kOperation);
}

void ReleaseObject(int id) {
    if (!ValidId(id) || objectTable[id].surface == nullptr) return;
    SpriteObject& r = objectTable[id];
    platform::ReleaseSurface(r.surface);
    r.surface = nullptr;
    // Clearing the name is what frees the slot for TakeSlot, which sets packed and loadMode anew.
    r.name[0] = '\0';
    r.keyColor = 0;
    r.width = 0;
    r.height = 0;
}

void SetKeyColor(int32_t color) {
    keyColor = color;
    // Undoes an earlier SetKeyFromPixel, which otherwise stays in force for every later load.
    keyFromPixel = 0;
}

void SetKeyFromPixel() {
    keyFromPixel = 1;
}

void SetObjectKey(int id, int32_t color) {
    if (!ValidId(id) || objectTable[id].surface == nullptr) return;
    // Kept in the record as well, because RestoreAll applies the key again from there after
    // reloading.
    objectTable[id].keyColor = color;
    SetSurfaceColorKey(objectTable[id].surface, color);
}

void SetObjectKeyFromPixel(int id) {
    SetObjectKey(id, -1);
}

void CopyObjectKey(int destination, int source) {
    platform::Surface* to = ObjectSurface(destination);
    const platform::Surface* from = ObjectSurface(source);
    if (to == nullptr || from == nullptr) return;
    if (from->hasKey) {
        // Copies the key as raw pixel values, with no colour matching for the destination's
        // format.
        platform::SetColorKey(to, from->keyLow, from->keyHigh);
    } else {
        platform::ClearColorKey(to);
    }
}

void RestoreAll() {
    // The window itself is never lost; the back buffer and the internal objects are.
    if (backSurface != nullptr && platform::IsLost(backSurface)) platform::Restore(backSurface);
    // Internal objects have no file behind them, so they are restored but not reloaded.
    for (int id = 0; id < kFirstFreeObject; ++id) {
        if (objectTable[id].surface != nullptr && platform::IsLost(objectTable[id].surface)) {
            platform::Restore(objectTable[id].surface);
        }
    }
    for (int id = kFirstFreeObject; id < kObjectCount; ++id) {
        SpriteObject& r = objectTable[id];
        if (r.name[0] == '\0' || r.surface == nullptr) continue;
        if (platform::IsLost(r.surface)) platform::Restore(r.surface);
        // An object created empty gets its surface back here, but its contents have to be drawn
        // again by whoever filled it.
        if (std::strcmp(r.name, "*") == 0) continue;
        // The reload takes its key from the globals, so the object's own key is put there first. A
        // recorded -1 works too: ColorMatch then reads the top-left pixel of the reloaded picture.
        // The globals keep the last object's key afterwards.
        SetKeyColor(r.keyColor);
        char name[kNameLength + 1];
        // A copy is needed because SwapObject writes the name into the same record, and snprintf
        // must not read from the buffer it is writing to.
        std::memcpy(name, r.name, sizeof name);
        if (r.packed == 1) {
            SwapPack(name, id, r.loadMode);
        } else {
            SwapObject(name, id, r.loadMode);
        }
    }
}

// On success the caller owns the surface returned. On failure the result is null, and width and
// height are left untouched.
platform::Surface* LoadBitmapSurface(const char* path, uint16_t* width, uint16_t* height,
                                     int memoryMode) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes)) {
        ReportPictureFailure(path, ("cannot be read (missing, empty or over " +
                                    std::to_string(kMaxBmpBytes >> 20) + " MiB)")
                                       .c_str());
        return nullptr;
    }
    // Decoded in the display format already: the object keeps it as it is.
    platform::Surface* bitmap = platform::LoadBmp(bytes.data(), bytes.size());
    if (bitmap == nullptr) {
        ReportPictureFailure(path, "is not a BMP picture this program reads");
        return nullptr;
    }
    *width = static_cast<uint16_t>(bitmap->width);
    *height = static_cast<uint16_t>(bitmap->height);
    return bitmap;
}

int CopyBitmapToSurface(platform::Surface* surface, const platform::Surface* bitmap) {
    if (surface == nullptr || bitmap == nullptr) return -1;
    // A lost surface is restored before anything is copied into it.
    if (platform::IsLost(surface)) platform::Restore(surface);
    if (surface->width == bitmap->width && surface->height == bitmap->height) {
        Blit(surface, 0, 0, const_cast<platform::Surface*>(bitmap),
             {0, 0, bitmap->width, bitmap->height}, false);
    } else {
        // Differing sizes are scaled so that the bitmap fills the whole surface.
        StretchBlit(surface, {0, 0, surface->width, surface->height},
                    const_cast<platform::Surface*>(bitmap), {0, 0, bitmap->width, bitmap->height},
                    false);
    }
    return 0;
}

// Turns a COLORREF into a pixel value of this surface. Red is the low byte, so 0x0000FF is pure
// red; -1 stands for the pixel at (0, 0).
uint32_t ColorMatch(platform::Surface* surface, int32_t color) {
    if (surface == nullptr) return 0xFFFFFFFFu;
    if (color != -1) {
        const auto c = static_cast<uint32_t>(color);
        return platform::MapRgb(
            {surface->bitsPerPixel, surface->maskR, surface->maskG, surface->maskB}, c & 0xFF,
            (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    const uint32_t value = platform::ReadPixel(surface, 0, 0);
    // Drops bits above the pixel's depth, keeping 0xFFFF at 16 bits. Depth 32 is handled apart
    // because shifting a 32-bit value by 32 is undefined.
    return surface->bitsPerPixel < 32 ? value & ((1u << surface->bitsPerPixel) - 1) : value;
}

int SetSurfaceColorKey(platform::Surface* surface, int32_t color) {
    if (surface == nullptr) return -1;
    const uint32_t key = ColorMatch(surface, color);
    // Low and high are equal, so exactly one pixel value is transparent. The object's record is
    // not touched here; callers keep its keyColor in step.
    platform::SetColorKey(surface, key, key);
    return 0;
}

}  // namespace voDraw
