/*
 * Reads and writes picture packs: files of entries laid end to end, each a four-byte size, a
 * zero-terminated name and 16-bit pixels, with no index. Finding a picture therefore means walking
 * the entries from the start. LoadPack and SwapPack search the pack last named to SetPackFile,
 * which has to be called first, and decode the entry through a temporary surface into an object
 * table slot. ListPack and ExtractPicture take a pack name of their own and leave the current pack
 * as it is. AppendBitmap and Convert go the other way, loading bitmaps as objects, reading their
 * pixels back and appending them.
 */
#include "draw/pack.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "draw/blitters.h"
#include "draw/bmp_file.h"
#include "draw/display.h"
#include "draw/pixel_tables.h"
#include "draw/sprites.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/surface.h"
#include "system/error_box.h"
#include "system/services.h"

namespace voDraw {

// Full path of the current pack; an empty string means none is set, which WalkPack answers with
// kNoPack before trying to open anything.
char picturePackPath[kPackPathLength + 1] = "";

namespace {

constexpr const char* kNoPack =
    "\x83\x70\x83\x62\x83\x4e\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xaa\x8e\x77\x92\xe8"
    "\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1";  // パックファイル名が指定されていません
constexpr const char* kNoBmp =
    "BMP\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82\xb9"
    "\x82\xf1";  // BMPファイルを読み込めません
constexpr const char* kNoCopy =
    "\x83\x54\x81\x5b\x83\x74\x83\x46\x81\x5b\x83\x58\x8a\xd4\x82\xc5\x93\x57\x8a\x4a\x82\xc5"
    "\x82\xab\x82\xdc\x82\xb9\x82\xf1";  // サーフェース間で展開できません
constexpr const char* kNeedFullColour =
    "\x89\xe6\x96\xca\x82\xf0\x83\x74\x83\x8b\x83\x4a\x83\x89\x81\x5b\x82\xc9\x82\xb5\x82\xc4"
    "\x89\xba\x82\xb3\x82\xa2";  // 画面をフルカラーにして下さい

// Bounds the blit retries in FillFromEntry, so a surface that stays lost ends in an error rather
// than an endless loop.
constexpr int kCopyAttempts = 10;

// First byte of a two-byte Shift-JIS character. Its second byte may equal an ASCII letter or a
// backslash, as in 0x83 0x5C, so UpperCase and FilePart step over both bytes together.
bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// ASCII letters only; the trail byte of a two-byte character is left alone.
std::string UpperCase(const char* text) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        // A lead byte standing last has no partner to skip; it falls to the letter test, fails it
        // and stays unchanged.
        if (IsLeadByte(c) && i + 1 < out.size()) {
            ++i;
        } else if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// The text after the last backslash that is not a trail byte.
std::string FilePart(const char* path) {
    size_t start = 0;
    const size_t length = std::strlen(path);
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        if (IsLeadByte(c) && i + 1 < length) {
            ++i;
        } else if (c == '\\') {
            // Each later separator overrides the earlier one: PIC\A.BMP gives A.BMP, a path
            // without a backslash comes back whole, and one ending in a backslash gives an empty
            // name.
            start = i + 1;
        }
    }
    return std::string(path + start);
}

// Packs 8-bit channels as 5-5-5 with red on top. Zero is kept for exact black: (4, 4, 4) would
// shift down to 0, so it becomes 1, the darkest blue, while (8, 0, 0) becomes 1024.
uint16_t PackValue(int r, int g, int b) {
    if (r == 0 && g == 0 && b == 0) return 0;
    r >>= 3;
    g >>= 3;
    b >>= 3;
    if (r == 0 && g == 0 && b == 0) b = 1;
    return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

// One picture in memory: width times height 5-5-5 values, row after row without padding.
struct Entry {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
};

// kNo covers a name that isn't in the pack as well as an entry whose pixels couldn't be read
// whole.
enum class Found { kYes, kNo, kNoPack };

// How a walk over a pack's entries ended.
enum class Walk { kEnded, kStopped, kCut, kNoPack };

// Walks the entries of the pack at a full path. visit(name, width, height,
// file) sees each entry with the file standing at its pixels, and returns
// true to stop there. Every length is checked against what the file still
// holds; a name over 30 bytes is passed on cut to 31 bytes, so it never
// matches a real name.
template <class Visit>
Walk WalkPack(const char* path, Visit visit) {
    if (path[0] == '\0') return Walk::kNoPack;
    std::FILE* file = platform::OpenFile(path, "rb");
    if (file == nullptr) return Walk::kNoPack;
    // Stays negative when the size can't be found, which skips the loop below and reports the pack
    // as cut.
    int64_t fileSize = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) fileSize = std::ftell(file);
    int64_t position = 0;
    // Every break that doesn't set a result means damage, so kCut is the starting value and only a
    // clean end or a stopping visitor replaces it.
    Walk result = Walk::kCut;
    if (fileSize >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
        for (;;) {
            unsigned char header[4];
            const size_t got = std::fread(header, 1, 4, file);
            if (got != 4) {
                // Only end of file exactly between two entries is a clean end; one to three stray
                // header bytes are a cut. An empty file is thus a valid pack without entries.
                if (got == 0 && std::feof(file)) result = Walk::kEnded;
                break;
            }
            position += 4;
            // Sizes are stored low byte first, so bytes 0x40 0x01 give a width of 320.
            const int width = header[0] | (header[1] << 8);
            const int height = header[2] | (header[3] << 8);
            std::string name;
            bool ended = false;
            int c;
            while ((c = std::fgetc(file)) != EOF) {
                ++position;
                if (c == 0) {
                    ended = true;
                    break;
                }
                if (name.size() <= kNameLength) name.push_back(static_cast<char>(c));
            }
            if (!ended) break;
            // Computed in 64 bits because 65535 by 65535 pixels take 8589672450 bytes, more than
            // 32 bits hold.
            const int64_t bytes = int64_t{width} * height * 2;
            if (bytes > fileSize - position) break;
            // A visitor that returns false must leave the file where it found it, since the skip
            // below is relative. One that returns true may read on, but mustn't close the file.
            if (visit(name, width, height, file)) {
                result = Walk::kStopped;
                break;
            }
            // The cast loses nothing: bytes is no larger than the file size, which itself came
            // from ftell as a long.
            if (std::fseek(file, static_cast<long>(bytes), SEEK_CUR) != 0) break;
            position += bytes;
        }
    }
    std::fclose(file);
    return result;
}

// The entry's pixels, the file standing at them; false on a short read.
bool ReadPixels(std::FILE* file, Entry* entry) {
    entry->pixels.resize(static_cast<size_t>(entry->width) * entry->height);
    if (std::fread(entry->pixels.data(), 2, entry->pixels.size(), file) != entry->pixels.size()) {
        return false;
    }
    // Rebuilds each value from its bytes, low byte first, so the result is the same on either byte
    // order: 0x34 0x12 becomes 0x1234.
    for (uint16_t& v : entry->pixels) {
        const auto* b = reinterpret_cast<const unsigned char*>(&v);
        v = static_cast<uint16_t>(b[0] | (b[1] << 8));
    }
    return true;
}

// Walks the pack at a full path to the first entry of that (upper-case) name;
// *read tells whether its pixels were read whole.
Walk WalkToEntry(const char* path, const std::string& wanted, Entry* entry, bool* read) {
    *read = false;
    return WalkPack(path, [&](const std::string& name, int width, int height, std::FILE* file) {
        // Stored names are compared byte for byte, so an entry is found only if its name is in
        // upper case in the pack. The length test keeps out names that WalkPack cut.
        if (name.size() > kNameLength || name != wanted) return false;
        entry->width = width;
        entry->height = height;
        *read = ReadPixels(file, entry);
        // Stops even when the pixels were read short, so kStopped alone doesn't mean success;
        // callers have to look at *read too.
        return true;
    });
}

// The first entry of that name in the current pack.
Found FindEntry(const std::string& wanted, Entry* entry) {
    bool read = false;
    if (WalkToEntry(picturePackPath, wanted, entry, &read) == Walk::kNoPack) return Found::kNoPack;
    return read ? Found::kYes : Found::kNo;
}

// 5-bit channels into a display pixel; 8-bit fields repeat the top bits.
uint32_t DecodePixel(uint16_t v, const PixelFormatValues& f) {
    const uint32_t r = (v >> 10) & 31;
    const uint32_t g = (v >> 5) & 31;
    const uint32_t b = v & 31;
    // Repeating the top bits spreads 0 to 31 over the full 0 to 255: 31 gives 248 | 7 = 255, and
    // 16 gives 128 | 4 = 132.
    if (f.maxR == 255) {
        return (((r << 3) | (r >> 2)) << f.shiftR) | (((g << 3) | (g >> 2)) << f.shiftG) |
               (((b << 3) | (b >> 2)) << f.shiftB);
    }
    return (r << f.shift5R) | (g << f.shift5G) | (b << f.shift5B);
}

// Decodes the entry into the slot's new surface; 0 after a reported error.
int FillFromEntry(int id, const Entry& entry, const std::string& name, const char* operation) {
    // Expects slot id to hold a surface of the entry's size already. On failure the slot is
    // released here, so callers only have to return 0.
    platform::Surface* temp = platform::CreateSurface(entry.width, entry.height);
    if (temp == nullptr) {
        ReleaseObject(id);
        return 0;
    }
    platform::Lock(temp);
    for (int y = 0; y < entry.height; ++y) {
        for (int x = 0; x < entry.width; ++x) {
            platform::WritePixel(
                temp, x, y,
                DecodePixel(entry.pixels[static_cast<size_t>(y) * entry.width + x], pixelFormat));
        }
    }
    platform::Unlock(temp);
    bool copied = false;
    for (int attempt = 0; attempt < kCopyAttempts && !copied; ++attempt) {
        platform::Surface* target = objectTable[id].surface;
        copied = Blit(target, 0, 0, temp, {0, 0, entry.width, entry.height}, false);
        // A lost target is restored before the next attempt; other failures are simply tried
        // again.
        if (!copied && platform::IsLost(target)) RestoreAll();
    }
    // Released before the outcome is looked at, so success and failure both free it.
    platform::ReleaseSurface(temp);
    if (!copied) {
        ReleaseObject(id);
        return voSystem::ErrorBox(operation, kNoCopy, 0);
    }
    SpriteObject& r = objectTable[id];
    if (keyFromPixel == 1) {
        SetSurfaceColorKey(r.surface, -1);
        r.keyColor = -1;
    } else {
        SetSurfaceColorKey(r.surface, keyColor);
        r.keyColor = keyColor;
    }
    // Keeps the upper-case name that was searched for, cut if the field is shorter.
    std::snprintf(r.name, sizeof r.name, "%s", name.c_str());
    r.packed = 1;
    r.loadMode = 2;
    // Both sizes came from two-byte header fields, so they fit in 16 bits.
    r.width = static_cast<uint16_t>(entry.width);
    r.height = static_cast<uint16_t>(entry.height);
    return 1;
}

int ReportMissing(Found found, const std::string& name, const char* operation) {
    // The error box's text is fixed; this line beside it tells which picture failed.
    const std::string pack = picturePackPath[0] ? platform::ResolvePath(picturePackPath) : "";
    if (found == Found::kNoPack)
        std::fprintf(stderr, "voDraw: the picture %s: no picture pack could be read at %s\n",
                     name.c_str(), pack.empty() ? "(none set)" : pack.c_str());
    else
        std::fprintf(stderr, "voDraw: the picture %s is not in the picture pack %s\n", name.c_str(),
                     pack.c_str());
    return voSystem::ErrorBox(operation, found == Found::kNoPack ? kNoPack : kNoBmp, 0);
}

// Writes one loaded picture as a pack entry; false when nothing was written.
bool AppendEntry(const char* packName, const char* bmpPath) {
    // The bitmap takes an object slot only for the length of this call; once loaded, it is
    // released below whether or not the write succeeds.
    const int id = LoadObject(bmpPath, 1);
    if (id == 0) return false;
    const SpriteObject& r = objectTable[id];
    const platform::Surface* s = r.surface;
    const std::string path = std::string(voSystem::ModuleFolder(0)) + packName;
    // Append mode puts the entry behind those already there and creates the pack if it doesn't
    // exist.
    std::FILE* file = platform::OpenFile(path.c_str(), "ab");
    bool ok = file != nullptr;
    if (ok) {
        const std::string name = FilePart(bmpPath);
        std::vector<unsigned char> bytes = {
            static_cast<unsigned char>(r.width & 0xFF), static_cast<unsigned char>(r.width >> 8),
            static_cast<unsigned char>(r.height & 0xFF), static_cast<unsigned char>(r.height >> 8)};
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.push_back(0);
        const PixelFormatValues& f = pixelFormat;
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                const uint32_t p = platform::ReadPixel(s, x, y);
                // Channels widened to 8 bits as a device context reports them.
                const auto channel = [](uint32_t value, uint32_t max) {
                    // Brings each channel to the 8-bit scale PackValue expects: a 6-bit 63 becomes
                    // 252 and a 5-bit 31 becomes 248.
                    return static_cast<int>(max == 255 ? value : value << (max == 63 ? 2 : 3));
                };
                const uint16_t v = PackValue(channel((p & f.maskR) >> f.shiftR, f.maxR),
                                             channel((p & f.maskG) >> f.shiftG, f.maxG),
                                             channel((p & f.maskB) >> f.shiftB, f.maxB));
                bytes.push_back(static_cast<unsigned char>(v & 0xFF));
                bytes.push_back(static_cast<unsigned char>(v >> 8));
            }
        }
        ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // fclose stands first so the file is closed even after a short write; data that fails to
        // flush at closing also counts as failure.
        ok = std::fclose(file) == 0 && ok;
    }
    ReleaseObject(id);
    return ok;
}

}  // namespace

