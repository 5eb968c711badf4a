/*
 * Converts text between CP932 and UTF-8 through iconv. Each public function fetches the cached
 * descriptor for its direction and hands it to one shared loop, which appends to the caller's
 * string. The descriptors are shared globals, so calls in the same direction must not overlap.
 */
#include "platform/text_codec.h"

#include <iconv.h>

#include <cerrno>

namespace platform {

namespace {

// One descriptor per direction, opened on first use and kept.
iconv_t OpenConverter(iconv_t* slot, const char* to, const char* from) {
    // A failed iconv_open leaves the slot at -1, so the next call tries again.
    if (*slot == reinterpret_cast<iconv_t>(-1)) *slot = iconv_open(to, from);
    return *slot;
}

iconv_t toUtf8 = reinterpret_cast<iconv_t>(-1);
iconv_t toCp932 = reinterpret_cast<iconv_t>(-1);

// Converts until the input ends or a sequence fails; returns input bytes used.
std::size_t Convert(iconv_t cd, const char* text, std::size_t length, std::string* out,
                    bool* complete) {
    *complete = false;
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    // Returns the kept descriptor to its initial state, since an earlier call may have stopped
    // midway.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text);
    std::size_t inLeft = length;
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out->append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG only means the 256-byte buffer filled up, so the loop goes on with it emptied.
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) break;
    }
    *complete = inLeft == 0;
    return length - inLeft;
}

}  // namespace

std::size_t Cp932ToUtf8(const char* text, std::size_t length, std::string* out) {
    bool complete;
    return Convert(OpenConverter(&toUtf8, "UTF-8", "CP932"), text, length, out, &complete);
}

bool Utf8ToCp932(const char* text, std::size_t length, std::string* out) {
    bool complete;
    Convert(OpenConverter(&toCp932, "CP932", "UTF-8"), text, length, out, &complete);
    return complete;
}

}  // namespace platform
