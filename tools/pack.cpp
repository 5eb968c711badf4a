// picoratta-pack: builds, lists and takes apart the engine's two pack
// formats through the engine's own converters and readers.
//
//   picoratta-pack pictures build PACK FOLDER | list PACK | extract PACK NAME OUT.bmp
//   picoratta-pack sounds   build PACK FOLDER | list PACK | extract PACK NAME OUT.wav
//
// Paths are relative to the working folder. A build replaces the pack with
// every BMP (or WAV) file of the folder, in the order of their upper-case
// names. Pictures are packed with 5-bit channels, so an extracted picture
// keeps the top five bits of each channel.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "platform/cp932.h"
#include "platform/folders.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "sound/sound_pack.h"
#include "sound/wave_file.h"
#include "system/services.h"
#include "system/shell.h"

namespace {

constexpr char kProgram[] = "picoratta-pack";
constexpr int kConvertWidth = 800;
constexpr int kConvertHeight = 600;
constexpr int kVideoMemory = 1;

constexpr char kUsage[] =
    "usage: picoratta-pack pictures build PACK FOLDER\n"
    "       picoratta-pack pictures list PACK\n"
    "       picoratta-pack pictures extract PACK NAME OUT.bmp\n"
    "       picoratta-pack sounds build PACK FOLDER\n"
    "       picoratta-pack sounds list PACK\n"
    "       picoratta-pack sounds extract PACK NAME OUT.wav\n"
    "Builds a picture pack from the BMP files of a folder, or a sound pack from its\n"
    "WAV files (the pack is made anew), lists a pack's entries, or writes one entry\n"
    "out as a file. Paths are relative to the working folder.\n";

// One line on stderr; the tool's failures all end with status 1.
int Fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    return 1;
}

std::string Shown(const std::string& cp932) {
    std::string utf8;
    return platform::Cp932ToUtf8(cp932, &utf8) ? utf8 : cp932;
}

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// How many files of the folder end in the extension (".BMP", any case);
// -1 when the folder cannot be read.
int CountFiles(const std::string& folder, const char* extension) {
    std::vector<std::string> names;
    if (!platform::ListFiles(folder.c_str(), &names)) return -1;
    int count = 0;
    const size_t length = std::strlen(extension);
    for (const std::string& name : names) {
        if (name.size() > length && Upper(name.substr(name.size() - length)) == extension) ++count;
    }
    return count;
}

// The command line's paths as engine paths, relative to the program's folder.
struct Paths {
    std::string pack;
    std::string name;  // extract: the entry's name and the file written
    std::string out;
};

int PictureStatus(voDraw::PackStatus status, const std::string& pack, const std::string& name) {
    switch (status) {
        case voDraw::PackStatus::kOk:
            return 0;
        case voDraw::PackStatus::kNoPack:
            return Fail("cannot open the pack " + pack);
        case voDraw::PackStatus::kDamaged:
            return Fail(pack + " is damaged: it ends inside an entry");
        case voDraw::PackStatus::kNoEntry:
            return Fail(pack + " holds no picture named " + name);
        case voDraw::PackStatus::kNotWritten:
            return Fail("cannot write " + name);
    }
    return 1;
}

int ListPictures(const Paths& paths, const std::string& packShown) {
    std::vector<voDraw::PackPicture> pictures;
    const int status =
        PictureStatus(voDraw::ListPack(paths.pack.c_str(), &pictures), packShown, "");
    if (status != 0) return status;
    for (const voDraw::PackPicture& p : pictures) {
        std::printf("%s %dx%d\n", Shown(p.name).c_str(), p.width, p.height);
    }
    return 0;
}

int BuildPictures(const Paths& paths, const std::string& packShown,
                  const std::string& folderShown) {
    // Packing reads each picture back from a full-colour surface; no screen is needed.
    platform::UseFullColourDesktop();
    platform::UseOffscreenWindow();
    voSystem::windowWidth = kConvertWidth;
    voSystem::windowHeight = kConvertHeight;
    if (!platform::CreateMainWindow(kProgram, kConvertWidth, kConvertHeight) ||
        voDraw::Screen(kConvertWidth, kConvertHeight, kVideoMemory) != 1) {
        return Fail("no display to convert the pictures on");
    }
    const bool packed = voDraw::Convert(paths.pack.c_str(), "", 1) == 1;
    voDraw::Release();
    platform::DestroyMainWindow();
    if (!packed) {
        return Fail("some pictures of " + folderShown + " could not be packed into " + packShown);
    }
    return ListPictures(paths, packShown);
}

