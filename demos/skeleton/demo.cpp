/*
 * Runs a demo inside the engine's shell. Run keeps a pointer to the caller's Demo and gives the
 * shell Load, Frame and Release, which wrap the demo's own functions with the shared art, key
 * polling and hint bar. Frame refreshes the key latches once, before the demo draws, and Pushed,
 * Held, PlusMinus and Page read those latches, so their answers hold for one frame. Page and the
 * frame counters share file-level state, so a program has a single current page.
 */
#include "skeleton/demo.h"

#include <cstdio>

#include "draw/draw.h"
#include "platform/cp932.h"
#include "platform/joystick.h"
#include "platform/messages.h"
#include "system/entry.h"
#include "system/error_box.h"
#include "system/frame_clock.h"
#include "system/headless_run.h"
#include "system/input.h"
#include "system/shell.h"
#include "text/fonts.h"
#include "text/text_renderer.h"

namespace demo {

Art art;

namespace {

constexpr int kVideoMemory = 1;
constexpr int kSystemMemory = 2;
constexpr int kKeys = 256;
constexpr int kGrassSide = 64;
constexpr unsigned kShadow = 0x000000;
constexpr int kBoldWeight = 1;
constexpr int kGothic = 1;

const Demo* running = nullptr;
// Indexed by virtual key. A value of 1 counts as pushed this frame; 1 or 3 counts as held. Entry 0
// is not polled.
int32_t latches[kKeys];
int page = 0;
long pageStart = 0;
long frames = 0;

// The dragon's first head, cut out of its sheet onto black.
int CutDragonHead() {
    voDraw::SetKeyFromPixel();
    const int sheet = voDraw::LoadObject("BMP\\boss01\\dragon_head.bmp", kSystemMemory);
    const int head = voDraw::CreateObject(kCell, kCellHeight, kSystemMemory);
    // Cleared before the draw, so that pixels the keyed copy skips stay black, which then becomes
    // the head's own key.
    voDraw::ClearObject(head);
    voDraw::DrawTo(head, 0, 0, sheet, 0, 0, kCell, kCellHeight);
    voDraw::ReleaseObject(sheet);
    voDraw::SetObjectKey(head, 0);
    return head;
}

void Load() {
    voDraw::Screen(kWidth, kHeight, kVideoMemory);
    voSystem::SetFrameRate(60);
    art.chips = voDraw::LoadObject("BMP\\m_cp.bmp", kSystemMemory);
    art.grass = voDraw::LoadObject("demo\\grass.bmp", kSystemMemory);
    art.dragon = CutDragonHead();
    art.princess = voDraw::LoadObject("BMP\\princess.bmp", kSystemMemory);
    // The princess sheet has to load before this line, while the key still comes from a pixel as
    // CutDragonHead left it. The demo's own load then starts with key 0.
    voDraw::SetKeyColor(0);
    running->load();
    voSystem::Scene = 1;
    voSystem::previousScene = 0;
}

// Drawn over the whole screen whatever the clip window is.
void HintBar() {
    // A demo may leave a narrowed clip window between frames, so it is put back afterwards. The
    // bar spans y 576 to 600.
    const voDraw::Rect clip = voDraw::clipWindow;
    voDraw::SetClipWindow(0, 0, kWidth, kHeight);
    voDraw::FillBlack(0, kHeight - kHintBarHeight, kWidth, kHeight);
    voDraw::FillPixel(0, kHeight - kHintBarHeight, kWidth, kHeight - kHintBarHeight + 1, 0x7BEF);
    Text(8, kHeight - kHintBarHeight + 4, running->hint, 14, 0xE0E0E0);
    voDraw::clipWindow = clip;
}

void Frame() {
    voSystem::frameTime = kFrameSeconds;
    for (int key = 1; key < kKeys; ++key) PollKey(key, &latches[key]);
    running->frame();
    HintBar();
    voDraw::Present();
    // Counted after the demo has drawn, so its first frame sees Frames() and PageFrames() at 0.
    ++frames;
}

void Release() {
    if (running->release) running->release();
}

}  // namespace

// Any argument selects the headless run. Returns 2 for options that do not parse, 1 for a failed
// start, an unsaved screenshot or a set errorFlag, otherwise 0.
int Run(int argc, char** argv, const Demo& demo) {
    running = &demo;
    const voSystem::Game game = {Load, Frame, Release};
    const std::string program = std::string("picoratta-demo-") + demo.name;
    if (argc > 1) {
        voSystem::HeadlessRun run;
        const auto none = [](const std::string&, const char*) {
            return voSystem::OwnOption::kUnknown;
        };
        if (!voSystem::ParseRunOptions(argc, argv, program.c_str(), &run, none)) return 2;
        // The runner's options stop here: the shell is given the program name alone.
        char* gameArgs[] = {argv[0], nullptr};
        if (!voSystem::StartUp(1, gameArgs, false, game, run.seeded ? &run.seed : nullptr)) {
            std::fprintf(stderr, "%s: the demo did not start\n", program.c_str());
            return 1;
        }
        bool shotsSaved = true;
        voSystem::RunFrames(program.c_str(), run, &shotsSaved);
        voSystem::Shutdown();
        return shotsSaved && voSystem::errorFlag == 0 ? 0 : 1;
    }
    // Demos run beside the game and beside each other: no single-instance lock.
    if (!voSystem::StartUp(argc, argv, false, game)) return 1;
    while (voSystem::RunMessagesThenFramePass()) {
    }
    platform::ClosePads();
    return 0;
}

bool Pushed(int virtualKey) {
    return virtualKey > 0 && virtualKey < kKeys && latches[virtualKey] == 1;
}

bool Held(int virtualKey) {
    return virtualKey > 0 && virtualKey < kKeys &&
           (latches[virtualKey] == 1 || latches[virtualKey] == 3);
}

int PlusMinus() {
    if (Pushed(VK_ADD) || Pushed(VK_OEM_PLUS)) return 1;
    if (Pushed(VK_SUBTRACT) || Pushed(VK_OEM_MINUS)) return -1;
    return 0;
}

// The count must be above 0. With 5 pages, Right on page 4 gives 0 and Left on page 0 gives (0 +
// 4) % 5 = 4. A second call in the same frame would move again, as the latches have not changed.
int Page(int count) {
    const int before = page;
    if (Pushed(VK_RIGHT)) page = (page + 1) % count;
    if (Pushed(VK_LEFT)) page = (page + count - 1) % count;
    if (page >= count) page = 0;
    if (page != before) pageStart = frames;
    return page;
}

long PageFrames() {
    return frames - pageStart;
}

long Frames() {
    return frames;
}

// Text that fails to convert becomes a single "?" as a whole.
std::string Cp932(const std::string& utf8) {
    std::string text;
    return platform::Utf8ToCp932(utf8, &text) ? text : "?";
}

void Text(int x, int y, const std::string& utf8, int height, unsigned color) {
    const std::string text = Cp932(utf8);
    SetFont(kGothic, height, 0, kBoldWeight, 0, 0);
    SetTextColors(kShadow, 0, 1);
    PrintText(x + 1, y + 1, text.c_str());
    SetTextColors(color, 0, 1);
    PrintText(x, y, text.c_str());
    EndFont();
}

void Title(const std::string& utf8, const std::string& detail) {
    const voDraw::Rect clip = voDraw::clipWindow;
    voDraw::SetClipWindow(0, 0, kWidth, kHeight);
    voDraw::BlendRect(0, 0, kWidth, detail.empty() ? 34 : 56, 0);
    Text(12, 6, utf8, 22, 0xFFFFFF);
    if (!detail.empty()) Text(12, 34, detail, 15, 0x80E0FF);
    voDraw::clipWindow = clip;
}

// Tiles overhang the right and bottom edges: the 13th column starts at x 768, the 10th row at y
// 576. The clip window is left as the caller set it.
void Backdrop() {
    for (int y = 0; y < kHeight; y += kGrassSide) {
        for (int x = 0; x < kWidth; x += kGrassSide) {
            voDraw::DrawOpaque(x, y, art.grass, 0, 0, kGrassSide, kGrassSide);
        }
    }
    // Dimmed, so that light and colour effects stand out.
    voDraw::BlendRect(0, 0, kWidth, kHeight, 0);
}

}  // namespace demo
