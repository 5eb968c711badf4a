// Software effect blitters on 16-bit pixels: a sprite rectangle combined with
// the back buffer (translucency, light, crossfades, greys, mirroring, rotation,
// ripples, glows), row-wise variants of the plain copy, effects on a region of
// the back buffer itself, and the tunnel. Source pixels of value 0 are
// transparent. Each gives back 1 when done or fully clipped, 0 when it cannot
// work on the surfaces (a 32-bit display, a lost or missing surface, a source
// rectangle outside its object, a region outside the back buffer).
#pragma once

namespace voDraw {

// Per-pixel members: destination (x, y), then their own parameters, then the
// source rectangle.
int MirrorDraw(int x, int y, int mode, int id, int left, int top, int right, int bottom);
int HalfDraw(int x, int y, int id, int left, int top, int right, int bottom);
int AlphaDraw(int x, int y, float alpha, int id, int left, int top, int right, int bottom);
int AlphaDrawRGB(int x, int y, float alphaR, float alphaG, float alphaB, int id, int left, int top,
                 int right, int bottom);
int GradientAlphaDraw(int x, int y, float alphaR, float alphaG, float alphaB, int vertical,
                      int start, int step, int id, int left, int top, int right, int bottom);
int CrossfadeDraw(int x, int y, int level, int id, int left, int top, int right, int bottom);
int CrossfadeDrawRGB(int x, int y, int levelR, int levelG, int levelB, int id, int left, int top,
                     int right, int bottom);
int GradientCrossfadeDraw(int x, int y, int levelR, int levelG, int levelB, int vertical, int start,
                          int step, int id, int left, int top, int right, int bottom);
int AddDraw(int x, int y, int id, int left, int top, int right, int bottom);
int AddDrawLevel(int x, int y, float brightness, int id, int left, int top, int right, int bottom);
int SubtractDraw(int x, int y, int id, int left, int top, int right, int bottom);
int MaskDraw(int x, int y, int keepR, int keepG, int keepB, int id, int left, int top, int right,
             int bottom);
int DimDraw(int x, int y, float factor, int id, int left, int top, int right, int bottom);
int DimDrawRGB(int x, int y, float factorR, float factorG, float factorB, int id, int left, int top,
               int right, int bottom);
int LevelDraw(int x, int y, int level, int id, int left, int top, int right, int bottom);
int LevelDrawRGB(int x, int y, int levelR, int levelG, int levelB, int id, int left, int top,
                 int right, int bottom);
int GreyDraw(int x, int y, int id, int left, int top, int right, int bottom);
int SmoothDraw(int x, int y, int id, int left, int top, int right, int bottom);
int BlurDraw(int x, int y, int size, int id, int left, int top, int right, int bottom);
int RippleDraw(int x, int y, int amplitude, int frequency, int step, float scale, float shear,
               int id, int left, int top, int right, int bottom);
int SmearDraw(int x, int y, int mode, int index, int id, int left, int top, int right, int bottom);
int DisplaceDraw(int x, int y, float level, int id, int left, int top, int right, int bottom);
int GlowDraw(int x, int y, int shiftR, int shiftG, int shiftB, int directions, int drawFlag, int id,
             int left, int top, int right, int bottom);

// Rotation members: the picture turned about the centre of a destination
// rectangle of the back buffer. Angles in whole degrees.
int RotateDraw(int destLeft, int destTop, int destRight, int destBottom, int angle, int id,
               int left, int top, int right, int bottom);
int RotoZoomDraw(int destLeft, int destTop, int destRight, int destBottom, int angle, float scale,
                 int id, int left, int top, int right, int bottom);
int RotateTileDraw(int destLeft, int destTop, int destRight, int destBottom, int angle, int id,
                   int left, int top, int right, int bottom);
int RotoZoomTileDraw(int destLeft, int destTop, int destRight, int destBottom, int angle,
                     float scale, int id, int left, int top, int right, int bottom);
int RotoZoomColorDraw(int destLeft, int destTop, int destRight, int destBottom, int angle,
                      float scaleX, float scaleXStep, float scaleY, float scaleYStep, float factorR,
                      float factorG, float factorB, int id, int left, int top, int right,
                      int bottom);

// Row-wise members built on voDraw::Draw.
int ScanlineDraw(int x, int y, int step, int id, int left, int top, int right, int bottom);
int JitterDraw(int x, int y, int amount, int id, int left, int top, int right, int bottom);
int RollDraw(int x, int y, int direction, float speed, int id, int left, int top, int right,
             int bottom);

// Region members on a rectangle of the back buffer, which must lie inside it.
int FireDraw(int x, int y, int width, int height);
int FireDrawRGB(int decayR, int decayG, int decayB, int x, int y, int width, int height);
int SmokeDraw(int x, int y, int width, int height);
int SmokeDrawRGB(int decayR, int decayG, int decayB, int x, int y, int width, int height);
int MosaicCircle(int centreX, int centreY, int radius, int block);
int NoiseDraw(int shift, int x, int y, int width, int height);
int NoiseDrawRGB(int noiseR, int noiseG, int noiseB, int shift, int x, int y, int width,
                 int height);
int Zoom2(int x, int y, int width, int height, int sparse);
int Zoom4(int x, int y, int width, int height, int sparse);

// The tunnel: a table of texture coordinates, then the texture drawn through it.
void BuildTunnelTable(int textureWidth, int textureHeight, int tableWidth, int tableHeight,
                      int centreX, int centreY, int viewDivisor, int path, int measure, int depth);
int TunnelDraw(int x, int y, int uOffset, int vOffset, int id);

}  // namespace voDraw
