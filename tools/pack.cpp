// Packs every BMP picture of a folder into a picture pack:
//   VO_DISPLAY_DEPTH=32 picoratta-pack FOLDER PACK
// Both names are relative to the program's folder, written as the engine
// writes them ("BMP\\boss01"). The pack is made anew. Packing needs a
// full-colour display; without a screen run it with SDL_VIDEODRIVER=dummy.
#include <cstdio>

#include "draw/draw.h"
#include "platform/window.h"
#include "system/shell.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: VO_DISPLAY_DEPTH=32 picoratta-pack FOLDER PACK\n");
        return 2;
    }
    voSystem::windowWidth = 800;
    voSystem::windowHeight = 600;
    if (!platform::CreateMainWindow("picoratta-pack", 800, 600)) return 1;
    if (voDraw::Screen(800, 600, 1) != 1) return 1;
    const int packed = voDraw::Convert(argv[2], argv[1], 1);
    voDraw::Release();
    platform::DestroyMainWindow();
    return packed ? 0 : 1;
}
