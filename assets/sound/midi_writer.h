// Writes Standard MIDI Files (format 1): tracks of notes, programs,
// controllers and tempo at absolute tick times, sorted and delta-coded on
// writing. Notes ending where the next begins are released first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace midi {

class Track {
public:
    explicit Track(std::string name);
    void Tempo(uint32_t tick, uint32_t microsecondsPerQuarter);
    void TimeSignature(uint32_t tick, int numerator, int denominatorPower);
    void Program(uint32_t tick, int channel, int program);
    void Controller(uint32_t tick, int channel, int controller, int value);
    void Note(uint32_t tick, uint32_t duration, int channel, int key, int velocity);
    // The track ends here, or at its last event if that comes later.
    void End(uint32_t tick);

    // The track chunk's bytes, "MTrk" and size included.
    std::vector<uint8_t> Chunk() const;
    uint32_t LastTick() const;

private:
    struct Event {
        uint32_t tick;
        int order;  // at one tick: 0 meta, 1 setup, 2 note off, 3 note on
        std::vector<uint8_t> bytes;
    };
    void Put(uint32_t tick, int order, std::vector<uint8_t> bytes);
    std::vector<Event> events_;
    uint32_t end_ = 0;
};

// Format 1 with division ticks per quarter note; false with a reason.
bool WriteFile(const std::string& path, int division, const std::vector<Track>& tracks,
               std::string* error);

}  // namespace midi
