// The stage's sound: effects from the sound pack, panned to where they
// happen across the window, and the music for the field, the dragon and a
// lost game. The actors call it at their moments and never read it back, so
// the stage plays the same with sound on, off or without a device.
#pragma once

enum class StageSound {
    swing,         // the hammer swung
    launch,        // a companion struck and sent flying
    hit,           // a flying companion hits an enemy or the dragon
    knockedDown,   // a defeated enemy vanishes
    drop,          // an item dropped
    healSmall,     // item 0 picked up
    healBig,       // item 1 picked up
    pickUp,        // any other item picked up
    hurt,          // a hit on the hero or a companion
    fall,          // the hero falls
    arrow,         // an arrow loosed
    arrowStrikes,  // an arrow strikes a wall or a body
    rise,          // an enemy rises from its mound
    call,          // the hero calls the party (V)
    rejoin,        // a waiting companion rejoins
    slide,         // the screen slides to the next
    roar,          // the dragon's roar, with its balloon
    wing,          // a beat of the dragon's wings
    fireball,      // a fireball
    breath,        // the fire breath
    dragonHurt,    // the dragon wounded
    rage,          // the dragon enraged
    count,
};

// Effects and music both start on; the launcher's --mute and the settings
// switch them. Takes effect at once, and may be called before the stage loads.
void SetStageAudio(bool sound, bool music);

// After the display set-up: loads the effects and starts the field theme.
void LoadStageSounds();
// Before the display and the pictures: the music's synthesizer gets ready
// meanwhile (nothing when the music is off).
void PrepareStageMusic();
// A new stage: the field theme is wanted again and every effect may sound;
// the loaded effects and the switch stay.
void ResetStageSound();
// Once a frame, before the actors: counts the frame and starts the piece the
// stage has asked for.
void UpdateStageSound();

// windowX: where across the window it happens (0 to 800), for the pan.
// Each effect starts at most once a frame (the launch once a swing);
// repeats overlap on its buffers.
void PlayStageSound(StageSound sound, float windowX);

// From the frame in which the dragon's fight starts, its theme loops.
void StartBossMusic();
// With "GAME_OVER" the short piece plays once.
void StartGameOverMusic();
