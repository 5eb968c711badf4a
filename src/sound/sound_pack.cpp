/*
 * Appends WAVE sounds to a pack, finds them again by name and puts them into sound objects, either
 * whole or as streams. Reading goes through WalkEntries, which steps from one entry's sizes to the
 * next, as a pack has no index. SetPackFile comes before LoadPack and LoadStream: they open
 * soundPackPath and copy it into the object, so a stream keeps its own pack when the path changes.
 * Streaming must then be called regularly; it compares the play cursor with the object's
 * StreamState and refills the ring buffer. LoadStream, ResetStream and Streaming share chunkBuffer
 * without a lock, so they belong on one thread.
 */
#include "sound/sound_pack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "sound/sound.h"
#include "sound/sound_internal.h"
#include "sound/wave_file.h"
#include "system/error_box.h"
#include "system/services.h"

namespace voSound {

char soundPackPath[kPackPathSize];

namespace {

constexpr char kPackNotSet[] =  // パックファイル名が指定されていません
    "\x83\x70\x83\x62\x83\x4e\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xaa\x8e\x77\x92\xe8\x82"
    "\xb3"
    "\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1";
constexpr char kCannotReadWave[] =  // WAVEファイルを読み込めません
    "WAVE\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdf\x82\xdc\x82\xb9"
    "\x82\xf1";
constexpr char kNameTooLong[] =  // ファイル名が長すぎます
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xdc\x82\xb7";
constexpr char kCannotStream[] =  // ストリーミング再生できません
    "\x83\x58\x83\x67\x83\x8a\x81\x5b\x83\x7e\x83\x93\x83\x4f\x8d\xc4\x90\xb6\x82\xc5\x82\xab\x82"
    "\xdc"
    "\x82\xb9\x82\xf1";

// Longest name in bytes without its terminator; name buffers are one byte larger.
constexpr int kMaxEntryName = 127;
// The extra size in a format record is a 16-bit field, so no well-formed record is longer than
// this. It also bounds what a corrupt size can make the readers allocate.
constexpr uint32_t kMaxFormatSize = kWaveFormatSize + 0xFFFF;
constexpr uint32_t kMinStreamSeconds = 5;

// One entry as the pack holds it, the file standing at its format record.
struct PackEntry {
    uint32_t dataSize;
    uint32_t formatSize;
    // Counted from the pack's start; the samples follow formatSize bytes later. For a first entry
    // named BGM.WAV, 4 bytes of data size, 8 of name with its terminator and 4 of format size put
    // the record at 16.
    uint64_t formatOffset;
};

// An open pack and its size.
struct Pack {
    std::FILE* file = nullptr;
    uint64_t size = 0;
    ~Pack() { Close(); }
    // Clearing the pointer lets the destructor run after an explicit Close, as in LoadStream,
    // without closing the file twice.
    void Close() {
        if (file != nullptr) std::fclose(file);
        file = nullptr;
    }
    // Leaves the file at its start with size known. A failure after the file has opened leaves the
    // handle to the destructor. Call it on a Pack that holds no file, because the old handle would
    // be overwritten.
    bool Open(const char* path) {
        if (path[0] == '\0') return false;
        file = platform::OpenFile(path, "rb");
        if (file == nullptr || std::fseek(file, 0, SEEK_END) != 0) return false;
        const long end = std::ftell(file);
        if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) return false;
        size = static_cast<uint64_t>(end);
        // A folder opens here too, but is no pack.
        if (std::fgetc(file) == EOF && std::ferror(file)) return false;
        return std::fseek(file, 0, SEEK_SET) == 0;
    }
};

// Puts the value together from little-endian bytes, so the pack's layout doesn't depend on the
// machine. A short read leaves value untouched, which is how WalkEntries notices the end of a
// pack.
bool Read32(std::FILE* file, uint32_t* value) {
    uint8_t bytes[4];
    if (std::fread(bytes, 1, 4, file) != 4) return false;
    *value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
             uint32_t{bytes[3]} << 24;
    return true;
}

void Write32(std::FILE* file, uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    std::fwrite(bytes, 1, 4, file);
}

// How a walk over a pack's entries ended.
enum class Walk { kEnded, kStopped, kCut };

// Walks the entries from the pack's start. visit(name, entry) sees each
// one with the file standing at its format record, and returns true to
// stop there. An entry cut short, or a name over 127 bytes, ends the walk.
template <class Visit>
Walk WalkEntries(Pack* pack, Visit visit) {
    uint64_t at = 0;
    for (;;) {
        // Each round seeks afresh because the visitor may have read any part of the entry, or none
        // of it.
        if (std::fseek(pack->file, static_cast<long>(at), SEEK_SET) != 0) return Walk::kCut;
        uint32_t dataSize, formatSize;
        // Running out of bytes exactly at the pack's size is the normal end, and an empty pack
        // ends here at once. One to three stray bytes after the last entry also fail the read, but
        // count as a cut.
        if (!Read32(pack->file, &dataSize)) return at == pack->size ? Walk::kEnded : Walk::kCut;
        char entryName[kMaxEntryName + 1];
        int length = 0;
        for (;;) {
            const int c = std::fgetc(pack->file);
            // The length is tested before the store: 127 bytes and the terminator fill the array,
            // and one more byte ends the walk.
            if (c == EOF || length > kMaxEntryName) return Walk::kCut;
            entryName[length++] = static_cast<char>(c);
            if (c == 0) break;
        }
        if (!Read32(pack->file, &formatSize)) return Walk::kCut;
        // Moves past the data size, the name with its terminator and the format size, so at now
        // points to the format record.
        at += 4 + static_cast<uint64_t>(length) + 4;
        const uint64_t body = uint64_t{formatSize} + dataSize;
        // The sum is taken in 64 bits, so two large sizes can't wrap round to a small one.
        // Comparing with the bytes left, rather than adding body to at, keeps the test free of
        // overflow as well.
        if (body > pack->size - at) return Walk::kCut;
        if (visit(entryName, PackEntry{dataSize, formatSize, at})) return Walk::kStopped;
        at += body;
    }
}

// Walks the entries to the one named like the request (any case); a name
// over 127 bytes matches none.
Walk WalkToEntry(Pack* pack, const char* name, PackEntry* entry) {
    char wanted[kMaxEntryName + 1];
    if (std::strlen(name) > kMaxEntryName) return Walk::kEnded;
    std::strcpy(wanted, name);
    UpperCase(wanted);
    // Only the request is put in upper case, so an entry stored with lower-case letters is not
    // found. The first match stops the walk, so of two entries with the same name the earlier one
    // wins. The entry is filled in only when the result is kStopped.
    return WalkEntries(pack, [&](const char* entryName, const PackEntry& found) {
        if (std::strcmp(entryName, wanted) != 0) return false;
        *entry = found;
        return true;
    });
}

// False when no entry is named so, when an entry is cut short, or a name
// runs over 127 bytes.
bool FindEntry(Pack* pack, const char* name, PackEntry* entry) {
    return WalkToEntry(pack, name, entry) == Walk::kStopped;
}

bool ReadBytes(std::FILE* file, uint8_t* bytes, size_t count) {
    return std::fread(bytes, 1, count, file) == count;
}

// Reads the entry's format record; false for one too short to describe a
// format, or a format without a byte rate.
bool ReadFormat(Pack* pack, const PackEntry& entry, platform::WaveFormat* format) {
    // The range is checked before the vector is sized from a number read out of the file.
    if (entry.formatSize < kWaveFormatSize || entry.formatSize > kMaxFormatSize) return false;
    std::vector<uint8_t> record(entry.formatSize);
    // Refusing a zero byte rate here lets LoadStream divide by it when it works out the length in
    // seconds.
    return ReadBytes(pack->file, record.data(), entry.formatSize) && DecodeFormat(record, format) &&
           format->avgBytesPerSec != 0;
}

// Opens the current pack at the named entry and reads the entry's format;
// false, the error shown, when the pack or the entry cannot be read.
bool OpenEntry(const char* operation, const char* name, Pack* pack, PackEntry* entry,
               platform::WaveFormat* format) {
    if (!pack->Open(soundPackPath)) {
        voSystem::ErrorBox(operation, kPackNotSet);
        return false;
    }
    if (!FindEntry(pack, name, entry) || !ReadFormat(pack, *entry, format)) {
        voSystem::ErrorBox(operation, kCannotReadWave);
        return false;
    }
    return true;
}

// Reads count bytes of a stream; what the pack does not hold is silence.
// False on a short read.
bool ReadChunk(std::FILE* file, uint8_t* bytes, uint32_t count, uint8_t silence, uint32_t* got) {
    *got = static_cast<uint32_t>(std::fread(bytes, 1, count, file));
    // Filling the rest keeps bytes of an earlier refill, perhaps of another stream, from being
    // played after a short read.
    if (*got < count) std::memset(bytes + *got, silence, count - *got);
    return *got == count;
}

// Refill memory, sized for the largest refill at load.
std::vector<uint8_t> chunkBuffer;

}  // namespace

