#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

bool Convert(const char* to, const char* from, const std::string& in, std::string* out) {
    out->clear();
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    // CP932 to UTF-8 grows at most 3/2 per byte pair plus ASCII 1:1; UTF-8 to
    // CP932 never grows. Twice the input plus a little always suffices.
    std::string buffer(in.size() * 2 + 4, '\0');
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    bool ok = result != static_cast<size_t>(-1) &&
              iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!ok) return false;
    buffer.resize(buffer.size() - outLeft);
    *out = std::move(buffer);
    return true;
}

}  // namespace

bool Cp932ToUtf8(const std::string& cp932, std::string* utf8) {
    return Convert("UTF-8", "CP932", cp932, utf8);
}

bool Utf8ToCp932(const std::string& utf8, std::string* cp932) {
    return Convert("CP932", "UTF-8", utf8, cp932);
}

}  // namespace platform
