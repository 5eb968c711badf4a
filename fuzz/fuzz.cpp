/*
 * Gives the fuzz targets their common ground: a scratch folder for input files, byte writers for
 * seeds, one-time engine set-ups and a count of accepted inputs. A target starts the display or
 * sound it needs, then passes its input through WriteScratch and hands the returned name to a
 * reader. Repeated set-up calls do nothing, and both set-ups share one message box capture. A
 * broken promise ends in Fail, which aborts the process.
 */
#include "fuzz/fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "draw/display.h"
#include "draw/sprites.h"
#include "platform/audio.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "sound/sound.h"
#include "system/services.h"

namespace fuzz {
namespace {

int accepted = 0;

// One folder per process, so parallel runs (ctest -j, libFuzzer -jobs) never
// share a file.
class Scratch {
public:
    Scratch() {
        char name[16];
        std::snprintf(name, sizeof name, "fz%06x",
                      static_cast<unsigned>(std::random_device{}() & 0xFFFFFF));
        name_ = name;
        folder_ = std::string(voSystem::ModuleFolder(0)) + name_;
        std::filesystem::create_directories(folder_);
    }
    ~Scratch() {
        // Taking an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::string& Name() const { return name_; }
    const std::string& Folder() const { return folder_; }

private:
    std::string name_;
    std::string folder_;
};

// The folder is made on first use and removed at normal exit. An abort skips static destructors,
// so after Fail the last input stays on disk.
Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

platform::BoxCapture boxes;

}  // namespace

void Accepted() {
    ++accepted;
}
int AcceptedCount() {
    return accepted;
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

std::string ScratchPath(const char* name) {
    return TheScratch().Folder() + "/" + name;
}

std::string WriteScratch(const char* name, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(ScratchPath(name).c_str(), "wb");
    if (file == nullptr) Fail("cannot write the scratch file");
    // An empty input skips the write, as its pointer may be null, and still leaves an empty file.
    if (size > 0 && std::fwrite(data, 1, size, file) != size) Fail("cannot write the scratch file");
    std::fclose(file);
    return TheScratch().Name() + "\\" + name;
}

void Put16(Bytes* out, uint32_t value) {
    out->push_back(static_cast<uint8_t>(value));
    out->push_back(static_cast<uint8_t>(value >> 8));
}

// Low half first: 0x12345678 is stored as 78 56 34 12.
void Put32(Bytes* out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutBig16(Bytes* out, uint32_t value) {
    out->push_back(static_cast<uint8_t>(value >> 8));
    out->push_back(static_cast<uint8_t>(value));
}

// High half first: 6 is stored as 00 00 00 06.
void PutBig32(Bytes* out, uint32_t value) {
    PutBig16(out, value >> 16);
    PutBig16(out, value & 0xFFFF);
}

void PutText(Bytes* out, const char* text) {
    for (const char* p = text; *p != '\0'; ++p) out->push_back(static_cast<uint8_t>(*p));
    out->push_back(0);
}

void StartDisplay() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::SetBoxCapture(&boxes);
    if (!platform::CreateMainWindow("fuzz", 800, 600) || voDraw::Screen(800, 600, 1) != 1) {
        Fail("no display on the dummy driver");
    }
}

void StartSound() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::SetBoxCapture(&boxes);
    // Set before Init, so the hold is already in place when the device starts.
    platform::HoldAudioThread(true);
    if (voSound::Init() != 1) Fail("no sound device on the dummy driver");
    voSound::ClearTable();
}

// A name without a surface marks a failed load. Unused slots have no name and loaded ones have a
// surface, so both are left alone.
void FreeFailedSprites() {
    for (int id = voDraw::kFirstFreeObject; id < voDraw::kObjectCount; ++id) {
        voDraw::SpriteObject& r = voDraw::objectTable[id];
        if (r.name[0] != '\0' && r.surface == nullptr) voDraw::ClearRecord(&r);
    }
}

}  // namespace fuzz