// A null name leaves just the folder. A path that doesn't fit with its terminator clears
// soundPackPath instead of being truncated, so later loads report that no pack is set rather than
// open some other file.
void SetPackFile(const char* name) {
    const std::string path = std::string(voSystem::ModuleFolder(0)) + (name ? name : "");
    if (path.size() >= kPackPathSize) {
        soundPackPath[0] = '\0';
        return;
    }
    std::memcpy(soundPackPath, path.c_str(), path.size() + 1);
}

// Returns the slot, or -1. The object is marked in use only after the entry has been read and its
// buffers made, so this function doesn't mark a failed load as a usable sound.
int LoadPack(const char* name, int mix) {
    constexpr char kOperation[] = "voSound::LoadPack";
    if (!soundEnabled) return -1;
    if (name == nullptr) name = "";
    if (!MixArgumentOk(kOperation, mix)) return -1;
    const int slot = TakeSlot(kOperation, name, kNameTooLong);
    if (slot < 0) return -1;
    Pack pack;
    PackEntry entry;
    platform::WaveFormat format;
    if (!OpenEntry(kOperation, name, &pack, &entry, &format)) return -1;
    std::vector<uint8_t> samples(entry.dataSize);
    if (!ReadBytes(pack.file, samples.data(), entry.dataSize)) {
        voSystem::ErrorBox(kOperation, kCannotReadWave);
        return -1;
    }
    SoundObject* object = &soundTable[slot];
    if (!FormatPlayable(format) || !CreateMixBuffers(object, format, entry.dataSize, samples.data(),
                                                     entry.dataSize, mix, false)) {
        voSystem::ErrorBox(kOperation, kCannotCreateBuffer);
        return -1;
    }
    object->inUse = 1;
    object->fromPack = 1;
    // A data size of zero marks a sound that isn't a stream; Streaming and ResetStream skip it on
    // that test.
    object->stream.dataSize = 0;
    std::memcpy(object->stream.packPath, soundPackPath, kPackPathSize);
    if (!reloadMode) StoreName(object, name);
    return slot;
}

