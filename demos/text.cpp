// The text engine: a message window revealed glyph by glyph by the plain
// and the smoothing renderer, with hanging punctuation at its right edge;
// boxed text in its three alignments; rotated, bold, italic and underlined
// text in both faces; the installed font list.
#include <algorithm>
#include <cstdio>
#include <string>

#include "draw/draw.h"
#include "draw/primitives.h"
#include "platform/messages.h"
#include "skeleton/demo.h"
#include "text/fonts.h"
#include "text/text_renderer.h"

namespace {

using demo::Cp932;

constexpr int kPages = 5;
constexpr int kMincho = 0, kGothic = 1;
constexpr int kBold = 1, kNormal = 0;
// The message window, and the right edge its lines break at.
constexpr int kLeft = 100, kTop = 150, kRight = 700, kBottom = 420;
constexpr int kTextLeft = kLeft + 28, kTextTop = kTop + 26, kTextRight = kRight - 44;
constexpr int kLineSpacing = 10;
constexpr unsigned kWhite = 0xFFFFFF, kShadow = 0x402010, kEdge = 0x3030E0;
constexpr int kFontRows = 22;

const char kMessage[] =
    "ピコラッタ姫は、ハンマーを手に城を出た。仲間のダメンズたちは、今日もどこかで"
    "迷子になっている……。「ドラゴンを倒すまで、帰らないからね！」　森の奥で、"
    "大きな影が、ゆっくりと、翼をひろげた。";
const std::string message = Cp932(kMessage);

float delay = 0.05f;  // seconds a glyph
bool prepared = false;
int fontTop = 0;

void Window() {
    demo::Backdrop();
    voDraw::BlendRect(kLeft, kTop, kRight, kBottom, 0x0010);
    voDraw::FrameBlack(kLeft, kTop, kRight, kBottom);
    // The right edge the lines break at: marks that hang stand past it.
    voDraw::DrawLine(kTextRight, kTop + 8, kTextRight, kBottom - 8, kEdge, 1);
}

void Message(bool smooth) {
    const int change = demo::PlusMinus();
    delay = std::clamp(delay - 0.01f * change, 0.0f, 0.2f);
    if (demo::PageFrames() == 0 || demo::Pushed(VK_SPACE) || change != 0) prepared = false;
    Window();
    if (!prepared) {
        // The smoothing renderer blends its edges with what lies below, so
        // the window is drawn first.
        const int flags = kTextShadow | kLineSpacing;
        if (smooth) {
            SetBufferFont(kMincho, 26);
            SetTextColors(kWhite, kShadow, 1);
            PrepareSmoothText(kTextLeft, kTextTop, kTextRight, kBottom, message.c_str(), flags);
            EndBufferFont();
        } else {
            SetFont(kMincho, 26, 0, kNormal, 0, 0);
            SetTextColors(kWhite, kShadow, 1);
            PrepareText(kTextLeft, kTextTop, kTextRight, kBottom, message.c_str(), flags);
            EndFont();
        }
        prepared = true;
    }
    const bool whole = RevealText(delay) == 1;
    char detail[128];
    // A mark hanging past the edge has no entry of its own: it shows with
    // the whole text.
    std::snprintf(detail, sizeof detail, "%.2f s a glyph; glyph %d of %d%s",
                  static_cast<double>(delay), std::min(revealIndex, glyphCount - 1), glyphCount - 1,
                  whole ? ": all shown, hanging marks too" : "");
    demo::Title(smooth ? "PrepareSmoothText + RevealText: drawn double, reduced 2:1"
                       : "PrepareText + RevealText: glyph by glyph",
                detail);
}

void Boxes() {
    demo::Backdrop();
    const std::string text =
        Cp932("PrintTextBox はこの箱の幅で行を折り返す。MeasureTextBox が高さを測る。");
    constexpr const char* kAlignments[] = {"左寄せ 0", "中央 1", "右寄せ 2"};
    for (int align = 0; align < 3; ++align) {
        const int left = 30 + 252 * align, top = 150, right = left + 236, bottom = 440;
        voDraw::BlendRect(left, top, right, bottom, 0);
        SetFont(kGothic, 20, 0, kNormal, 0, 0);
        SetTextColors(kWhite, 0, 1);
        const int height = MeasureTextBox(left + 8, top + 40, right - 8, bottom, text.c_str());
        PrintTextBox(left + 8, top + 40, right - 8, bottom, text.c_str(), align);
        EndFont();
        char measured[64];
        std::snprintf(measured, sizeof measured, "%s: %d px", kAlignments[align], height);
        demo::Text(left + 8, top + 8, measured, 18, 0x80E0FF);
    }
    demo::Title("PrintTextBox: three alignments");
}

void Styles() {
    demo::Backdrop();
    struct Style {
        const char* label;
        int face, weight, italic, underline;
    };
    constexpr Style kStyles[] = {
        {"標準明朝", kMincho, kNormal, 0, 0},
        {"標準明朝 太字", kMincho, kBold, 0, 0},
        {"標準ゴシック 斜体", kGothic, kNormal, 1, 0},
        {"標準ゴシック 下線", kGothic, kNormal, 0, 1},
        {"標準ゴシック 太字 斜体", kGothic, kBold, 1, 0},
    };
    int y = 80;
    for (const Style& s : kStyles) {
        const std::string text = Cp932(std::string(s.label) + "　Picoratta");
        SetFont(s.face, 30, 0, s.weight, s.italic, s.underline);
        SetTextColors(kWhite, 0, 1);
        PrintText(40, y, text.c_str());
        EndFont();
        y += 52;
    }
    // Two lines at fixed angles, and one turning about its start.
    const int turningAngle = static_cast<int>(demo::PageFrames() * 3 % 360);
    const struct {
        int angle, x, y;
    } kTurned[] = {{30, 60, 540}, {90, 730, 420}, {turningAngle, 560, 450}};
    for (const auto& t : kTurned) {
        const std::string text = Cp932(std::to_string(t.angle) + "°回る");
        SetFont(kGothic, 26, t.angle, kBold, 0, 0);
        SetTextColors(0x40E0FF, 0, 1);
        PrintText(t.x, t.y, text.c_str());
        EndFont();
    }
    demo::Title("SetFont: faces, weight, italic, underline, angle");
}

void Fonts() {
    if (demo::Pushed(VK_DOWN)) fontTop = std::min(fontTop + kFontRows, std::max(fontCount - 1, 0));
    if (demo::Pushed(VK_UP)) fontTop = std::max(fontTop - kFontRows, 0);
    voDraw::FillPixel(0, 0, demo::kWidth, demo::kHeight, 0x0841);
    for (int i = fontTop; i < std::min(fontCount, fontTop + kFontRows); ++i) {
        const FontListEntry& f = fontList[i];
        char line[96];
        std::snprintf(line, sizeof line, "%3d  charset %3d  kind %d  ", i, f.charSet, f.kind);
        demo::Text(30, 66 + 22 * (i - fontTop), line + std::string(f.faceName), 16,
                   f.kind == 1 ? 0x80FFFF : 0xE0E0E0);
    }
    char detail[64];
    std::snprintf(detail, sizeof detail, "%d faces; Up/Down scroll", fontCount);
    demo::Title("fontList: the installed faces", detail);
}

void Frame() {
    const int page = demo::Page(kPages);
    if (page == 0) Message(false);
    if (page == 1) Message(true);
    if (page == 2) Boxes();
    if (page == 3) Styles();
    if (page == 4) Fonts();
}

}  // namespace

int main(int argc, char** argv) {
    return demo::Run(
        argc, argv,
        {"text", "←/→ page   Space reveal again   +/− reveal speed   ↑/↓ font list   Esc quit",
         [] {}, Frame, nullptr});
}
