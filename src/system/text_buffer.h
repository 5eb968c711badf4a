// Bounded CP932 texts of the shell: formatting into fixed buffers, cut only
// at character boundaries.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace voSystem {

// Like vsnprintf into size bytes; a text that does not fit is cut, and never
// between a lead byte and its trail byte. Returns the length written.
size_t FormatText(char* buffer, size_t size, const char* format, va_list arguments);
// Copies at most size − 1 bytes of text, cut the same way.
size_t CopyText(char* buffer, size_t size, const char* text);

}  // namespace voSystem