// Checks the entry, fills the first half of a four-second buffer and records where the next refill
// continues. At 88200 bytes a second the buffer has 352800 bytes and each half 176400. Short
// sounds are handed to LoadPack instead.
int LoadStream(const char* name, uint32_t loopOffset) {
    constexpr char kOperation[] = "voSound::LoadStream";
    if (!soundEnabled) return -1;
    if (name == nullptr) name = "";
    const int slot = TakeSlot(kOperation, name, kNameTooLong);
    if (slot < 0) return -1;
    Pack pack;
    PackEntry entry;
    platform::WaveFormat format;
    if (!OpenEntry(kOperation, name, &pack, &entry, &format)) return -1;
    // The block size is a divisor below, so zero is refused. The rate limit keeps the buffer size,
    // four times the rate, within 0x0FFFFFFF.
    if (!FormatPlayable(format) || format.blockAlign == 0 ||
        format.avgBytesPerSec > 0x0FFFFFFF / 4) {
        voSystem::ErrorBox(kOperation, kCannotCreateBuffer);
        return -1;
    }
    const uint32_t dataSize = entry.dataSize - entry.dataSize % format.blockAlign;
    const uint64_t dataStart = entry.formatOffset + entry.formatSize;
    // StreamState keeps its file positions in 32 bits, so a sound that ends beyond that range
    // can't be streamed.
    if (dataStart + dataSize > UINT32_MAX) {
        voSystem::ErrorBox(kOperation, kCannotReadWave);
        return -1;
    }
    // The division drops fractions: at 88200 bytes a second, 440000 bytes count as 4 seconds and
    // load whole, while 441000 count as 5 and stream. A stream is therefore longer than the half
    // buffer read below. LoadPack opens the pack again itself, so this handle is closed first.
    if (dataSize / format.avgBytesPerSec < kMinStreamSeconds) {
        pack.Close();
        return LoadPack(name, 1);
    }
    StreamState stream{};
    stream.bufferSize = 4 * format.avgBytesPerSec;
    stream.halfSize = stream.bufferSize / 2;
    // The state describes a buffer whose first half has just been written. With lastWriteStart at
    // 0, RefillDue holds for any cursor, so the first Streaming call during playback fills the
    // still empty second half.
    stream.lastWriteStart = 0;
    stream.writePos = stream.halfSize;
    stream.dataStart = static_cast<uint32_t>(dataStart);
    // Rounding down to a whole block keeps samples and channels aligned after the loop: with
    // 4-byte blocks, 1003 becomes 1000. An offset at or past the end loops from the start.
    loopOffset -= loopOffset % format.blockAlign;
    if (loopOffset >= dataSize) loopOffset = 0;
    stream.loopStart = stream.dataStart + loopOffset;
    // 8-bit PCM is unsigned with its midpoint at 0x80; 16-bit PCM is signed and rests at 0.
    stream.silence = format.bitsPerSample == 8 ? 0x80 : 0;
    stream.blockAlign = format.blockAlign;
    chunkBuffer.resize(stream.halfSize);
    uint32_t got;
    if (!ReadChunk(pack.file, chunkBuffer.data(), stream.halfSize, stream.silence, &got)) {
        voSystem::ErrorBox(kOperation, kCannotReadWave);
        return -1;
    }
    stream.filePos = stream.dataStart + stream.halfSize;
    stream.dataSize = dataSize;
    stream.consumed = stream.halfSize;
    stream.wrapMark = -1;
    stream.lastPlay = 0;
    stream.endCountdown = 0;
    std::memcpy(stream.packPath, soundPackPath, kPackPathSize);

    SoundObject* object = &soundTable[slot];
    if (!CreateMixBuffers(object, format, stream.bufferSize, chunkBuffer.data(), stream.halfSize, 1,
                          true)) {
        voSystem::ErrorBox(kOperation, kCannotCreateBuffer);
        return -1;
    }
    // The state was built in a local and is copied only now, so a failure above leaves the
    // object's stream fields as they were.
    object->stream = stream;
    object->inUse = 1;
    object->fromPack = 1;
    if (!reloadMode) StoreName(object, name);
    return slot;
}

