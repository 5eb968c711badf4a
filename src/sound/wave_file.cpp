/*
 * Converts between WAVE files and WaveData, which holds a format record and the raw samples.
 * ReadWaveFile loads a file into memory and ParseWave picks out its format and data chunks, while
 * WriteWaveFile builds the same structure in reverse. DecodeFormat turns a record into fields and
 * FormatPlayable judges them; the pack code uses both on records read from a pack. Numbers are
 * handled as little-endian bytes throughout.
 */
#include "sound/wave_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

namespace voSound {
namespace {

// Larger than any sound a buffer can hold.
constexpr uint64_t kMaxWaveFileSize = 0x10000000 + 4096;

constexpr uint16_t kPcmTag = 1;
constexpr uint16_t kExtensibleTag = 0xFFFE;
// WAVEFORMATEXTENSIBLE: valid bits, channel mask and sub-format after the
// WAVEFORMATEX fields.
constexpr uint16_t kExtensibleExtraSize = 22;
// The extra bytes start at 18 with 2 of valid bits and 4 of channel mask, which puts the 16-byte
// sub-format at 24 and makes 22 in all.
constexpr size_t kValidBitsOffset = 18;
constexpr size_t kSubFormatOffset = 24;
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t Read32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
void Write16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}
void Append32(std::vector<uint8_t>* out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out->push_back(static_cast<uint8_t>(value >> shift));
}
// The id must have at least four characters. The stored size leaves out the padding byte, as RIFF
// requires.
void AppendChunk(std::vector<uint8_t>* out, const char* id, const uint8_t* body, uint32_t size) {
    out->insert(out->end(), id, id + 4);
    Append32(out, size);
    out->insert(out->end(), body, body + size);
    if (size & 1) out->push_back(0);  // chunks start on even offsets
}

constexpr uint32_t kPcmFormatChunkSize = 16;
// Leaves room for the headers in the 32-bit RIFF size; with plain PCM they take 44 bytes, plus one
// of padding.
constexpr uint32_t kMostWrittenSamples = 0xFFFFFFFF - 64;

}  // namespace

// Takes the first format chunk and the first data chunk in whatever order they come, and skips
// other chunks. The format is stored before it is judged, so wave may be changed even when the
// result isn't kOk.
WaveResult ParseWave(const uint8_t* bytes, uint64_t size, WaveData* wave) {
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        return WaveResult::kUnreadable;
    }
    // The size in the header may claim more than the file holds, so the smaller end limits the
    // walk.
    const uint64_t riffEnd = std::min<uint64_t>(8 + uint64_t{Read32(bytes + 4)}, size);
    const uint8_t* formatChunk = nullptr;
    uint64_t formatChunkSize = 0;
    const uint8_t* dataChunk = nullptr;
    uint64_t dataChunkSize = 0;
    for (uint64_t at = 12; at + 8 <= riffEnd;) {
        const uint64_t chunkSize = Read32(bytes + at + 4);
        const uint64_t body = at + 8;
        // A chunk cut short by the end of the file keeps what the file holds.
        const uint64_t held = std::min(chunkSize, riffEnd - body);
        if (formatChunk == nullptr && std::memcmp(bytes + at, "fmt ", 4) == 0) {
            // A cut data chunk still gives usable sound, but a cut format chunk can't be relied
            // on.
            if (held < chunkSize) return WaveResult::kUnreadable;
            formatChunk = bytes + body;
            formatChunkSize = chunkSize;
        } else if (dataChunk == nullptr && std::memcmp(bytes + at, "data", 4) == 0) {
            dataChunk = bytes + body;
            dataChunkSize = held;
        }
        // Steps by the stated size plus padding: a 5-byte chunk at 12 has its body at 20, and the
        // next chunk starts at 26. A size beyond the end simply finishes the loop.
        at = body + chunkSize + (chunkSize & 1);
    }
    if (formatChunk == nullptr || formatChunkSize < 16 || dataChunk == nullptr) {
        return WaveResult::kUnreadable;
    }

    const uint16_t tag = Read16(formatChunk);
    uint16_t extra = 0;
    // A 16-byte format chunk has no extra size field, and for plain PCM the field is ignored, so
    // extra stays 0 in both cases.
    if (tag != kPcmTag && formatChunkSize >= kWaveFormatSize) {
        extra = Read16(formatChunk + 16);
        if (kWaveFormatSize + uint64_t{extra} > formatChunkSize) return WaveResult::kUnreadable;
    }
    // The record gets the extra size field even when the chunk lacked it, so DecodeFormat can rely
    // on one minimum length.
    wave->format.assign(kWaveFormatSize + extra, 0);
    std::memcpy(wave->format.data(), formatChunk, 16);
    Write16(wave->format.data() + 16, extra);
    if (extra > 0) std::memcpy(wave->format.data() + kWaveFormatSize, formatChunk + 18, extra);

    platform::WaveFormat format;
    DecodeFormat(wave->format, &format);
    if (!FormatPlayable(format) || format.blockAlign == 0) return WaveResult::kUnsupported;
    const uint64_t usable = dataChunkSize - dataChunkSize % format.blockAlign;
    if (usable == 0) return WaveResult::kUnreadable;
    wave->samples.assign(dataChunk, dataChunk + usable);
    return WaveResult::kOk;
}

