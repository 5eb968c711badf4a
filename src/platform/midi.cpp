#include "platform/midi.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace platform {
namespace {

constexpr uint64_t kMaxMidiFileSize = 16 << 20;
constexpr intptr_t kDeviceId = 1;  // the one device, as its notification names it
constexpr uint32_t kMaxRenderFrames = 4096;
constexpr char kSoundfontFolder[] = "/usr/share/sounds/sf2";

enum class Mode { kClosed, kStopped, kPlaying };

// Taken by the mixer while it renders (inside its own lock) and by the
// commands; a command never calls into the mixer while holding it.
std::mutex midiLock;
fluid_settings_t* settings;
fluid_synth_t* synth;
fluid_player_t* player;
// Plain pointers: nothing here is torn down at exit while the mixer may
// still be rendering.
std::vector<uint8_t>* piece = new std::vector<uint8_t>;
Mode mode = Mode::kClosed;
bool notifyPending;
std::vector<std::string>* trace;
float renderLeft[kMaxRenderFrames];
float renderRight[kMaxRenderFrames];

uint32_t Big16(const uint8_t* p) {
    return uint32_t{p[0]} << 8 | p[1];
}
uint32_t Big32(const uint8_t* p) {
    return Big16(p) << 16 | Big16(p + 2);
}

// A division with its top bit set counts SMPTE frames a second (negated, in
// its high byte) and ticks a frame (its low byte).
constexpr uint32_t kSmpteDivision = 0x8000;
constexpr uint32_t kMicrosecondsPerSecond = 1000000;
// 29 frames stands for 30 drop-frame: 30000 frames in 1001 seconds.
constexpr int kDropFrameRate = 29;
constexpr uint32_t kDropFrameQuarter = 1001000;  // microseconds for 30 frames
constexpr uint8_t kMetaStatus = 0xFF;
constexpr uint8_t kTempoMeta = 0x51;
constexpr uint8_t kTextMeta = 0x01;
constexpr uint32_t kHeaderBodySize = 6;

// Reads a number stored seven bits to a byte, high bits first, where a set top bit means another
// byte follows. The bytes 81 48 give 1 << 7 | 0x48 = 200. Advances *at past what it read.
bool VariableLength(const uint8_t* track, uint32_t length, uint32_t* at, uint32_t* value) {
    *value = 0;
    // Four bytes is the format's limit, so the value fits in 28 bits; a fourth byte that still
    // asks for more fails.
    for (int i = 0; i < 4; ++i) {
        if (*at >= length) return false;
        const uint8_t byte = track[(*at)++];
        *value = *value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

// Whether every event of the track lies inside it; the offsets of the
// tempo events' type bytes go to `tempos` when given.
bool ValidTrack(const uint8_t* track, uint32_t length, std::vector<uint32_t>* tempos = nullptr) {
    uint32_t at = 0;
    uint8_t running = 0;
    while (at < length) {
        uint32_t delta, size;
        if (!VariableLength(track, length, &at, &delta) || at >= length) return false;
        uint8_t status = track[at];
        if (status & 0x80) {
            ++at;
        } else if (running != 0) {
            status = running;
        } else {
            return false;
        }
        if (status == kMetaStatus) {
            if (at >= length) return false;
            if (tempos != nullptr && track[at] == kTempoMeta) tempos->push_back(at);
            ++at;  // the meta event's type
            if (!VariableLength(track, length, &at, &size) || size > length - at) return false;
            at += size;
        } else if (status == 0xF0 || status == 0xF7) {
            if (!VariableLength(track, length, &at, &size) || size > length - at) return false;
            at += size;
        } else if (status > 0xF0) {
            return false;
        } else {
            const uint32_t kind = status & 0xF0;
            size = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
            if (size > length - at) return false;
            for (uint32_t i = 0; i < size; ++i) {
                if (track[at + i] & 0x80) return false;
            }
            at += size;
            running = status;
        }
    }
    return true;
}

// An SMPTE division as ticks a quarter note and the one tempo (microseconds
// a quarter) that keeps its ticks a second: a quarter lasts one second (1.001
// at drop frame) and holds a second's ticks. False for a frame rate other
// than 24, 25, 29 (drop frame) and 30, or no ticks a frame.
bool SmpteAsQuarters(uint32_t division, uint32_t* ticksPerQuarter, uint32_t* tempo) {
    const int framesPerSecond = -static_cast<int8_t>(division >> 8);
    const uint32_t ticksPerFrame = division & 0xFF;
    if (ticksPerFrame == 0) return false;
    switch (framesPerSecond) {
        case 24:
        case 25:
        case 30:
            *ticksPerQuarter = static_cast<uint32_t>(framesPerSecond) * ticksPerFrame;
            *tempo = kMicrosecondsPerSecond;
            return true;
        case kDropFrameRate:
            *ticksPerQuarter = 30 * ticksPerFrame;
            *tempo = kDropFrameQuarter;
            return true;
        default:
            return false;
    }
}

void PutBig32(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
}

void NoLog(int, const char*, void*) {}

std::string SoundfontPath() {
    if (const char* chosen = std::getenv("VO_SOUNDFONT"); chosen != nullptr && *chosen != '\0') {
        return chosen;
    }
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kSoundfontFolder, error)) {
        if (entry.path().extension() == ".sf2") found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found.empty() ? std::string() : found.front();
}

// Adds the synthesizer's output to the mix and ends a piece whose last tick
// has come; the player itself reports its end seconds later.
void Render(float* stereo, uint32_t frames) {
    std::lock_guard guard(midiLock);
    if (synth == nullptr) return;
    while (frames > 0) {
        const uint32_t chunk = std::min(frames, kMaxRenderFrames);
        fluid_synth_write_float(synth, static_cast<int>(chunk), renderLeft, 0, 1, renderRight, 0,
                                1);
        for (uint32_t i = 0; i < chunk; ++i) {
            stereo[2 * i] += renderLeft[i];
            stereo[2 * i + 1] += renderRight[i];
        }
        stereo += 2 * chunk;
        frames -= chunk;
    }
    if (mode != Mode::kPlaying || player == nullptr) return;
    const int total = fluid_player_get_total_ticks(player);
    const bool done = fluid_player_get_status(player) == FLUID_PLAYER_DONE ||
                      (total > 0 && fluid_player_get_current_tick(player) >= total);
    if (!done) return;
    fluid_player_stop(player);
    fluid_synth_all_notes_off(synth, -1);
    mode = Mode::kStopped;
    if (notifyPending) {
        notifyPending = false;
        PostMessage(MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, kDeviceId);
    }
}

// FluidSynth fills its dither table from rand() when it makes its first
// synthesizer. While one is made, rand() draws from a state of its own, so
// the program's sequence is the same whether music plays or not.
class SeparateRandomState {
public:
    SeparateRandomState() : programState_(initstate(1, state_, sizeof state_)) {}
    ~SeparateRandomState() { setstate(programState_); }
    SeparateRandomState(const SeparateRandomState&) = delete;
    SeparateRandomState& operator=(const SeparateRandomState&) = delete;

private:
    static constexpr size_t kStateBytes = 128;
    char state_[kStateBytes];
    char* programState_;
};

// The synthesizer, made once and kept, with the soundfont read into it when
// loadSoundfont; false when FluidSynth cannot make one.
bool MakeSynth(bool loadSoundfont) {
    std::lock_guard guard(midiLock);
    if (synth != nullptr) return true;
    for (int level = 0; level < LAST_LOG_LEVEL; ++level) {
        fluid_set_log_function(level, NoLog, nullptr);
    }
    settings = new_fluid_settings();
    if (settings == nullptr) return false;
    fluid_settings_setnum(settings, "synth.sample-rate", kDeviceRate);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    {
        SeparateRandomState separate;
        synth = new_fluid_synth(settings);
    }
    if (synth == nullptr) return false;
    // Without a soundfont the pieces still keep time, silently.
    if (loadSoundfont) {
        const std::string soundfont = SoundfontPath();
        if (!soundfont.empty()) fluid_synth_sfload(synth, soundfont.c_str(), 1);
    }
    return true;
}

// The soundfont read on a thread of its own while the game loads; joined
// before anything else touches the synthesizer, and at exit.
struct SoundfontLoad {
    std::thread thread;
    ~SoundfontLoad() {
        if (thread.joinable()) thread.join();
    }
};
SoundfontLoad soundfontLoad;

bool StartSynth() {
    if (soundfontLoad.thread.joinable()) soundfontLoad.thread.join();
    return MakeSynth(true);
}

// A fresh player of the piece, stopped at its start (under the lock).
bool Rewind() {
    // The player goes before its replacement is made on the same synthesizer; notes it left
    // sounding are then released.
    if (player != nullptr) delete_fluid_player(player);
    fluid_synth_all_notes_off(synth, -1);
    player = new_fluid_player(synth);
    if (player == nullptr) return false;
    return fluid_player_add_mem(player, piece->data(), piece->size()) == FLUID_OK;
}

uint32_t Open(const std::string& path) {
    {
        std::lock_guard guard(midiLock);
        if (mode != Mode::kClosed) return MCIERR_DUPLICATE_ALIAS;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path.c_str(), kMaxMidiFileSize, &bytes)) return MCIERR_FILE_NOT_FOUND;
    std::vector<uint8_t> copy = SequencerCopy(bytes.data(), bytes.size());
    if (copy.empty()) return MCIERR_INVALID_FILE;
    if (!StartSynth()) return MCIERR_INVALID_FILE;
    SetMusicRenderer(Render);
    std::lock_guard guard(midiLock);
    piece->swap(copy);
    if (!Rewind()) {
        delete_fluid_player(player);
        player = nullptr;
        return MCIERR_INVALID_FILE;
    }
    mode = Mode::kStopped;
    notifyPending = false;
    return 0;
}

// The commands that act on an open device.
uint32_t Command(const std::string& command, char* reply, int replySize) {
    std::lock_guard guard(midiLock);
    if (mode == Mode::kClosed) return MCIERR_INVALID_DEVICE_NAME;
    if (command == "seek midi to start") {
        mode = Mode::kStopped;
        notifyPending = false;
        return Rewind() ? 0 : MCIERR_INVALID_FILE;
    }
    if (command == "play midi" || command == "play midi notify") {
        fluid_player_play(player);
        mode = Mode::kPlaying;
        notifyPending = command == "play midi notify";
        return 0;
    }
    if (command == "stop midi") {
        fluid_player_stop(player);
        fluid_synth_all_notes_off(synth, -1);
        mode = Mode::kStopped;
        notifyPending = false;
        return 0;
    }
    if (command == "close midi") {
        delete_fluid_player(player);
        player = nullptr;
        fluid_synth_all_notes_off(synth, -1);
        piece->clear();
        mode = Mode::kClosed;
        notifyPending = false;
        return 0;
    }
    // "status midi mode"
    const char* answer = mode == Mode::kPlaying ? "playing" : "stopped";
    if (reply != nullptr && replySize > 0) {
        std::snprintf(reply, static_cast<size_t>(replySize), "%s", answer);
    }
    return 0;
}

}  // namespace