// Puts the state back to what LoadStream set up and rewrites the first half of the buffer. It
// doesn't move the play cursor. An object that isn't a stream gives 0 without a message.
int ResetStream(int id) {
    constexpr char kOperation[] = "voSound::ResetStream";
    if (!soundEnabled) return 0;
    SoundObject* object = UsedObject(id);
    if (object == nullptr || object->stream.dataSize == 0) return 0;
    StreamState& stream = object->stream;
    Pack pack;
    if (!pack.Open(stream.packPath)) {
        voSystem::ErrorBox(kOperation, kPackNotSet);
        return 0;
    }
    // The size is compared as well because seeking past the end of a file can succeed.
    if (stream.dataStart > pack.size ||
        std::fseek(pack.file, static_cast<long>(stream.dataStart), SEEK_SET) != 0) {
        voSystem::ErrorBox(kOperation, kCannotStream);
        return 0;
    }
    stream.lastWriteStart = 0;
    stream.writePos = stream.halfSize;
    chunkBuffer.resize(stream.halfSize);
    uint32_t got;
    ReadChunk(pack.file, chunkBuffer.data(), stream.halfSize, stream.silence, &got);
    stream.filePos = stream.dataStart + got;
    // A pack cut short since the load ends the data where it ends.
    stream.consumed = got < stream.halfSize ? stream.dataSize : stream.halfSize;
    stream.wrapMark = -1;
    stream.lastPlay = 0;
    stream.endCountdown = 0;
    uint8_t *first, *second;
    uint32_t firstBytes, secondBytes;
    // A lock of half the buffer from offset 0 can't run past the buffer's end, so the second part
    // isn't needed.
    if (platform::LockSoundBuffer(object->buffer[0], 0, stream.halfSize, &first, &firstBytes,
                                  &second, &secondBytes)) {
        std::memcpy(first, chunkBuffer.data(), firstBytes);
        platform::UnlockSoundBuffer(object->buffer[0]);
    }
    return 1;
}

