// One-number files through voSystem::ReadNumber.
#include "fuzz/fuzz.h"
#include "system/services.h"

namespace fuzz {

// None of these seeds lists fields, so the replay makes no length-field mutations from them. The
// copy stops before the string's closing zero, which never reaches the file.
std::vector<Seed> Seeds() {
    const auto text = [](const char* name, const char* value) {
        Seed seed{name, {}, {}};
        for (const char* p = value; *p != '\0'; ++p) seed.bytes.push_back(static_cast<uint8_t>(*p));
        return seed;
    };
    return {text("plain", "12345"), text("negative_line", "-7\r\n"),
            text("padded_tail", "  +42 points"),
            text("long_tail",
                 "31 and then a tail of text that runs well past what the reader looks at")};
}

std::vector<Bytes> Regressions() {
    return {};
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = fuzz::WriteScratch("n.txt", data, size);
    // Zero counts as not accepted, so each seed has to read as a nonzero number or RunSeries stops
    // at it.
    if (voSystem::ReadNumber(name.c_str()) != 0) fuzz::Accepted();
    return 0;
}
