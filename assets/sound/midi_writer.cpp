/*
 * Turns timed calls into MIDI bytes: the Track methods encode complete messages and queue them
 * through Put with an absolute tick and a rank. Calls may come in any tick order, because Chunk
 * sorts a copy of the queue and only then works out delta times. WriteFile puts the header before
 * the chunks, which follow in the order of the tracks given.
 */
#include "midi_writer.h"

#include <algorithm>

#include "file_writer.h"

namespace midi {
namespace {

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kControl = 0xB0;
constexpr uint8_t kProgram = 0xC0;
constexpr uint8_t kMeta = 0xFF;
constexpr uint8_t kMetaName = 0x03;
constexpr uint8_t kMetaEnd = 0x2F;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaTimeSignature = 0x58;

uint8_t Data(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 127));
}

uint8_t Status(uint8_t kind, int channel) {
    return static_cast<uint8_t>(kind | (channel & 0x0F));
}

// Writes seven bits a byte, highest group first, with the top bit set on all but the last byte.
// 480 splits into 0x60 and 3 and comes out as 0x83 0x60; zero still gives one byte.
void PutQuantity(std::vector<uint8_t>* out, uint32_t value) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    while (n > 1) out->push_back(groups[--n] | 0x80);
    out->push_back(groups[0]);
}

void Put32(std::vector<uint8_t>* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back((value >> shift) & 0xFF);
}

std::vector<uint8_t> Meta(uint8_t type, std::vector<uint8_t> data) {
    std::vector<uint8_t> bytes = {kMeta, type};
    PutQuantity(&bytes, static_cast<uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

}  // namespace

Track::Track(std::string name) {
    // Queued first at tick 0, so the stable sort keeps the name ahead of other meta events there.
    Put(0, 0, Meta(kMetaName, std::vector<uint8_t>(name.begin(), name.end())));
}

void Track::Put(uint32_t tick, int order, std::vector<uint8_t> bytes) {
    events_.push_back({tick, order, std::move(bytes)});
}

void Track::Tempo(uint32_t tick, uint32_t microsecondsPerQuarter) {
    // Keeps the low 24 bits, sent high byte first: 468750, or 128 beats a minute, becomes 07 27
    // 0E.
    const uint32_t t = microsecondsPerQuarter & 0xFFFFFF;
    Put(tick, 0,
        Meta(kMetaTempo, {static_cast<uint8_t>(t >> 16), static_cast<uint8_t>(t >> 8),
                          static_cast<uint8_t>(t)}));
}

// The denominator is given as a power of two, so 4 and 2 mean 4/4.
void Track::TimeSignature(uint32_t tick, int numerator, int denominatorPower) {
    Put(tick, 0, Meta(kMetaTimeSignature, {Data(numerator), Data(denominatorPower), 24, 8}));
}

void Track::Program(uint32_t tick, int channel, int program) {
    Put(tick, 1, {Status(kProgram, channel), Data(program)});
}

void Track::Controller(uint32_t tick, int channel, int controller, int value) {
    Put(tick, 1, {Status(kControl, channel), Data(controller), Data(value)});
}

void Track::Note(uint32_t tick, uint32_t duration, int channel, int key, int velocity) {
    if (duration == 0) return;
    // Velocity stays at 1 or more because a note-on with velocity 0 counts as a note-off.
    Put(tick, 3,
        {Status(kNoteOn, channel), Data(key), static_cast<uint8_t>(std::clamp(velocity, 1, 127))});
    Put(tick + duration, 2, {Status(kNoteOff, channel), Data(key), 0});
}

void Track::End(uint32_t tick) {
    end_ = std::max(end_, tick);
}

uint32_t Track::LastTick() const {
    uint32_t last = end_;
    for (const Event& e : events_) last = std::max(last, e.tick);
    return last;
}

std::vector<uint8_t> Track::Chunk() const {
    std::vector<Event> sorted = events_;
    // Rank breaks ties at one tick: a key released and struck again at tick 480 gets its note-off
    // first, so the new note is not cut.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const Event& e : sorted) {
        PutQuantity(&body, e.tick - now);
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        now = e.tick;
    }
    // The end marker waits until LastTick, which is never before now, so the subtraction cannot
    // wrap.
    PutQuantity(&body, LastTick() - now);
    const std::vector<uint8_t> end = Meta(kMetaEnd, {});
    body.insert(body.end(), end.begin(), end.end());
    std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
    Put32(&chunk, static_cast<uint32_t>(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

bool WriteFile(const std::string& path, int division, const std::vector<Track>& tracks,
               std::string* error) {
    if (tracks.empty() || tracks.size() > 0xFFFF || division <= 0 || division > 0x7FFF) {
        *error = "a MIDI file needs 1 to 65535 tracks and 1 to 32767 ticks a quarter";
        return false;
    }
    // The header's length is 6 and its format 1; track count and division follow in two bytes
    // each, hence the range checks above.
    std::vector<uint8_t> bytes = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    bytes.push_back(static_cast<uint8_t>(tracks.size() >> 8));
    bytes.push_back(static_cast<uint8_t>(tracks.size()));
    bytes.push_back(static_cast<uint8_t>(division >> 8));
    bytes.push_back(static_cast<uint8_t>(division));
    for (const Track& track : tracks) {
        const std::vector<uint8_t> chunk = track.Chunk();
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    }
    return assets::WriteWholeFile(path, bytes, error);
}

}  // namespace midi
