// The sound object table and the device state, shared by the sound engine's
// modules (objects, packs and streams, controls and echo).
#pragma once

#include <cstdint>

#include "platform/audio.h"

namespace voSound {

// The loaders' failure messages.
constexpr char kTooManyMixes[] =  // ミックス数が多過ぎます
    "\x83\x7e\x83\x62\x83\x4e\x83\x58\x90\x94\x82\xaa\x91\xbd\x89\xdf\x82\xac\x82\xdc\x82\xb7";
constexpr char kTooManyObjects[] =  // オブジェクト数が多過ぎます
    "\x83\x49\x83\x75\x83\x57\x83\x46\x83\x4e\x83\x67\x90\x94\x82\xaa\x91\xbd\x89\xdf\x82\xac"
    "\x82\xdc\x82\xb7";
constexpr char kCannotCreateBuffer[] =  // サウンドバッファが生成できません
    "\x83\x54\x83\x45\x83\x93\x83\x68\x83\x6f\x83\x62\x83\x74\x83\x40\x82\xaa\x90\xb6\x90\xac"
    "\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";

constexpr int kSoundObjectCount = 70;
constexpr int kMaxMixCount = 10;
constexpr int kNameSize = 31;  // 30 bytes and the NUL
constexpr int kPackPathSize = 256;

struct StreamState {
    uint32_t dataStart;
    uint32_t loopStart;
    uint32_t filePos;
    uint32_t dataSize;  // non-zero marks a streamed object
    uint32_t consumed;
    uint32_t lastWriteStart;
    uint32_t writePos;
    uint32_t halfSize;
    uint32_t bufferSize;
    int32_t wrapMark;
    uint32_t lastPlay;
    uint8_t endCountdown;
    uint8_t silence;      // the sample byte of silence: 0x80 at 8 bits, else 0
    uint16_t blockAlign;  // refills are whole blocks
    char packPath[kPackPathSize];
};

struct SoundObject {
    int32_t inUse;
    char name[kNameSize];
    int32_t mixCount;
    int32_t nextMix;
    uint32_t baseFrequency;
    int32_t echoCount;
    int32_t fromPack;
    int32_t loopFlag;
    float echoTimer;
    float echoPan;
    int32_t echoDir;
    int32_t echoLooped;
    StreamState stream;
    platform::SoundBuffer* buffer[kMaxMixCount];
    int32_t volume[kMaxMixCount];
    uint32_t frequency[kMaxMixCount];
    int32_t pan[kMaxMixCount];
    uint32_t pausePosition[kMaxMixCount];
};

extern SoundObject soundTable[kSoundObjectCount];
extern int32_t soundEnabled;
extern int32_t reloadMode;
extern int reloadSlot;  // the slot a reload fills
extern platform::WaveFormat primaryFormat;
// The current sound pack: the program's folder and the pack's name.
extern char soundPackPath[kPackPathSize];

// The object for an id in range and in use; null otherwise.
SoundObject* UsedObject(int id);

// The slot a loader fills: the reloaded one, else the lowest free one. -1,
// the error shown, when the name is too long (a reload keeps its stored name)
// or all slots are taken.
int TakeSlot(const char* operation, const char* name, const char* tooLongMessage);

// False, the error shown, for a loader's mix argument beyond kMaxMixCount
// either way.
bool MixArgumentOk(const char* operation, int mix);

// Creates the object's mix buffers of a format and size, copies the samples
// to their start and sets or restores their volume, frequency and pan;
// false (nothing left behind) when a buffer cannot be created.
bool CreateMixBuffers(SoundObject* object, const platform::WaveFormat& format, uint32_t bytes,
                      const uint8_t* samples, uint32_t sampleBytes, int mix, bool globalFocus);

// Stores the name (at most 30 bytes).
void StoreName(SoundObject* object, const char* name);

// Upper-cases ASCII letters, leaving CP932 trail bytes alone.
void UpperCase(char* text);

}  // namespace voSound
