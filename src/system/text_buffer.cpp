/*
 * Fills fixed buffers in two steps, a write limited by bytes and then TrimToCharacter, which sets
 * the terminator after the last whole CP932 character.
 */
#include "system/text_buffer.h"

#include <cstdio>
#include <cstring>

#include "platform/cp932.h"

namespace voSystem {
namespace {

// Drops a lead byte left at the end without its trail byte.
size_t TrimToCharacter(char* text, size_t length) {
    size_t i = 0;
    while (i < length) {
        bool lead = platform::IsLeadByte(static_cast<unsigned char>(text[i]));
        // For the bytes 0x41 0x93 the loop stops at 1, and the terminator replaces the lone lead
        // byte. The text needs room for length + 1 bytes.
        if (lead && i + 1 >= length) break;
        i += lead ? 2 : 1;
    }
    text[i] = '\0';
    return i;
}

}  // namespace

size_t FormatText(char* buffer, size_t size, const char* format, va_list arguments) {
    if (size == 0) return 0;
    int written = std::vsnprintf(buffer, size, format ? format : "", arguments);
    if (written < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf returns the length the whole text would need: 25 wanted in a buffer of 10 means 9
    // were stored.
    size_t length = static_cast<size_t>(written) < size ? static_cast<size_t>(written) : size - 1;
    return TrimToCharacter(buffer, length);
}

size_t CopyText(char* buffer, size_t size, const char* text) {
    if (size == 0) return 0;
    size_t length = text ? std::strlen(text) : 0;
    if (length > size - 1) length = size - 1;
    // TrimToCharacter writes the terminator.
    if (length) std::memcpy(buffer, text, length);  // NOLINT(bugprone-not-null-terminated-result)
    return TrimToCharacter(buffer, length);
}

}  // namespace voSystem
