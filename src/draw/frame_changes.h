// Which parts of the back buffer changed since the last presentation: a copy
// of the presented picture compared in tiles, so the window is sent only the
// changed rectangles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/surface.h"
#include "platform/window.h"

namespace voDraw {

using ChangedArea = platform::PictureArea;

constexpr int kChangeTileWidth = platform::kWriteTileWidth;
constexpr int kChangeTileHeight = platform::kWriteTileHeight;

class FrameChanges {
public:
    // Compares a picture with the last one taken, takes the changed tiles and
    // lists them as rectangles: runs of changed tiles in a band of tile rows,
    // joined downwards when the band below has the same run. Returns false when
    // there was no earlier picture of this size and format; the whole picture
    // is taken then and areas is left empty. With mayChange (one byte a
    // tile, tileStride to a band of tiles) only the tiles marked there are
    // compared: the others are known to hold the picture taken.
    bool Compare(const uint8_t* pixels, int pitch, int width, int height, int bytesPerPixel,
                 const uint8_t* mayChange = nullptr, int tileStride = 0);
    // Takes the whole picture without comparing.
    void TakeWhole(const uint8_t* pixels, int pitch, int width, int height, int bytesPerPixel);
    // The next comparison starts again from nothing.
    void Forget();
    const std::vector<ChangedArea>& Areas() const { return areas; }
    // After a comparison found nearly every tile changed (a screen slide
    // changes everything for a second), the next few pictures are better
    // taken and sent whole, without comparing.
    bool WantsWhole() const { return wholeFramesLeft > 0; }
    // A picture sent whole while WantsWhole: only the last of them is taken,
    // since no comparison reads the copy before then.
    void PassWhole(const uint8_t* pixels, int pitch, int width, int height, int bytesPerPixel);

private:
    bool SameShape(int width, int height, int bytesPerPixel) const;
    void AddRun(int firstColumn, int endColumn, int band, size_t* above);

    std::vector<uint8_t> copy;  // the taken picture, rows packed
    int copyWidth = 0;
    int copyHeight = 0;
    int copyBytes = 0;
    std::vector<uint8_t> tileChanged;  // one band's worth, reused
    std::vector<int> pending;          // the band's columns still to compare
    std::vector<ChangedArea> areas;
    std::vector<int> openAbove;  // areas reaching the current band, left to right
    std::vector<int> openHere;   // areas reaching the next band, left to right
    int wholeFramesLeft = 0;
};

}  // namespace voDraw
