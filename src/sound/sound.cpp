/*
 * Loads WAVE files into a fixed table of sound objects and plays them through rotating mix
 * buffers. A loader takes a slot, builds the buffers with CreateMixBuffers and only then marks the
 * object in use; the play functions look it up by id and restart one buffer. The table holds names
 * and settings apart from the device's buffers, so SelectFormat and RestoreAll can drop the
 * buffers and run the loaders again with reloadMode set. Init must succeed before anything loads
 * or plays, as soundEnabled gates both.
 */
#include "sound/sound.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/audio.h"
#include "platform/cp932.h"
#include "sound/sound_internal.h"
#include "sound/sound_pack.h"
#include "sound/wave_file.h"
#include "system/error_box.h"
#include "system/services.h"

namespace voSound {

SoundObject soundTable[kSoundObjectCount];
// Set by Init alone: 1 when the device opened, 0 when it did not. Release leaves it as it is,
// which lets RestoreAll pass its own check afterwards.
int32_t soundEnabled;
int32_t reloadMode;
int reloadSlot;
platform::WaveFormat primaryFormat;

namespace {

constexpr char kResourceNotFound[] =  // WAVEリソースが見つかりません
    "WAVE\x83\x8a\x83\x5c\x81\x5b\x83\x58\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9"
    "\x82\xf1";
constexpr char kNameTooLong[] =  // ファイル名またはリソース名が長すぎます
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x96\xbc\x82\xdc\x82\xbd\x82\xcd\x83\x8a\x83\x5c\x81\x5b\x83"
    "\x58"
    "\x96\xbc\x82\xaa\x92\xb7\x82\xb7\x82\xac\x82\xdc\x82\xb7";
constexpr char kCannotChangeFormat[] =  // 再生フォーマットを変更できません
    "\x8d\xc4\x90\xb6\x83\x74\x83\x48\x81\x5b\x83\x7d\x83\x62\x83\x67\x82\xf0\x95\xcf\x8d\x58\x82"
    "\xc5"
    "\x82\xab\x82\xdc\x82\xb9\x82\xf1";

// Kept outside the table, so ClearTable does not touch it; Init makes it anew each time the device
// opens.
platform::SoundBuffer* beepBuffer;

// Stops and rewinds one buffer and plays it from the start; a streamed
// object's ring is refilled from the start and always loops.
void Restart(int id, SoundObject* object, int mix, bool looping) {
    platform::SoundBuffer* buffer = object->buffer[mix];
    platform::StopSoundBuffer(buffer);
    if (object->stream.dataSize != 0) {
        // When the refill gives 0, the buffer stays stopped.
        if (ResetStream(id) == 0) return;
        looping = true;
    }
    platform::SetSoundPosition(buffer, 0);
    platform::PlaySoundBuffer(buffer, looping);
}

// Puts every mix buffer back to base frequency, centre and full volume, because the repeats of an
// earlier echo left them quieter or panned. Setting echoCount to 1 arms the echo drivers, which
// count it up with each repeat.
void StartEcho(SoundObject* object, bool looped) {
    for (int j = 0; j < object->mixCount; ++j) {
        object->frequency[j] = object->baseFrequency;
        object->pan[j] = 0;
        object->volume[j] = 0;
        platform::SetSoundFrequency(object->buffer[j], object->frequency[j]);
        platform::SetSoundPan(object->buffer[j], 0);
        platform::SetSoundVolume(object->buffer[j], 0);
    }
    object->echoCount = 1;
    object->echoTimer = 0.0f;
    object->echoLooped = looped ? 1 : 0;
    object->echoPan = static_cast<float>(object->pan[object->nextMix]) / 100.0f;
    // The remainder 0 gives -1 and 1 gives 1, so a sweep starts to a random side.
    object->echoDir = std::rand() % 2 * 2 - 1;
}

void PlayWith(int id, int mix, bool looping) {
    if (!soundEnabled) return;
    SoundObject* object = UsedObject(id);
    if (object == nullptr || mix >= object->mixCount) return;
    if (mix >= 0) {
        Restart(id, object, mix, looping);
    } else {
        // An echoCount of -1 marks an object without echo, for which -2 is a plain rotating play.
        // The echo is set up before Restart, so the first sound already has the reset settings.
        if (mix == -2 && object->echoCount >= 0) StartEcho(object, looping);
        Restart(id, object, object->nextMix, looping);
        // With three buffers the turn runs 0, 1, 2, 0; a sound still playing is cut off only when
        // its buffer comes round again.
        object->nextMix = (object->nextMix + 1) % object->mixCount;
    }
    object->loopFlag = looping ? 1 : 0;
}

// Mix count from a loader's mix argument: its magnitude, 0 taken as 1.
int MixCountOf(int mix) {
    return mix == 0 ? 1 : std::abs(mix);
}

void ReleaseMixBuffers(SoundObject* object) {
    // Goes through all ten entries rather than mixCount, and nulls each one so that no later
    // release meets an old pointer.
    for (platform::SoundBuffer*& buffer : object->buffer) {
        platform::StopSoundBuffer(buffer);
        platform::ReleaseSoundBuffer(buffer);
        buffer = nullptr;
    }
}

void ReleaseAllBuffers() {
    for (SoundObject& object : soundTable) ReleaseMixBuffers(&object);
    platform::ReleaseSoundBuffer(beepBuffer);
    beepBuffer = nullptr;
}

// Every object in use back into its own slot, with its stored settings.
// Pack objects and streams read the pack they came from.
void ReloadAll() {
    char currentPack[kPackPathSize];
    // The loop below points soundPackPath at each object's own pack, so the caller's current pack
    // is saved here and put back at the end.
    std::memcpy(currentPack, soundPackPath, kPackPathSize);
    reloadMode = 1;
    for (int slot = 0; slot < kSoundObjectCount; ++slot) {
        SoundObject& object = soundTable[slot];
        if (!object.inUse) continue;
        reloadSlot = slot;
        // An object loaded without echo stays without it.
        const int mix = object.echoCount < 0 ? -object.mixCount : object.mixCount;
        if (object.stream.dataSize != 0 || object.fromPack) {
            std::memcpy(soundPackPath, object.stream.packPath, kPackPathSize);
        }
        if (object.stream.dataSize != 0) {
            // The loop point goes back as an offset from the start of the sample data, not as a
            // position in the file.
            LoadStream(object.name, object.stream.loopStart - object.stream.dataStart);
        } else if (object.fromPack) {
            LoadPack(object.name, mix);
        } else {
            LoadObject(object.name, mix);
        }
    }
    reloadMode = 0;
    std::memcpy(soundPackPath, currentPack, kPackPathSize);
}

}  // namespace

SoundObject* UsedObject(int id) {
    if (id < 0 || id >= kSoundObjectCount || !soundTable[id].inUse) return nullptr;
    return &soundTable[id];
}

int TakeSlot(const char* operation, const char* name, const char* tooLongMessage) {
    if (reloadMode) return reloadSlot;
    if (std::strlen(name) > kNameSize - 1) {
        voSystem::ErrorBox(operation, tooLongMessage);
        return -1;
    }
    for (int slot = 0; slot < kSoundObjectCount; ++slot) {
        // The slot is not reserved here: it stays free until the loader sets inUse, so a failed
        // load uses none up.
        if (!soundTable[slot].inUse) return slot;
    }
    voSystem::ErrorBox(operation, kTooManyObjects);
    return -1;
}

bool MixArgumentOk(const char* operation, int mix) {
    if (mix >= -kMaxMixCount && mix <= kMaxMixCount) return true;
    voSystem::ErrorBox(operation, kTooManyMixes);
    return false;
}

// Builds the whole new set in `made` first and replaces the object's buffers only once all exist,
// so a failure leaves the object as it was. The array starts out null, which lets the clean-up
// loops run over all ten entries however many were made.
bool CreateMixBuffers(SoundObject* object, const platform::WaveFormat& format, uint32_t bytes,
                      const uint8_t* samples, uint32_t sampleBytes, int mix, bool globalFocus) {
    const int count = MixCountOf(mix);
    platform::SoundBuffer* made[kMaxMixCount] = {};
    for (int j = 0; j < count; ++j) {
        // The mix buffers play the same samples: one copy, shared.
        if (j > 0) {
            // Buffer 0 is filled on the first pass, before any duplicate is taken from it.
            made[j] = platform::DuplicateSoundBuffer(made[0]);
            if (made[j] != nullptr) continue;
            for (platform::SoundBuffer* buffer : made) platform::ReleaseSoundBuffer(buffer);
            return false;
        }
        made[j] = platform::CreateSoundBuffer(format, bytes, globalFocus);
        uint8_t *first, *second;
        uint32_t firstBytes, secondBytes;
        // The lock starts at 0 and is limited to the smaller size, so it stays within both buffer
        // and samples: 600 sample bytes for a 1000-byte buffer lock 600. Starting at 0 it does not
        // wrap, and the second part is unused.
        if (made[j] == nullptr ||
            !platform::LockSoundBuffer(made[j], 0, std::min(bytes, sampleBytes), &first,
                                       &firstBytes, &second, &secondBytes)) {
            for (platform::SoundBuffer* buffer : made) platform::ReleaseSoundBuffer(buffer);
            return false;
        }
        std::memcpy(first, samples, firstBytes);
        platform::UnlockSoundBuffer(made[j]);
    }
    ReleaseMixBuffers(object);
    object->mixCount = count;
    // A mix of 3 gives three buffers and echoCount 0, ready to echo; -3 gives three buffers and
    // -1, no echo. A single buffer has no echo either. On a reload this also ends an echo under
    // way.
    object->echoCount = mix > 1 ? 0 : -1;
    if (!reloadMode) object->nextMix = 0;
    for (int j = 0; j < count; ++j) {
        platform::SoundBuffer* buffer = made[j];
        object->buffer[j] = buffer;
        // A first load takes its settings from the new buffer; a reload skips this, so the stored
        // ones are applied to the new buffers below.
        if (!reloadMode) {
            object->frequency[j] = platform::SoundFrequency(buffer);
            object->baseFrequency = object->frequency[j];
            object->volume[j] = 0;
            object->pan[j] = 0;
        }
        platform::SetSoundVolume(buffer, object->volume[j]);
        platform::SetSoundFrequency(buffer, object->frequency[j]);
        platform::SetSoundPan(buffer, object->pan[j]);
    }
    return true;
}

void StoreName(SoundObject* object, const char* name) {
    std::strncpy(object->name, name, kNameSize - 1);
    // strncpy writes no NUL when the name fills all 30 bytes.
    object->name[kNameSize - 1] = '\0';
}

void UpperCase(char* text) {
    for (auto* p = reinterpret_cast<unsigned char*>(text); *p != 0; ++p) {
        if (platform::IsLeadByte(*p)) {
            // A lead byte right before the NUL has no trail byte; stepping on would run past the
            // end of the text.
            if (p[1] == 0) break;
            ++p;  // a trail byte may look like a letter
        } else if (*p >= 'a' && *p <= 'z') {
            *p = static_cast<unsigned char>(*p - 'a' + 'A');
        }
    }
}

// Frees the buffers of an earlier device before opening one, so it can be called again. The
// table's objects stay in use without buffers until ReloadAll or ClearTable deals with them.
int Init() {
    ReleaseAllBuffers();
    if (!platform::OpenAudio()) {
        soundEnabled = 0;
        return 0;
    }
    reloadMode = 0;
    soundEnabled = 1;
    // PCM, stereo, 16 bits: 2 channels of 2 bytes make a block of 4, hence four times the rate in
    // bytes per second.
    primaryFormat = {1, 2, platform::kDeviceRate, platform::kDeviceRate * 4, 4, 16};
    beepBuffer = platform::CreateBeepBuffer();
    return 1;
}

void ClearTable() {
    for (SoundObject& object : soundTable) {
        // The buffers go first, since the assignment below wipes the only pointers to them.
        ReleaseMixBuffers(&object);
        object = SoundObject{};
        object.mixCount = 1;
        // Zero would mean that the object can echo.
        object.echoCount = -1;
    }
}

void Release() {
    if (soundEnabled) ReleaseAllBuffers();
    platform::CloseAudio();
}

int LoadObject(const char* name, int mix) {
    constexpr char kOperation[] = "voSound::LoadObject";
    if (!soundEnabled) return -1;
    if (name == nullptr) name = "";
    if (!MixArgumentOk(kOperation, mix)) return -1;
    const int slot = TakeSlot(kOperation, name, kNameTooLong);
    if (slot < 0) return -1;
    // No WAVE resources ship inside the program: a name that is no readable
    // file is not found.
    WaveData wave;
    const std::string path = std::string(voSystem::ModuleFolder(0)) + name;
    const WaveResult result = ReadWaveFile(path.c_str(), &wave);
    if (result == WaveResult::kUnreadable) {
        voSystem::ErrorBox(kOperation, kResourceNotFound);
        return -1;
    }
    platform::WaveFormat format;
    SoundObject* object = &soundTable[slot];
    if (result == WaveResult::kUnsupported || !DecodeFormat(wave.format, &format) ||
        !CreateMixBuffers(object, format, static_cast<uint32_t>(wave.samples.size()),
                          wave.samples.data(), static_cast<uint32_t>(wave.samples.size()), mix,
                          false)) {
        voSystem::ErrorBox(kOperation, kCannotCreateBuffer);
        return -1;
    }
    object->inUse = 1;
    object->fromPack = 0;
    object->stream.dataSize = 0;
    // On a reload `name` is the object's own name array, and strncpy must not copy between
    // overlapping places.
    if (!reloadMode) StoreName(object, name);
    return slot;
}

void ReleaseObject(int id) {
    SoundObject* object = UsedObject(id);
    if (object == nullptr) return;
    object->inUse = 0;
    object->baseFrequency = 0;
    object->name[0] = '\0';
    object->fromPack = 0;
    object->stream.dataSize = 0;
    object->echoCount = -1;
    object->nextMix = 0;
    for (int j = 0; j < kMaxMixCount; ++j) {
        object->volume[j] = 0;
        object->frequency[j] = 0;
        object->pan[j] = 0;
    }
    ReleaseMixBuffers(object);
    object->mixCount = 1;
}

void Play(int id, int mix) {
    PlayWith(id, mix, false);
}

void PlayLoop(int id, int mix) {
    PlayWith(id, mix, true);
}

void Stop(int id, int mix) {
    if (!soundEnabled) return;
    SoundObject* object = UsedObject(id);
    if (object == nullptr || mix >= object->mixCount) return;
    const int first = mix >= 0 ? mix : 0;
    const int last = mix >= 0 ? mix : object->mixCount - 1;
    // Ends the echo too, or the driver would start the next repeat after the stop. Stopping a
    // single buffer leaves the echo running, and -1 is kept for objects without one.
    if (mix < 0 && object->echoCount >= 0) object->echoCount = 0;
    for (int j = first; j <= last; ++j) {
        platform::StopSoundBuffer(object->buffer[j]);
        platform::SetSoundPosition(object->buffer[j], 0);
    }
}

uint32_t GetPosition(int id) {
    SoundObject* object = UsedObject(id);
    return object == nullptr ? 0 : platform::SoundPlayCursor(object->buffer[0]);
}

int SelectFormat(int channels, int rate, int bits) {
    if (!soundEnabled) return 1;
    for (SoundObject& object : soundTable) {
        // Only the buffers go; inUse and the settings stay for ReloadAll.
        if (object.inUse) ReleaseMixBuffers(&object);
    }
    uint32_t hertz;
    switch (rate) {
        case 8:
            hertz = 8000;
            break;
        case 11:
            hertz = 11025;
            break;
        case 22:
            hertz = 22050;
            break;
        case 44:
            hertz = 44100;
            break;
        default:
            hertz = static_cast<uint32_t>(rate);
            break;
    }
    platform::WaveFormat format{};
    format.formatTag = 1;
    format.channels = static_cast<uint16_t>(channels);
    format.samplesPerSec = hertz;
    format.bitsPerSample = static_cast<uint16_t>(bits);
    // Two channels at 16 bits give 2 * (16 / 8) = 4 bytes a block, and at 44100 Hz 176400 bytes a
    // second.
    format.blockAlign = static_cast<uint16_t>(channels * (bits / 8));
    format.avgBytesPerSec = format.blockAlign * hertz;
    // The mixer converts to the device's own format; the primary format is
    // only checked and kept.
    int result = 1;
    if (channels < 1 || channels > 2 || !FormatPlayable(format)) {
        voSystem::ErrorBox("voSound::SelectFormat", kCannotChangeFormat);
        result = 0;
    } else {
        primaryFormat = format;
    }
    // Runs after a refused format as well, because the buffers were released above in either case.
    ReloadAll();
    return result;
}

void RestoreAll() {
    if (!soundEnabled) return;
    Init();
    // Init may have just cleared soundEnabled, so it is tested again before loading.
    if (soundEnabled) ReloadAll();
}

void PlaySystem(const char* name) {
    if (!soundEnabled || name == nullptr) return;
    // The device is closed while the system sound plays and opened again afterwards, with every
    // object reloaded.
    Release();
    platform::PlaySoundFile(name);
    RestoreAll();
}

void Beep() {
    if (!soundEnabled || beepBuffer == nullptr) return;
    platform::StopSoundBuffer(beepBuffer);
    platform::SetSoundPosition(beepBuffer, 0);
    platform::PlaySoundBuffer(beepBuffer, false);
}

}  // namespace voSound
