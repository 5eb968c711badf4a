// Packs a folder of WAVE files into a sound pack, as voSound::Convert does:
//   picoratta-soundpack [--append] PACK FOLDER
// Both are relative to the program's folder (FOLDER may be "." for the
// folder itself); the pack is replaced unless --append is given. Lists each
// entry written, and warns of files written as empty entries because they
// are no playable WAVE file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/folders.h"
#include "sound/sound_pack.h"
#include "sound/wave_file.h"
#include "system/services.h"

namespace {

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool IsWaveName(const std::string& name) {
    return name.size() >= 4 && Upper(name.substr(name.size() - 4)) == ".WAV";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool append = !arguments.empty() && arguments[0] == "--append";
    if (append) arguments.erase(arguments.begin());
    std::string pack, folder;
    if (arguments.size() != 2 || !platform::Utf8ToCp932(arguments[0], &pack) ||
        !platform::Utf8ToCp932(arguments[1], &folder)) {
        std::fprintf(stderr, "usage: picoratta-soundpack [--append] PACK FOLDER\n");
        return 2;
    }
    if (folder == ".") folder.clear();
    const std::string programFolder = voSystem::ModuleFolder(0);
    std::vector<std::string> names;
    if (!platform::ListFiles((programFolder + folder).c_str(), &names)) {
        std::fprintf(stderr, "picoratta-soundpack: cannot read the folder %s\n",
                     arguments[1].c_str());
        return 1;
    }
    // Listed in the pack's own order.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
    voSound::Convert(pack.c_str(), folder.c_str(), append ? 0 : 1);
    int packed = 0;
    for (const std::string& name : names) {
        if (!IsWaveName(name)) continue;
        const std::string path = programFolder + (folder.empty() ? name : folder + "\\" + name);
        voSound::WaveData wave;
        std::string shown;
        platform::Cp932ToUtf8(name, &shown);
        if (voSound::ReadWaveFile(path.c_str(), &wave) == voSound::WaveResult::ok) {
            std::printf("%s: %zu bytes\n", shown.c_str(), wave.samples.size());
            ++packed;
        } else {
            std::fprintf(stderr, "picoratta-soundpack: %s is no playable WAVE file: packed empty\n",
                         shown.c_str());
        }
    }
    std::printf("%d sounds packed into %s\n", packed, arguments[0].c_str());
    return 0;
}
