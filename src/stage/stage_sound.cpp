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

// File name in the pack and mix buffers (negative: without echo), in the
// order of StageSound. Sounds that come in quick succession get more buffers.
struct EffectFile {
    const char* name;
    int mix;
};
constexpr EffectFile kEffects[] = {
    {"swing.wav", -3}, {"launch.wav", -3}, {"hit.wav", -4},      {"down.wav", -4},
    {"drop.wav", -3},  {"heal1.wav", -2},  {"heal2.wav", -2},    {"pickup.wav", -2},
    {"hurt.wav", -3},  {"fall.wav", -1},   {"arrow.wav", -4},    {"arrowhit.wav", -4},
    {"rise.wav", -4},  {"call.wav", -2},   {"rejoin.wav", -3},   {"slide.wav", -1},
    {"roar.wav", -1},  {"wing.wav", -2},   {"fireball.wav", -3}, {"breath.wav", -2},
    {"dhurt.wav", -2}, {"rage.wav", -1},
};
static_assert(std::size(kEffects) == static_cast<size_t>(StageSound::count));

enum class Piece { none, field, boss, gameOver };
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
int effectIds[static_cast<int>(StageSound::count)];
bool playedThisFrame[static_cast<int>(StageSound::count)];
Piece wantedPiece = Piece::none;
Piece playingPiece = Piece::none;

void StopEffects() {
    for (int id : effectIds) voSound::Stop(id, -1);
}

// The wanted piece, once; a piece played once is not started again.
void ApplyMusic() {
    if (!loaded) return;
    if (!musicOn) {
        if (playingPiece != Piece::none) MidiStop();
        playingPiece = Piece::none;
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

void LoadStageSounds() {
    std::fill(std::begin(effectIds), std::end(effectIds), -1);
    voSound::SetPackFile(kPackFile);
    // Without a device every load gives -1 at once; a pack that fails its
    // first load is reported once, not for every effect.
    for (int i = 0; i < static_cast<int>(StageSound::count); ++i) {
        effectIds[i] = voSound::LoadPack(kEffects[i].name, kEffects[i].mix);
        if (effectIds[i] < 0) break;
    }
    loaded = true;
    wantedPiece = Piece::field;
    playingPiece = Piece::none;
    ApplyMusic();
}

void UpdateStageSound() {
    std::fill(std::begin(playedThisFrame), std::end(playedThisFrame), false);
    ApplyMusic();
}

void PlayStageSound(StageSound sound, float windowX) {
    const int index = static_cast<int>(sound);
    if (!soundOn || !loaded || index < 0 || index >= static_cast<int>(StageSound::count)) return;
    if (playedThisFrame[index]) return;
    playedThisFrame[index] = true;
    const int id = effectIds[index];
    const float side = std::clamp((windowX - kWindowCentre) / kWindowCentre, -1.0f, 1.0f);
    // The pan is set on the buffer the next play takes, so a repeat that
    // overlaps an earlier one keeps each in its own place.
    voSound::SetPanLevel(id, static_cast<int>(side * kPanDecibels), -2);
    voSound::Play(id, -1);
}

void StartBossMusic() {
    if (wantedPiece != Piece::gameOver) wantedPiece = Piece::boss;
}

void StartGameOverMusic() {
    wantedPiece = Piece::gameOver;
}