bool WriteWaveFile(const char* path, const WaveData& wave) {
    if (wave.format.size() < kWaveFormatSize || wave.samples.size() > kMostWrittenSamples)
        return false;
    // Plain PCM is written with the 16-byte chunk, leaving out the extra size field; other formats
    // keep their whole record.
    const uint32_t formatBytes = Read16(wave.format.data()) == kPcmTag
                                     ? kPcmFormatChunkSize
                                     : static_cast<uint32_t>(wave.format.size());
    std::vector<uint8_t> bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    AppendChunk(&bytes, "fmt ", wave.format.data(), formatBytes);
    AppendChunk(&bytes, "data", wave.samples.data(), static_cast<uint32_t>(wave.samples.size()));
    // Known only once both chunks are in place, and it doesn't count the first 8 bytes. With 1000
    // bytes of PCM samples the file has 1044 bytes and the field holds 1036.
    const uint32_t riffSize = static_cast<uint32_t>(bytes.size() - 8);
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    std::FILE* file = platform::OpenFile(path, "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write. It
    // can also report an error in flushing buffered data.
    return std::fclose(file) == 0 && written;
}

WaveResult ReadWaveFile(const char* path, WaveData* wave) {
    std::vector<uint8_t> bytes;
    if (!platform::ReadWholeFile(path, kMaxWaveFileSize, &bytes)) return WaveResult::kUnreadable;
    return ParseWave(bytes.data(), bytes.size(), wave);
}

bool DecodeFormat(const std::vector<uint8_t>& record, platform::WaveFormat* format) {
    if (record.size() < kWaveFormatSize) return false;
    const uint8_t* p = record.data();
    format->formatTag = Read16(p);
    format->channels = Read16(p + 2);
    format->samplesPerSec = Read32(p + 4);
    format->avgBytesPerSec = Read32(p + 8);
    format->blockAlign = Read16(p + 12);
    format->bitsPerSample = Read16(p + 14);
    // Extensible PCM whose samples fill their containers, or leave low bits
    // unused, is plain PCM to the buffers.
    if (format->formatTag == kExtensibleTag && Read16(p + 16) >= kExtensibleExtraSize &&
        record.size() >= kWaveFormatSize + kExtensibleExtraSize &&
        std::memcmp(p + kSubFormatOffset, kPcmSubFormat, sizeof kPcmSubFormat) == 0) {
        // 12 valid bits in a 16-bit container pass; 0, or 24 in 16, leave the extensible tag,
        // which FormatPlayable then refuses. Only the decoded tag changes, not the record.
        const uint16_t validBits = Read16(p + kValidBitsOffset);
        if (validBits >= 1 && validBits <= format->bitsPerSample) format->formatTag = kPcmTag;
    }
    return true;
}

// Doesn't look at blockAlign, so code that divides by it tests it for zero separately.
bool FormatPlayable(const platform::WaveFormat& format) {
    return format.formatTag == kPcmTag && (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
           format.samplesPerSec >= 100 && format.samplesPerSec <= 100000;
}

}  // namespace voSound
