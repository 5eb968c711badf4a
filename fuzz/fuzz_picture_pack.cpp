// Picture packs through voDraw::LoadPack and voDraw::SwapPack: the pack is
// walked entry by entry to the wanted name, its pixels decoded into a sprite;
// and through the pack tool's readers, ListPack and ExtractPicture.
#include <cstring>
#include <string>
#include <vector>

#include "draw/display.h"
#include "draw/pack.h"
#include "draw/sprites.h"
#include "fuzz/fuzz.h"
#include "platform/surface.h"

namespace {

// Entry: width, height (16 bits each), the zero-ended name, 5-5-5 pixels.
void Entry(fuzz::Seed* seed, const char* name, int width, int height) {
    fuzz::Bytes& b = seed->bytes;
    seed->fields.push_back({b.size(), 2});
    fuzz::Put16(&b, static_cast<uint32_t>(width));
    seed->fields.push_back({b.size(), 2});
    fuzz::Put16(&b, static_cast<uint32_t>(height));
    fuzz::PutText(&b, name);
    for (int i = 0; i < width * height; ++i)
        fuzz::Put16(&b, static_cast<uint32_t>(i * 1237 + 1) & 0x7FFF);
}

// Checks a loaded slot against its surface.
void CheckLoaded(int id) {
    const voDraw::SpriteObject& r = voDraw::objectTable[id];
    if (r.surface == nullptr || r.surface->width != r.width || r.surface->height != r.height ||
        r.packed != 1) {
        fuzz::Fail("a packed picture's record does not match its surface");
    }
}

}  // namespace

namespace fuzz {

std::vector<Seed> Seeds() {
    Seed three{"three_entries", {}, {}};
    Entry(&three, "A.BMP", 3, 2);
    Entry(&three, "SUB\\B.BMP", 1, 1);
    Entry(&three, "C.BMP", 4, 3);
    Seed one{"one_entry", {}, {}};
    Entry(&one, "C.BMP", 5, 5);
    return {three, one};
}

std::vector<Bytes> Regressions() {
    return {};
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartDisplay();
    const std::string name = fuzz::WriteScratch("p.pak", data, size);
    voDraw::SetPackFile(name.c_str());
    // The last entry is found by walking past every other one.
    const int id = voDraw::LoadPack("c.bmp", 1);
    if (id != 0) {
        CheckLoaded(id);
        fuzz::Accepted();
        if (voDraw::SwapPack("A.bmp", id, 1) == id) CheckLoaded(id);
        voDraw::ReleaseObject(id);
    }
    // The tool's listing holds every entry a load can find.
    std::vector<voDraw::PackPicture> pictures;
    voDraw::ListPack(name.c_str(), &pictures);
    const std::string out = name.substr(0, name.size() - std::strlen("p.pak")) + "out.bmp";
    const voDraw::PackStatus extracted = voDraw::ExtractPicture(name.c_str(), "c.bmp", out.c_str());
    if (id != 0) {
        bool listed = false;
        for (const voDraw::PackPicture& p : pictures) listed = listed || p.name == "C.BMP";
        if (!listed) fuzz::Fail("a picture LoadPack finds is missing from the listing");
        if (extracted != voDraw::PackStatus::kOk && extracted != voDraw::PackStatus::kNotWritten) {
            fuzz::Fail("a picture LoadPack finds cannot be extracted");
        }
    }
    fuzz::FreeFailedSprites();
    return 0;
}
