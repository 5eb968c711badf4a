// The stage's sound: effects from the sound pack, panned to where they
// happen across the window, and the music for the field, the dragon and a
// lost game. The actors call it at their moments and never read it back, so
// the stage plays the same with sound on, off or without a device.
#pragma once

enum class StageSound {
    kSwing,         // the hammer swung
    kLaunch,        // a companion struck and sent flying
    kHit,           // a flying companion hits an enemy or the dragon
    kKnockedDown,   // a defeated enemy vanishes
    kDrop,          // an item dropped
    kHealSmall,     // item 0 picked up
    kHealBig,       // item 1 picked up
    kPickUp,        // any other item picked up
    kHurt,          // a hit on the hero or a companion
    kFall,          // the hero falls
    kArrow,         // an arrow loosed
    kArrowStrikes,  // an arrow strikes a wall or a body
    kRise,          // an enemy rises from its mound
    kCall,          // the hero calls the party (V)
    kRejoin,        // a waiting companion rejoins
    kSlide,         // the screen slides to the next
    kRoar,          // the dragon's kRoar, with its balloon
    kWing,          // a beat of the dragon's wings
    kFireball,      // a fireball
    kBreath,        // the fire breath
    kDragonHurt,    // the dragon wounded
    kRage,          // the dragon enraged
    kCount,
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
