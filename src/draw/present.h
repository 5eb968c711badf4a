// Presentation: the screen fade and the screen viewer drawn over the finished
// back buffer, then the copy into the window.
#pragma once

#include <cstdint>

namespace voDraw {

// fadeStep and viewerOn change only here, which tells input of each change
// (voSystem::fadeShown, viewerShown): while either is set, PollKey reads 0.
extern int32_t fadeStep;       // 0 none, 1 to 10 the step to draw
extern int32_t fadeDirection;  // 1 out, -1 in, 0 none
extern int32_t fadePatternObject;
extern int32_t viewerOn;  // while set, key-downs go to viewerKey
extern int32_t viewerPageObject;
extern int32_t viewerTileObject;
extern int32_t pageHeight;
extern float viewY;

void Present();
void FadeOut();
void FadeIn();
void SetFadePattern(const char* fileName);
void SetViewerPages(const char* pageFile, const char* tileFile, int height);
void ToggleViewer();

}  // namespace voDraw