// The name is joined straight onto the module folder, with no separator added. The file isn't
// opened here, so a missing pack shows up only at the first load.
void SetPackFile(const char* packName) {
    const std::string path = std::string(voSystem::ModuleFolder(0)) + packName;
    // An over-long path leaves no pack set rather than a cut one.
    if (path.size() > kPackPathLength) {
        picturePackPath[0] = '\0';
        return;
    }
    std::memcpy(picturePackPath, path.c_str(), path.size() + 1);
}

int LoadPack(const char* name, int memoryMode) {
    constexpr const char* kOperation = "voDraw::LoadPack";
    const std::string wanted = UpperCase(name);
    Entry entry;
    // Looked up before a slot is created, so a missing picture uses none.
    const Found found = FindEntry(wanted, &entry);
    if (found != Found::kYes) return ReportMissing(found, wanted, kOperation);
    const int id = CreateObject(entry.width, entry.height, memoryMode);
    if (id == 0) return 0;
    return FillFromEntry(id, entry, wanted, kOperation) ? id : 0;
}

int SwapPack(const char* name, int id, int memoryMode) {
    constexpr const char* kOperation = "voDraw::SwapPack";
    if (id < 0 || id >= kObjectCount) return 0;
    const std::string wanted = UpperCase(name);
    Entry entry;
    // The search comes before the old surface is released, so a missing picture leaves the slot as
    // it was.
    const Found found = FindEntry(wanted, &entry);
    if (found != Found::kYes) return ReportMissing(found, wanted, kOperation);
    SpriteObject& r = objectTable[id];
    platform::ReleaseSurface(r.surface);
    ClearRecord(&r);
    r.surface = platform::CreateSurface(entry.width, entry.height);
    if (r.surface == nullptr) {
        return voSystem::ErrorBox(
            kOperation,
            "\x83\x58\x83\x76\x83\x89\x83\x43\x83\x67\x82\xf0\x8d\xec\x90\xac"
            "\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1",  // スプライトを作成できません
            0);
    }
    // Provisional name, overwritten by FillFromEntry when the copy succeeds.
    std::snprintf(r.name, sizeof r.name, "*");
    return FillFromEntry(id, entry, wanted, kOperation) ? id : 0;
}