namespace {

// Whether the play cursor has left the region the last refill wrote.
bool RefillDue(const StreamState& stream, uint32_t cursor) {
    // Without a mark, a refill is due once the cursor reaches the start of the last written
    // region, or is below its place at the last refill, which means it has gone round.
    if (stream.wrapMark == -1) {
        return cursor >= stream.lastWriteStart || cursor < stream.lastPlay;
    }
    const auto wrapMark = static_cast<uint32_t>(stream.wrapMark);
    // The last write went to the front while the cursor was still further back at wrapMark. With a
    // write at 0 and a mark of 180000, a cursor at 200000 hasn't come round yet, while one at 5000
    // has and makes the refill due.
    if (stream.lastWriteStart < wrapMark) {
        return stream.lastWriteStart <= cursor && cursor < wrapMark;
    }
    return cursor >= stream.lastWriteStart;
}

// The refill after the last of the data is read ahead of the end: the tail
// is split into two about equal reads, each whole blocks.
uint32_t ChunkSize(const StreamState& stream) {
    const uint32_t left = stream.dataSize - stream.consumed;
    if (stream.halfSize > left) return left;
    // Splitting avoids a tiny last region that the cursor could cross between two calls. With a
    // half of 176400, 200002 bytes left and 2-byte blocks, this refill takes 100000 and the next
    // the remaining 100002, instead of 176400 and then 23602.
    if (left - stream.halfSize < stream.halfSize) {
        const uint32_t half = left / 2;
        return half - half % stream.blockAlign;
    }
    return stream.halfSize;
}

// The folder's *.WAV files, in the order of their upper-case names: the
// folder's own order is arbitrary here.
std::vector<std::string> WaveFiles(const char* folder) {
    std::vector<std::string> names, waves;
    platform::ListFiles(folder, &names);
    for (std::string& name : names) {
        // Shorter names can't hold the extension, and size() - 4 would wrap below zero for them.
        if (name.size() < 4) continue;
        UpperCase(name.data());
        if (name.compare(name.size() - 4, 4, ".WAV") == 0) waves.push_back(name);
    }
    std::sort(waves.begin(), waves.end());
    return waves;
}

}  // namespace

