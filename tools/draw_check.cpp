// Shows one BMP picture drawn with voDraw::Draw over a white back buffer in
// the real window, for the window tests' screenshot:
//   picoratta-draw-check PICTURE X Y
// PICTURE is a path relative to the program's folder; the picture's black is
// its colour key. Prints "shown" once the first frame is presented, then keeps
// presenting for ten seconds.
#include <cstdio>
#include <cstdlib>

#include "draw/draw.h"
#include "platform/events.h"
#include "platform/window.h"
#include "system/frame_clock.h"
#include "system/shell.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: picoratta-draw-check PICTURE X Y\n");
        return 2;
    }
    voSystem::windowWidth = 800;
    voSystem::windowHeight = 600;
    if (!platform::CreateMainWindow(voSystem::title, 800, 600)) return 1;
    if (voDraw::Screen(800, 600, 1) != 1) return 1;
    voDraw::SetKeyColor(0);
    const int id = voDraw::LoadObject(argv[1], 2);
    if (id == 0) return 1;
    voDraw::ClearWhite();
    voDraw::Draw(std::atoi(argv[2]), std::atoi(argv[3]), id, 0, 0, voDraw::objectTable[id].width,
                 voDraw::objectTable[id].height);
    voDraw::Present();
    std::printf("shown\n");
    std::fflush(stdout);
    for (int frame = 0; frame < 200; ++frame) {
        platform::Message message;
        while (platform::TakeMessage(&message)) {
        }
        voDraw::Present();
        voSystem::Wait(50);
    }
    voDraw::Release();
    return 0;
}
