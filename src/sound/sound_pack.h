// Sound packs: many WAVE sounds in one file of the program's folder, each
// entry its data size, its upper-case name, its format record and its
// samples. Entries load whole into sound objects, or, when five seconds or
// longer, stream through a four-second ring buffer that Streaming refills
// two seconds at a time from the pack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sound/wave_file.h"

namespace voSound {

void SetPackFile(const char* name);
// Any case; the entry names are upper case. mix as for LoadObject.
int LoadPack(const char* name, int mix);
// loopOffset: bytes from the start of the samples where a looping stream
// resumes.
int LoadStream(const char* name, uint32_t loopOffset);
// Refills every playing stream whose cursor has left the last refill; call
// at least every two seconds (once a frame suits). 1, or 0 without a device
// or after a failure message.
int Streaming();
// Rewinds a stream to its first chunk; 1, or 0 after a failure message.
int ResetStream(int id);

// Appends every *.WAV file of folder (relative to the program's folder; may
// be empty) to the pack, in the order of their upper-case names, deleting
// the pack first when asked. Always 1.
int Convert(const char* pack, const char* folder, int deleteFirst);
// Appends one WAVE file (path relative to the program's folder) as an entry
// named by the path's last part; an unreadable file gives an empty entry.
void AppendWave(const char* pack, const char* path);

// Reading a pack whole, for the pack tool: no error boxes, the outcome told.
struct PackSound {
    std::string name;             // upper case, as the pack holds it
    std::vector<uint8_t> format;  // the entry's format record
    uint32_t dataSize;
};
// emptyEntry: the pack holds the name with no sound, as Convert writes a
// file that is no playable WAVE; badFormat: the entry's format record
// describes no format the sound buffers play.
enum class PackStatus { kOk, kNoPack, kDamaged, kNoEntry, kEmptyEntry, kBadFormat };
// Every entry of the pack (relative to the program's folder) in its order;
// damaged when the pack ends inside an entry.
PackStatus ListPack(const char* pack, std::vector<PackSound>* sounds);
// The first entry of that name (any case), whole blocks of it.
PackStatus ReadPackEntry(const char* pack, const char* name, WaveData* wave);

}  // namespace voSound