PackStatus ListPack(const char* packName, std::vector<PackPicture>* pictures) {
    pictures->clear();
    const std::string path = std::string(voSystem::ModuleFolder(0)) + packName;
    const Walk walk =
        WalkPack(path.c_str(), [&](const std::string& name, int width, int height, std::FILE*) {
            pictures->push_back({name, width, height});
            // Never stops the walk, so the only results besides kNoPack are kEnded and kCut. With
            // kCut, the pictures ahead of the damage stay in the list.
            return false;
        });
    if (walk == Walk::kNoPack) return PackStatus::kNoPack;
    return walk == Walk::kEnded ? PackStatus::kOk : PackStatus::kDamaged;
}

PackStatus ExtractPicture(const char* packName, const char* name, const char* bmpPath) {
    const std::string wanted = UpperCase(name);
    const std::string base = voSystem::ModuleFolder(0);
    Entry entry;
    bool read = false;
    const Walk walk = WalkToEntry((base + packName).c_str(), wanted, &entry, &read);
    if (walk == Walk::kNoPack) return PackStatus::kNoPack;
    if (walk == Walk::kEnded) return PackStatus::kNoEntry;
    // Either the walk was cut before reaching the name, or the entry's own pixels came up short.
    // Damage behind the wanted entry goes unnoticed, as the walk stops there.
    if (!read) return PackStatus::kDamaged;
    const auto widen = [](uint32_t channel) {
        return static_cast<uint8_t>((channel << 3) | (channel >> 2));
    };
    const bool written =
        WriteBmp24((base + bmpPath).c_str(), entry.width, entry.height, [&](int y, uint8_t* bgr) {
            const uint16_t* row = entry.pixels.data() + static_cast<size_t>(y) * entry.width;
            for (int x = 0; x < entry.width; ++x, bgr += 3) {
                // Bitmap rows hold blue, green, red, while the packed value has blue in its lowest
                // five bits.
                bgr[0] = widen(row[x] & 31);
                bgr[1] = widen((row[x] >> 5) & 31);
                bgr[2] = widen((row[x] >> 10) & 31);
            }
        });
    return written ? PackStatus::kOk : PackStatus::kNotWritten;
}

