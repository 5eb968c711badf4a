// WAVE pieces shared by the sound targets' seeds.
#pragma once

#include "fuzz/fuzz.h"

namespace fuzz {

// The 16 bytes of a PCM format record, plus the extra-size field and that
// many bytes when extra >= 0.
inline Bytes FormatRecord(int tag, int channels, uint32_t rate, int bits, int extra = -1) {
    Bytes out;
    const uint32_t align = static_cast<uint32_t>(channels * bits / 8);
    Put16(&out, static_cast<uint32_t>(tag));
    Put16(&out, static_cast<uint32_t>(channels));
    Put32(&out, rate);
    Put32(&out, rate * align);
    Put16(&out, align);
    Put16(&out, static_cast<uint32_t>(bits));
    if (extra >= 0) {
        Put16(&out, static_cast<uint32_t>(extra));
        out.insert(out.end(), static_cast<size_t>(extra), 0x55);
    }
    return out;
}

// A WAVE_FORMAT_EXTENSIBLE record of PCM samples: the 16 bytes, the extra
// size (22), valid bits, channel mask and the PCM sub-format.
inline Bytes ExtensibleRecord(int channels, uint32_t rate, int bits) {
    Bytes out = FormatRecord(0xFFFE, channels, rate, bits);
    Put16(&out, 22);
    Put16(&out, static_cast<uint32_t>(bits));
    Put32(&out, channels == 1 ? 0x4 : 0x3);
    out.insert(out.end(), {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA,
                           0x00, 0x38, 0x9B, 0x71});
    return out;
}

// Sample bytes of a rising pattern.
inline Bytes Samples(size_t count) {
    Bytes out(count);
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(0x80 + i % 50);
    return out;
}

}  // namespace fuzz