void PrepareSynth() {
    {
        std::lock_guard guard(midiLock);
        if (synth != nullptr) return;
    }
    // The random state is swapped while the synthesizer is made, so that part
    // stays on the calling thread; reading the soundfont draws on nothing.
    if (!MakeSynth(false)) return;
    const std::string soundfont = SoundfontPath();
    if (soundfont.empty()) return;
    soundfontLoad.thread =
        std::thread([soundfont] { fluid_synth_sfload(synth, soundfont.c_str(), 1); });
}

uint32_t MciSendString(const char* text, char* reply, int replySize) {
    if (reply != nullptr && replySize > 0) reply[0] = '\0';
    if (text == nullptr) return MCIERR_UNRECOGNIZED_COMMAND;
    const std::string command = text;
    {
        std::lock_guard guard(midiLock);
        if (trace != nullptr) trace->push_back(command);
    }
    constexpr std::string_view kOpenHead = "open \"";
    constexpr std::string_view kOpenTail = "\" type sequencer alias midi";
    if (command.starts_with(kOpenHead)) {
        const size_t close = command.find('"', kOpenHead.size());
        if (close == std::string::npos ||
            command.compare(close, std::string::npos, kOpenTail) != 0) {
            return MCIERR_UNRECOGNIZED_COMMAND;
        }
        return Open(command.substr(kOpenHead.size(), close - kOpenHead.size()));
    }
    static const char* const known[] = {"seek midi to start", "play midi",  "play midi notify",
                                        "stop midi",          "close midi", "status midi mode"};
    for (const char* form : known) {
        if (command == form) return Command(command, reply, replySize);
    }
    return MCIERR_UNRECOGNIZED_COMMAND;
}

