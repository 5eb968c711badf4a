// CP932 (Shift-JIS) text as the engine keeps it, and the UTF-8 that fonts and
// the desktop speak. Conversions stop at the first byte sequence that does not
// convert and keep what came before it.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Appends the UTF-8 form of the first `length` bytes of `text` to `out`.
// Returns the number of source bytes converted.
std::size_t Cp932ToUtf8(const char* text, std::size_t length, std::string* out);

// Appends the CP932 form of the UTF-8 `text` to `out`; returns false when some
// of it does not convert (what did convert is kept).
bool Utf8ToCp932(const char* text, std::size_t length, std::string* out);

}  // namespace platform