// Adding a name the pack already holds doesn't replace the old entry: searches stop at the first
// match, which is the earlier one.
int AppendBitmap(const char* packName, const char* bmpPath) {
    return AppendEntry(packName, bmpPath) ? 1 : 0;
}

int Convert(const char* packName, const char* folder, int deleteFirst) {
    // Checked before the old pack is deleted, so a refusal leaves it untouched.
    if (ColorDepth() <= 16) return voSystem::ErrorBox("voDraw::Convert", kNeedFullColour, 0);
    const std::string base = voSystem::ModuleFolder(0);
    if (deleteFirst) platform::RemoveFile((base + packName).c_str());
    const std::string searched = folder[0] != '\0' ? base + folder : base;
    std::vector<std::string> names;
    platform::ListFiles(searched.c_str(), &names);
    std::vector<std::string> pictures;
    for (const std::string& n : names) {
        const std::string upper = UpperCase(n.c_str());
        // The length test passes over a file named just .BMP.
        if (upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".BMP") == 0) {
            pictures.push_back(upper);
        }
    }
    // Makes the order of the entries independent of the order in which the folder is listed.
    std::sort(pictures.begin(), pictures.end());
    bool ok = true;
    for (const std::string& picture : pictures) {
        // The folder is needed to load the file but isn't stored, as AppendEntry keeps only the
        // part after the last backslash.
        const std::string relative =
            folder[0] != '\0' ? UpperCase((std::string(folder) + "\\" + picture).c_str()) : picture;
        // AppendEntry stands left of && so that the remaining pictures are still added after one
        // fails; a single failure makes the result 0, and a folder without bitmaps gives 1.
        ok = AppendEntry(packName, relative.c_str()) && ok;
    }
    return ok ? 1 : 0;
}

}  // namespace voDraw
