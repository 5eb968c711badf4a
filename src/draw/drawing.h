// Drawing onto the back buffer and onto objects: colour-keyed and plain copies
// clipped to the clip window, row and tile effects built from one-row copies,
// scaled copies, fills, the 50:50 colour mix and the screen grab.
#pragma once

#include <cstdint>

namespace voDraw {

void Draw(int x, int y, int id, int left, int top, int right, int bottom);
void DrawTo(int destination, int x, int y, int id, int left, int top, int right, int bottom);
void DrawOpaque(int x, int y, int id, int left, int top, int right, int bottom);
void DrawToOpaque(int destination, int x, int y, int id, int left, int top, int right, int bottom);
void WaveDraw(int x, int y, int amplitude, int period, float speed, int id, int left, int top,
              int right, int bottom, int alternate);
void WaveScrollDraw(int x, int y, int amplitude, int period, float waveSpeed, float scrollSpeed,
                    int id, int left, int top, int right, int bottom);
void WaveTileDraw(int topY, int bottomY, int amplitude, int period, float waveSpeed,
                  float scrollSpeed, int id, int left, int top, int right, int bottom);
void TileScroll(float xSpeed, float ySpeed, int id, int left, int top, int right, int bottom);
void BlockDraw(int x, int y, int blockHeight, int id, int left, int top, int right, int bottom);
void StretchDraw(int x, int y, int id, int left, int top, int right, int bottom, int width,
                 int height);
void StretchDrawOpaque(int x, int y, int id, int left, int top, int right, int bottom, int width,
                       int height);
void Clear();
void FillBlack(int left, int top, int right, int bottom);
void FrameBlack(int left, int top, int right, int bottom);
void ClearWhite();
void FillWhite(int left, int top, int right, int bottom);
void FillPixel(int left, int top, int right, int bottom, uint32_t value);
int BlendRect(int left, int top, int right, int bottom, uint32_t color);
void InvertRect(int left, int top, int right, int bottom);
void GrabScreen(int id, int left, int top, int right, int bottom);

}  // namespace voDraw