// Does at most one refill per stream in a call, and opens the pack anew for each. A pack failure
// returns at once, so streams in later slots wait for the next call.
int Streaming() {
    constexpr char kOperation[] = "voSound::Streaming";
    if (!soundEnabled) return 0;
    for (int id = 0; id < kSoundObjectCount; ++id) {
        SoundObject& object = soundTable[id];
        StreamState& stream = object.stream;
        if (!object.inUse || stream.dataSize == 0) continue;
        platform::SoundBuffer* buffer = object.buffer[0];
        if ((platform::SoundStatus(buffer) & platform::kStatusPlaying) == 0) continue;
        const uint32_t cursor = platform::SoundPlayCursor(buffer);
        if (!RefillDue(stream, cursor)) continue;
        stream.lastPlay = cursor;
        // The countdown is set to 2 by the refill that writes the last data. The next due refill
        // lowers it to 1 and writes silence; the one after reaches 0 when the cursor has entered
        // that silence, so the last data has been played before Stop.
        if (stream.endCountdown > 0 && --stream.endCountdown == 0) {
            Stop(id, -1);
            continue;
        }
        // A stream whose pack fails is reported once and stopped.
        Pack pack;
        if (!pack.Open(stream.packPath)) {
            Stop(id, -1);
            voSystem::ErrorBox(kOperation, kPackNotSet);
            return 0;
        }
        if (stream.filePos > pack.size ||
            std::fseek(pack.file, static_cast<long>(stream.filePos), SEEK_SET) != 0) {
            Stop(id, -1);
            voSystem::ErrorBox(kOperation, kCannotStream);
            return 0;
        }
        const uint32_t chunk = ChunkSize(stream);
        chunkBuffer.resize(stream.halfSize);
        uint32_t got;
        const bool whole = ReadChunk(pack.file, chunkBuffer.data(), chunk, stream.silence, &got);
        stream.filePos += got;
        stream.consumed += chunk;
        if (!whole) stream.consumed = stream.dataSize;  // a short read ends the data
        // The position goes back to the loop start even for a sound that doesn't loop. Setting
        // consumed to the loop offset makes ChunkSize count only what lies between there and the
        // end.
        if (stream.consumed >= stream.dataSize) {
            stream.filePos = stream.loopStart;
            stream.consumed = stream.loopStart - stream.dataStart;
            if (!object.loopFlag) stream.endCountdown = 2;
        }
        uint8_t *first, *second;
        uint32_t firstBytes, secondBytes;
        if (chunk > 0 && platform::LockSoundBuffer(buffer, stream.writePos, chunk, &first,
                                                   &firstBytes, &second, &secondBytes)) {
            // The bytes just read come from the loop start and must not be heard after the end, so
            // silence takes their place.
            if (stream.endCountdown == 1) {
                std::memset(first, stream.silence, firstBytes);
                if (second != nullptr) std::memset(second, stream.silence, secondBytes);
            } else {
                std::memcpy(first, chunkBuffer.data(), firstBytes);
                // The region may run over the buffer's end, since a split tail leaves writePos off
                // the half boundaries; the second part then continues at the front.
                if (second != nullptr)
                    std::memcpy(second, chunkBuffer.data() + firstBytes, secondBytes);
            }
            platform::UnlockSoundBuffer(buffer);
        }
        // This compares the new write with the one before it, so it has to come before
        // lastWriteStart is updated.
        stream.wrapMark =
            stream.writePos < stream.lastWriteStart ? static_cast<int32_t>(cursor) : -1;
        stream.lastWriteStart = stream.writePos;
        stream.writePos += chunk;
        if (stream.writePos >= stream.bufferSize) stream.writePos -= stream.bufferSize;
    }
    return 1;
}

void AppendWave(const char* pack, const char* path) {
    if (pack == nullptr || path == nullptr) return;
    const std::string folder = voSystem::ModuleFolder(0);
    WaveData wave;
    // ParseWave may already have stored a format when it rejects a file, so the data is cleared to
    // write both sizes as zero. ReadPackEntry recognises that pair as an empty entry.
    if (ReadWaveFile((folder + path).c_str(), &wave) != WaveResult::kOk) wave = WaveData{};
    // The entry's name: the path's last part, a `\` inside a double-byte
    // character not counting.
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        // In CP932 the second byte of a character can be 0x5C, the code of the backslash, as in
        // 0x83 0x5C. Both bytes are skipped together, except when the string ends after the lead
        // byte.
        if (platform::IsLeadByte(byte)) {
            if (p[1] == '\0') break;
            ++p;
        } else if (byte == '\\') {
            name = p + 1;
        }
    }
    // A longer name would end every later search of the pack.
    if (std::strlen(name) > kMaxEntryName) return;
    std::FILE* file = platform::OpenFile((folder + pack).c_str(), "ab");
    if (file == nullptr) return;
    // The order of these writes is the pack's format and must match what WalkEntries reads. The
    // name goes in as the path spells it, so callers pass upper case if the entry is to be found.
    Write32(file, static_cast<uint32_t>(wave.samples.size()));
    std::fwrite(name, 1, std::strlen(name) + 1, file);
    Write32(file, static_cast<uint32_t>(wave.format.size()));
    std::fwrite(wave.format.data(), 1, wave.format.size(), file);
    std::fwrite(wave.samples.data(), 1, wave.samples.size(), file);
    std::fclose(file);
}

