/*
 * Float samples become 16-bit ones in ToPcm16, and WritePcm16 builds the complete file image in
 * memory before handing it to WriteWholeFile. The argument checks all come before that, so a
 * refused call never reaches the file. Numbers are split into bytes by hand, low byte first, which
 * gives the same file whatever the machine's byte order.
 */
#include "wave_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "file_writer.h"

namespace wave {
namespace {

constexpr uint32_t kHeaderBytes = 44;  // RIFF, "fmt " and "data" headers
constexpr uint16_t kPcmTag = 1;
constexpr uint16_t kBitsPerSample = 16;
constexpr uint32_t kLowestRate = 100;
constexpr uint32_t kHighestRate = 100000;

void Put16(std::vector<uint8_t>* out, uint32_t value) {
    out->push_back(static_cast<uint8_t>(value & 0xFF));
    out->push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>* out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Copies exactly four characters without the terminator, so "fmt " needs its trailing space.
void PutTag(std::vector<uint8_t>* out, const char* tag) {
    out->insert(out->end(), tag, tag + 4);
}

}  // namespace

bool WritePcm16(const std::string& path, uint32_t rate, uint16_t channels,
                const std::vector<int16_t>& samples, std::string* error) {
    if (channels < 1 || channels > 2) {
        *error = "a WAVE file here has 1 or 2 channels";
        return false;
    }
    if (rate < kLowestRate || rate > kHighestRate) {
        *error = "the rate lies outside 100 to 100000 Hz";
        return false;
    }
    // A file without a sample is one no reader here takes.
    if (samples.empty()) {
        *error = "a WAVE file needs at least one frame";
        return false;
    }
    // Relies on the channel check above, since a count of 0 would divide by zero here.
    if (samples.size() % channels != 0) {
        *error = "the samples do not fill whole frames";
        return false;
    }
    // The RIFF size field counts everything after its first 8 bytes.
    const uint64_t dataBytes = uint64_t{samples.size()} * 2;
    // The count was widened to 64 bits before doubling, so this comparison cannot itself overflow.
    if (dataBytes > std::numeric_limits<uint32_t>::max() - kHeaderBytes) {
        *error = "too many samples for one WAVE file";
        return false;
    }
    const uint16_t blockAlign = static_cast<uint16_t>(channels * kBitsPerSample / 8);
    std::vector<uint8_t> bytes;
    bytes.reserve(kHeaderBytes + dataBytes);
    PutTag(&bytes, "RIFF");
    Put32(&bytes, static_cast<uint32_t>(kHeaderBytes - 8 + dataBytes));
    PutTag(&bytes, "WAVE");
    PutTag(&bytes, "fmt ");
    Put32(&bytes, 16);
    Put16(&bytes, kPcmTag);
    Put16(&bytes, channels);
    Put32(&bytes, rate);
    // Bytes per second; at most 100000 * 4, well within 32 bits.
    Put32(&bytes, rate * blockAlign);
    Put16(&bytes, blockAlign);
    Put16(&bytes, kBitsPerSample);
    PutTag(&bytes, "data");
    // Two bytes per sample make this even, so the chunk needs no padding byte.
    Put32(&bytes, static_cast<uint32_t>(dataBytes));
    for (int16_t sample : samples) Put16(&bytes, static_cast<uint16_t>(sample));

    return assets::WriteWholeFile(path, bytes, error);
}

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float value) {
        // NaN passes through clamp unchanged and has no meaningful integer value, so it becomes
        // silence.
        const float clipped = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
        // One factor for both signs keeps the wave symmetric: -1.0 gives -32767, and -32768 is not
        // used.
        return static_cast<int16_t>(std::lround(clipped * 32767.0f));
    });
    return pcm;
}

}  // namespace wave
