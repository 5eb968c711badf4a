// The drawing primitives: pixels and their colours read back, lines of every
// pen width, filled and outlined rectangles, polygons in their three fill
// styles, Bezier curves, the plain fills; the frame-rate overlay on top, and
// a key that saves the screen as a BMP file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "draw/draw.h"
#include "draw/primitives.h"
#include "draw/screenshot.h"
#include "platform/messages.h"
#include "skeleton/demo.h"
#include "system/input.h"

namespace {

constexpr int kPages = 2;
constexpr int kMostPen = 8;
constexpr int kStars = 400;
constexpr char kShotFile[] = "shapes.bmp";  // in the program's folder
constexpr float kPi = 3.14159265f;

int pen = 2;
std::string saved;

uint32_t Colour(int r, int g, int b) {
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b) << 16;
}

void Caption(int x, int y, const char* text) {
    demo::Text(x, y, text, 15, 0xE0E0E0);
}

void LinesAndRects(long frame) {
    // A field of pixels scattered by a fixed sequence, twinkling.
    uint32_t scatter = 12345;
    for (int i = 0; i < kStars; ++i) {
        scatter = scatter * 1103515245u + 12345u;
        const int x = static_cast<int>(scatter >> 8) % demo::kWidth;
        scatter = scatter * 1103515245u + 12345u;
        const int y = 40 + static_cast<int>(scatter >> 8) % 240;
        const int light = 120 + static_cast<int>((i * 31 + frame * 4) % 136);
        voDraw::PutPixel(x, y, Colour(light, light, 255));
    }
    Caption(20, 40, "PutPixel");
    // A fan of lines, one pen width apart.
    for (int i = 0; i < 12; ++i) {
        const float a = kPi * (i / 11.0f) + static_cast<float>(frame) * 0.01f;
        voDraw::DrawLine(200, 300, 200 + static_cast<int>(150 * std::cos(a)),
                         300 - static_cast<int>(150 * std::sin(a)),
                         Colour(255, 40 + 18 * i, 255 - 18 * i), 1 + i % pen);
    }
    Caption(120, 320, "DrawLine, pen 1 to +/−");
    // Rectangles: filled, outlined, both, over each other.
    voDraw::DrawRect(420, 120, 560, 240, Colour(60, 120, 220), Colour(255, 255, 255), pen);
    voDraw::DrawRect(500, 180, 660, 300, Colour(230, 90, 60), Colour(30, 30, 30), pen);
    voDraw::DrawRect(600, 80, 760, 200, Colour(80, 200, 100), Colour(255, 230, 0), 1);
    Caption(470, 310, "DrawRect");
    // The plain fills of the drawing engine.
    voDraw::FillWhite(420, 360, 520, 440);
    voDraw::FillBlack(440, 380, 500, 420);
    voDraw::FillPixel(540, 360, 640, 440, 0xFFE0);
    voDraw::FrameBlack(560, 380, 620, 420);
    voDraw::InvertRect(660, 360, 760, 440);
    Caption(420, 450, "FillWhite + FillBlack");
    Caption(540, 470, "FillPixel + FrameBlack");
    Caption(660, 450, "InvertRect");
    // The colour under the mouse, read back.
    int r, g, b;
    voDraw::GetPixelColor(voSystem::mouseX, voSystem::mouseY, &r, &g, &b);
    char read[96];
    std::snprintf(read, sizeof read, "GetPixelColor(%d, %d) = %d, %d, %d", voSystem::mouseX,
                  voSystem::mouseY, r, g, b);
    voDraw::DrawRect(20, 500, 60, 540, Colour(r, g, b), Colour(255, 255, 255), 1);
    Caption(70, 512, read);
}

void PolygonsAndCurves(long frame) {
    // A star, a hexagon and a triangle in the three fill styles.
    voDraw::Point star[10], hexagon[6];
    for (int i = 0; i < 10; ++i) {
        const float a = kPi / 2 + i * kPi / 5 + static_cast<float>(frame) * 0.02f;
        const int radius = i % 2 == 0 ? 110 : 45;
        star[i] = {150 + static_cast<int>(radius * std::cos(a)),
                   220 - static_cast<int>(radius * std::sin(a))};
    }
    for (int i = 0; i < 6; ++i) {
        const float a = i * kPi / 3;
        hexagon[i] = {400 + static_cast<int>(100 * std::cos(a)),
                      220 - static_cast<int>(100 * std::sin(a))};
    }
    const voDraw::Point triangle[3] = {{640, 110}, {760, 320}, {530, 320}};
    voDraw::DrawPolygon(star, 10, Colour(255, 220, 60), 0, pen, 0);
    voDraw::DrawPolygon(hexagon, 6, Colour(120, 220, 255), Colour(40, 60, 140), pen, 1);
    voDraw::DrawPolygon(triangle, 3, Colour(255, 120, 160), 0, pen, 2);
    Caption(60, 345, "outline (style 0)");
    Caption(320, 345, "hatched (style 1)");
    Caption(560, 345, "hatched, gaps clear (2)");
    // Two Bezier segments whose control points swing.
    const int swing = static_cast<int>(120 * std::sin(static_cast<float>(frame) * 0.05f));
    const voDraw::Point curve[7] = {{60, 470},  {200, 370 + swing}, {300, 570 - swing},
                                    {400, 470}, {500, 370 - swing}, {620, 570 + swing},
                                    {740, 470}};
    for (const voDraw::Point& p : curve) {
        voDraw::DrawRect(p.x - 3, p.y - 3, p.x + 4, p.y + 4, Colour(255, 255, 255), 0, 1);
    }
    voDraw::DrawBezier(curve, 7, Colour(255, 160, 40), pen);
    Caption(60, 540, "DrawBezier: two segments, 7 points");
}

void Frame() {
    const int page = demo::Page(kPages);
    pen = std::clamp(pen + demo::PlusMinus(), 1, kMostPen);
    voDraw::FillPixel(0, 0, demo::kWidth, demo::kHeight - demo::kHintBarHeight, 0x10A2);
    if (page == 0) LinesAndRects(demo::Frames());
    if (page == 1) PolygonsAndCurves(demo::Frames());
    char status[128];
    std::snprintf(status, sizeof status, "page %d/%d   pen width %d   %s", page + 1, kPages, pen,
                  saved.c_str());
    demo::Text(20, 552, status, 15, 0x80E0FF);
    // The overlay sits at the top-left corner, over everything.
    voDraw::DrawFrameRate();
    if (demo::Pushed('S')) {
        saved = voDraw::SaveScreenshot(kShotFile, demo::kWidth, demo::kHeight) == 1
                    ? std::string("saved ") + kShotFile
                    : std::string("could not save ") + kShotFile;
    }
}

}  // namespace

int main(int argc, char** argv) {
    return demo::Run(
        argc, argv,
        {"shapes", "←/→ page   +/− pen width   S save the screen (shapes.bmp)   Esc quit", [] {},
         Frame, nullptr});
}
