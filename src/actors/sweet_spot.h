// Where the hammer's head lands in the striking frame, by the hero's facing
// (down, right, up, left, down-right, up-right, down-left, up-left), as x, y
// from the corner of her 96 x 96 cell: the hit test's sweet spot, and the
// place the art generator draws the head. Plain values only, so that the
// generator can share them.
#pragma once

constexpr int kSweetSpot[8][2] = {
    {12, 48},  // down: at her left as seen on screen
    {48, 84},  // right: below her
    {84, 48},  // up
    {48, 12},  // left
    {12, 84},  // down-right
    {84, 84},  // up-right
    {12, 12},  // down-left
    {84, 12},  // up-left
};