int SoundStatus(voSound::PackStatus status, const std::string& pack, const std::string& name) {
    switch (status) {
        case voSound::PackStatus::kOk:
            return 0;
        case voSound::PackStatus::kNoPack:
            return Fail("cannot open the pack " + pack);
        case voSound::PackStatus::kDamaged:
            return Fail(pack + " is damaged: it ends inside an entry");
        case voSound::PackStatus::kNoEntry:
            return Fail(pack + " holds no sound named " + name);
        case voSound::PackStatus::kEmptyEntry:
            return Fail(pack + " holds " + name + " empty: its file was no playable WAVE");
        case voSound::PackStatus::kBadFormat:
            return Fail(pack + " holds " + name + " in a format no sound buffer plays");
    }
    return 1;
}

int ListSounds(const Paths& paths, const std::string& packShown, bool warnEmpty) {
    std::vector<voSound::PackSound> sounds;
    const int status = SoundStatus(voSound::ListPack(paths.pack.c_str(), &sounds), packShown, "");
    if (status != 0) return status;
    for (const voSound::PackSound& s : sounds) {
        platform::WaveFormat format;
        const std::string name = Shown(s.name);
        if (!voSound::DecodeFormat(s.format, &format)) {
            std::printf("%s empty\n", name.c_str());
            if (warnEmpty) {
                std::fprintf(stderr, "%s: %s is no playable WAVE file: packed empty\n", kProgram,
                             name.c_str());
            }
            continue;
        }
        std::printf("%s %u Hz %u-bit %s, %u bytes\n", name.c_str(), format.samplesPerSec,
                    format.bitsPerSample, format.channels == 1 ? "mono" : "stereo", s.dataSize);
    }
    return 0;
}

int BuildSounds(const Paths& paths, const std::string& packShown) {
    voSound::Convert(paths.pack.c_str(), "", 1);
    return ListSounds(paths, packShown, true);
}

int ExtractSound(const Paths& paths, const std::string& packShown, const std::string& nameShown,
                 const std::string& outShown) {
    voSound::WaveData wave;
    const int status =
        SoundStatus(voSound::ReadPackEntry(paths.pack.c_str(), paths.name.c_str(), &wave),
                    packShown, nameShown);
    if (status != 0) return status;
    const std::string out = voSystem::ModuleFolder(0) + paths.out;
    if (!voSound::WriteWaveFile(out.c_str(), wave)) return Fail("cannot write " + outShown);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const bool pictures = !args.empty() && args[0] == "pictures";
    const bool sounds = !args.empty() && args[0] == "sounds";
    const std::string command = args.size() >= 2 ? args[1] : "";
    const size_t wanted = command == "build"     ? 4
                          : command == "list"    ? 3
                          : command == "extract" ? 5
                                                 : 0;
    if (!(pictures || sounds) || wanted == 0 || args.size() != wanted) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    Paths paths;
    if (command == "build") {
        // The converters take every file name relative to the program's
        // folder and bound it at 30 bytes: the folder stands in for it.
        std::string folder;
        const char* extension = pictures ? ".BMP" : ".WAV";
        const int files = voSystem::ProgramRelativePath(args[3], &folder)
                              ? CountFiles(voSystem::ModuleFolder(0) + folder, extension)
                              : -1;
        if (files < 0) return Fail("cannot read the folder " + args[3]);
        if (files == 0) return Fail(args[3] + " holds no " + (extension + 1) + " file");
        voSystem::SetModuleFolder((voSystem::ModuleFolder(0) + folder + "/").c_str());
    }
    if (!voSystem::ProgramRelativePath(args[2], &paths.pack)) {
        return Fail("cannot use the path " + args[2]);
    }
    if (command == "build") {
        return pictures ? BuildPictures(paths, args[2], args[3]) : BuildSounds(paths, args[2]);
    }
    if (command == "list")
        return pictures ? ListPictures(paths, args[2]) : ListSounds(paths, args[2], false);
    if (!platform::Utf8ToCp932(args[3], &paths.name)) return Fail("cannot use the name " + args[3]);
    if (!voSystem::ProgramRelativePath(args[4], &paths.out)) {
        return Fail("cannot use the path " + args[4]);
    }
    if (pictures) {
        const voDraw::PackStatus status =
            voDraw::ExtractPicture(paths.pack.c_str(), paths.name.c_str(), paths.out.c_str());
        return PictureStatus(status, args[2],
                             status == voDraw::PackStatus::kNotWritten ? args[4] : args[3]);
    }
    return ExtractSound(paths, args[2], args[3], args[4]);
}
