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

// Sample bytes of a rising pattern.
inline Bytes Samples(size_t count) {
    Bytes out(count);
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(0x80 + i % 50);
    return out;
}

}  // namespace fuzz
