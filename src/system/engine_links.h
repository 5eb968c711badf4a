// What the shell's loop and window procedure need from the engine parts built
// on top of it: the presentation's fade and viewer, the wipe, MIDI's end
// notice, and their releases at shutdown.
#pragma once

namespace voSystem::links {

bool FadeRunning();   // a screen fade is being drawn
int FadeDirection();  // 1 out, −1 in, 0 none
bool ViewerOn();      // the screen viewer is shown
void PresentFadeStep();
void EndWipe();    // a running wipe gives the clip window back
void MidiEnded();  // the sequencer reported the end of a piece
void ReleaseFonts();
void ReleaseSound();
void ReleaseDisplay();

}  // namespace voSystem::links
