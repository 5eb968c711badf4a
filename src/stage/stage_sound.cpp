#include "stage/stage_sound.h"

#include <algorithm>
#include <iterator>

#include "sound/midi.h"
#include "sound/sound.h"
#include "sound/sound_controls.h"
#include "sound/sound_pack.h"

namespace {

constexpr char kPackFile[] = "se.pak";
constexpr float kWindowCentre = 400;
constexpr float kPanDecibels = 8;  // at the window's edges: placed, yet heard on both sides

// File name in the pack, mix buffers (negative: without echo) and the fewest
// frames between two starts, in the order of StageSound. Sounds that come in
// quick succession get more buffers. A companion in the hammer's reach is
// struck again in every frame the striking picture shows (12 frames), so its
// launch sounds once for them all.
struct EffectFile {
    const char* name;
    int mix;
    int spacing;
};
constexpr EffectFile kEffects[] = {
    {"swing.wav", -3, 1}, {"launch.wav", -3, 13}, {"hit.wav", -4, 1},      {"down.wav", -4, 1},
    {"drop.wav", -3, 1},  {"heal1.wav", -2, 1},   {"heal2.wav", -2, 1},    {"pickup.wav", -2, 1},
    {"hurt.wav", -3, 1},  {"fall.wav", -1, 1},    {"arrow.wav", -4, 1},    {"arrowhit.wav", -4, 1},
    {"rise.wav", -4, 1},  {"call.wav", -2, 1},    {"rejoin.wav", -3, 1},   {"slide.wav", -1, 1},
    {"roar.wav", -1, 1},  {"wing.wav", -2, 1},    {"fireball.wav", -3, 1}, {"breath.wav", -2, 1},
    {"dhurt.wav", -2, 1}, {"rage.wav", -1, 1},
};
static_assert(std::size(kEffects) == static_cast<size_t>(StageSound::kCount));

enum class Piece { kNone, kField, kBoss, kGameOver };
struct PieceFile {
    const char* name;
    int repeat;
};
constexpr PieceFile kPieces[] = {
    {nullptr, 0},
    {"MIDI\\field.mid", 1},
    {"MIDI\\boss.mid", 1},
    {"MIDI\\gameover.mid", 0},
};

bool soundOn = true;
bool musicOn = true;
bool loaded = false;
int effectIds[static_cast<int>(StageSound::kCount)];
// Frames counted by UpdateStageSound, and the frame each effect last started.
constexpr long kLongAgo = -1000;  // before any frame: free to start
long frameNumber = 0;
long startedAt[static_cast<int>(StageSound::kCount)];
Piece wantedPiece = Piece::kNone;
Piece playingPiece = Piece::kNone;

void StopEffects() {
    for (int id : effectIds) voSound::Stop(id, -1);
}

// The wanted piece, once; a piece played once is not started again.
void ApplyMusic() {
    if (!loaded) return;
    if (!musicOn) {
        if (playingPiece != Piece::kNone) MidiStop();
        playingPiece = Piece::kNone;
        return;
    }
    if (wantedPiece == playingPiece) return;
    playingPiece = wantedPiece;
    const PieceFile& piece = kPieces[static_cast<int>(wantedPiece)];
    if (piece.name == nullptr) {
        MidiStop();
    } else {
        MidiPlay(piece.name, piece.repeat);
    }
}

}  // namespace

void SetStageAudio(bool sound, bool music) {
    soundOn = sound;
    musicOn = music;
    if (loaded && !soundOn) StopEffects();
    ApplyMusic();
}

void PrepareStageMusic() {
    if (musicOn) MidiPrepare();
}

void LoadStageSounds() {
    std::fill(std::begin(effectIds), std::end(effectIds), -1);
    voSound::SetPackFile(kPackFile);
    // Without a device every load gives -1 at once; a pack that fails its
    // first load is reported once, not for every effect.
    for (int i = 0; i < static_cast<int>(StageSound::kCount); ++i) {
        effectIds[i] = voSound::LoadPack(kEffects[i].name, kEffects[i].mix);
        if (effectIds[i] < 0) break;
    }
    loaded = true;
    ResetStageSound();
    playingPiece = Piece::kNone;
    ApplyMusic();
}

void ResetStageSound() {
    wantedPiece = Piece::kField;
    frameNumber = 0;
    std::fill(std::begin(startedAt), std::end(startedAt), kLongAgo);
}

void UpdateStageSound() {
    ++frameNumber;
    ApplyMusic();
}

void PlayStageSound(StageSound sound, float windowX) {
    const int index = static_cast<int>(sound);
    if (!soundOn || !loaded || index < 0 || index >= static_cast<int>(StageSound::kCount)) return;
    if (frameNumber - startedAt[index] < kEffects[index].spacing) return;
    startedAt[index] = frameNumber;
    const int id = effectIds[index];
    const float side = std::clamp((windowX - kWindowCentre) / kWindowCentre, -1.0f, 1.0f);
    // The pan is set on the buffer the next play takes, so a repeat that
    // overlaps an earlier one keeps each in its own place.
    voSound::SetPanLevel(id, static_cast<int>(side * kPanDecibels), -2);
    voSound::Play(id, -1);
}

void StartBossMusic() {
    if (wantedPiece != Piece::kGameOver) wantedPiece = Piece::kBoss;
}

void StartGameOverMusic() {
    wantedPiece = Piece::kGameOver;
}