// The vector stays the caller's and has to live until another pointer or nullptr replaces it.
void SetMciTrace(std::vector<std::string>* commands) {
    std::lock_guard guard(midiLock);
    trace = commands;
}

bool ValidMidi(const uint8_t* bytes, uint64_t size) {
    if (size < 14 || std::memcmp(bytes, "MThd", 4) != 0) return false;
    const uint32_t headerSize = Big32(bytes + 4);
    if (headerSize < 6 || headerSize > size - 8) return false;
    const uint32_t format = Big16(bytes + 8);
    const uint32_t tracks = Big16(bytes + 10);
    const uint32_t division = Big16(bytes + 12);
    if (format > 2 || tracks == 0 || division == 0) return false;
    uint32_t ticksPerQuarter, tempo;
    if ((division & kSmpteDivision) && !SmpteAsQuarters(division, &ticksPerQuarter, &tempo)) {
        return false;
    }
    uint64_t at = 8 + uint64_t{headerSize};
    uint32_t found = 0;
    while (found < tracks && size - at >= 8) {
        const uint32_t length = Big32(bytes + at + 4);
        if (length > size - at - 8) return false;
        if (std::memcmp(bytes + at, "MTrk", 4) == 0) {
            if (!ValidTrack(bytes + at + 8, length)) return false;
            ++found;
        }
        at += 8 + uint64_t{length};
    }
    return found == tracks;
}

