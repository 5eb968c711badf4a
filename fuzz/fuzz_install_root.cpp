// The install-root file through voSystem::ReadInstallRoot, then the paths
// built on the root it gives: the program's folder under it and a number
// file there.
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz.h"
#include "system/services.h"

namespace {

constexpr char kRootFile[] = "root.txt";

void SetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    // The configuration folder is the scratch folder.
    const std::string file = fuzz::ScratchPath(kRootFile);
    setenv("XDG_CONFIG_HOME", file.substr(0, file.size() - std::strlen(kRootFile) - 1).c_str(), 1);
}

}  // namespace

namespace fuzz {

std::vector<Seed> Seeds() {
    const auto text = [](const char* name, const char* value) {
        Seed seed{name, {}, {}};
        for (const char* p = value; *p != '\0'; ++p) seed.bytes.push_back(static_cast<uint8_t>(*p));
        return seed;
    };
    return {text("plain", "/opt/games\n"), text("trailing_separator", "/opt/games/\r\n"),
            // ゲーム (CP932; its last trail byte is 0x80) with a final backslash
            text("cp932", "/opt/\x83\x51\x81\x5b\x83\x80\\")};
}

std::vector<Bytes> Regressions() {
    return {};
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUp();
    fuzz::WriteScratch(kRootFile, data, size);
    voSystem::ReadInstallRoot(kRootFile);
    if (std::memchr(voSystem::installRoot, '\0', sizeof voSystem::installRoot) == nullptr) {
        fuzz::Fail("the install root is not terminated");
    }
    if (voSystem::installRoot[0] != '\0') {
        fuzz::Accepted();
        if (std::strlen(voSystem::ModuleFolder(1)) > 255)
            fuzz::Fail("the folder overruns its buffer");
        voSystem::ReadNumber("n.txt");
    }
    voSystem::installRoot[0] = '\0';
    return 0;
}
