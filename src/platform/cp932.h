// CP932 (Shift-JIS as Windows has it) texts where they leave the engine.
#pragma once

#include <string>

namespace platform {

// A CP932 lead byte: 0x81-0x9F or 0xE0-0xFC. The byte after it is a trail
// byte, which may be any of 0x40-0xFC, `\` and ASCII letters included.
constexpr bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// False when the text does not convert; out is then empty.
bool Cp932ToUtf8(const std::string& cp932, std::string* utf8);
bool Utf8ToCp932(const std::string& utf8, std::string* cp932);

}  // namespace platform