std::vector<uint8_t> SequencerCopy(const uint8_t* bytes, uint64_t size) {
    if (!ValidMidi(bytes, size)) return {};
    const uint32_t tracks = Big16(bytes + 10);
    uint32_t division = Big16(bytes + 12);
    uint32_t tempo = 0;
    const bool smpte = (division & kSmpteDivision) != 0;
    if (smpte) SmpteAsQuarters(division, &division, &tempo);
    std::vector<uint8_t> copy(bytes, bytes + 8 + kHeaderBodySize);
    PutBig32(copy.data() + 4, kHeaderBodySize);
    copy[12] = static_cast<uint8_t>(division >> 8);
    copy[13] = static_cast<uint8_t>(division);
    uint64_t at = 8 + uint64_t{Big32(bytes + 4)};
    for (uint32_t found = 0; found < tracks;) {
        const uint32_t length = Big32(bytes + at + 4);
        const uint8_t* track = bytes + at + 8;
        at += 8 + uint64_t{length};
        if (std::memcmp(track - 8, "MTrk", 4) != 0) continue;
        const size_t start = copy.size();
        copy.insert(copy.end(), track - 8, track - 4);
        copy.resize(copy.size() + 4);
        if (smpte && found == 0) {
            // The one tempo, at the first tick of the first track.
            copy.insert(copy.end(),
                        {0, kMetaStatus, kTempoMeta, 3, static_cast<uint8_t>(tempo >> 16),
                         static_cast<uint8_t>(tempo >> 8), static_cast<uint8_t>(tempo)});
        }
        const size_t body = copy.size();
        copy.insert(copy.end(), track, track + length);
        if (smpte) {
            // SMPTE time knows no tempo: the file's own tempo events become
            // text events of the same length, so no delta time moves.
            std::vector<uint32_t> tempos;
            ValidTrack(track, length, &tempos);
            for (uint32_t offset : tempos) copy[body + offset] = kTextMeta;
        }
        PutBig32(copy.data() + start + 4, static_cast<uint32_t>(copy.size() - start - 8));
        ++found;
    }
    return copy;
}

}  // namespace platform