PackStatus ListPack(const char* pack, std::vector<PackSound>* sounds) {
    sounds->clear();
    Pack file;
    if (pack == nullptr || !file.Open((voSystem::ModuleFolder(0) + std::string(pack)).c_str())) {
        return PackStatus::kNoPack;
    }
    const Walk walk = WalkEntries(&file, [&](const char* name, const PackEntry& entry) {
        // The size is capped before allocating. A longer record is listed by its first bytes only,
        // and WalkEntries skips the rest by the entry's own sizes.
        PackSound sound{name, std::vector<uint8_t>(std::min(entry.formatSize, kMaxFormatSize)),
                        entry.dataSize};
        // Stopping on a failed read makes the walk end as kStopped, which is reported as damaged;
        // the sounds listed so far stay in the vector.
        if (!ReadBytes(file.file, sound.format.data(), sound.format.size())) return true;
        sounds->push_back(std::move(sound));
        return false;
    });
    return walk == Walk::kEnded ? PackStatus::kOk : PackStatus::kDamaged;
}

PackStatus ReadPackEntry(const char* pack, const char* name, WaveData* wave) {
    Pack file;
    if (pack == nullptr || !file.Open((voSystem::ModuleFolder(0) + std::string(pack)).c_str())) {
        return PackStatus::kNoPack;
    }
    PackEntry entry;
    const Walk walk = WalkToEntry(&file, name == nullptr ? "" : name, &entry);
    if (walk == Walk::kEnded) return PackStatus::kNoEntry;
    // The entry is filled in only after kStopped, so that is tested before its sizes are looked
    // at.
    if (walk == Walk::kStopped && entry.formatSize == 0 && entry.dataSize == 0) {
        return PackStatus::kEmptyEntry;
    }
    if (walk == Walk::kCut) return PackStatus::kDamaged;
    platform::WaveFormat format;
    if (entry.formatSize < kWaveFormatSize || entry.formatSize > kMaxFormatSize) {
        return PackStatus::kBadFormat;
    }
    wave->format.resize(entry.formatSize);
    wave->samples.resize(entry.dataSize);
    if (!ReadBytes(file.file, wave->format.data(), entry.formatSize) ||
        !ReadBytes(file.file, wave->samples.data(), entry.dataSize)) {
        return PackStatus::kDamaged;
    }
    if (!DecodeFormat(wave->format, &format) || !FormatPlayable(format) || format.blockAlign == 0) {
        return PackStatus::kBadFormat;
    }
    // Drops an incomplete last block: 1003 bytes with 4-byte blocks become 1000.
    wave->samples.resize(entry.dataSize - entry.dataSize % format.blockAlign);
    return PackStatus::kOk;
}

int Convert(const char* pack, const char* folder, int deleteFirst) {
    if (pack == nullptr) return 1;
    if (folder == nullptr) folder = "";
    const std::string programFolder = voSystem::ModuleFolder(0);
    // Without the deletion new entries go behind the old ones, and a search still finds the older
    // entry of the same name.
    if (deleteFirst) platform::RemoveFile((programFolder + pack).c_str());
    for (const std::string& file : WaveFiles((programFolder + folder).c_str())) {
        std::string path = folder[0] == '\0' ? file : std::string(folder) + "\\" + file;
        UpperCase(path.data());
        AppendWave(pack, path.c_str());
    }
    return 1;
}

}  // namespace voSound
