// The debug print and the glyph renderer: what one line of debug text and
// one message window cost per call, glyph images cached after the first.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "draw/draw.h"
#include "platform/window.h"
#include "text/fonts.h"
#include "text/text_renderer.h"

namespace {

void EnsureTextDisplay() {
    static bool up = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (!platform::HasMainWindow()) platform::CreateMainWindow("bench", 800, 600);
        return voDraw::Screen(800, 600, 1) == 1;
    }();
    (void)up;
}

void BM_DebugPrintLine(benchmark::State& state) {
    EnsureTextDisplay();
    int frame = 0;
    for (auto _ : state) DebugPrint(10, 20, "pi_x=%d pi_y=%d %06d", 1, 2, frame++ % 1000);
}
BENCHMARK(BM_DebugPrintLine);

void BM_DebugPrintJapanese(benchmark::State& state) {
    EnsureTextDisplay();
    for (auto _ : state)
        DebugPrint(10, 40,
                   "\x83\x68\x83\x89\x83\x53\x83\x93\x82\xcc"
                   "HP=%d",
                   12);  // ドラゴンの
}
BENCHMARK(BM_DebugPrintJapanese);

// A 200-glyph message of kana and kanji in a 600 x 300 box, with shadow:
// drawn at once (layout, glyphs and the copy onto the back buffer), and
// prepared for the reveal (no copy).
template <bool kAtOnce>
void BM_TextLayer200(benchmark::State& state) {
    EnsureTextDisplay();
    const std::string sentence =
        "\x82\xb1\x82\xcc\x90\xe6\x82\xc9\x83\x68\x83\x89\x83\x53\x83\x93\x82\xaa\x91\xd2"
        "\x82\xc1\x82\xc4\x82\xa2\x82\xe9\x81\x42";  // この先にドラゴンが待っている。 (15)
    std::string text;
    while (text.size() < 400) text += sentence;
    text.resize(400);
    for (auto _ : state) {
        SetFont(1, 16, 0, 0, 0, 0);
        SetTextColors(0xFFFFFF, 0x400000, 1);
        if (kAtOnce)
            DrawTextLayer(100, 100, 700, 400, text.c_str(), 0x0102);
        else
            PrepareText(100, 100, 700, 400, text.c_str(), 0x0102);
        EndFont();
    }
    state.counters["glyphs"] = glyphCount - 1;
}
BENCHMARK(BM_TextLayer200<true>)->Name("BM_DrawTextLayer200");
BENCHMARK(BM_TextLayer200<false>)->Name("BM_PrepareText200");

}  // namespace
