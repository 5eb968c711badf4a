// Sound packs: many WAVE sounds in one file of the program's folder, each
// entry its data size, its upper-case name, its format record and its
// samples. Entries load whole into sound objects, or, when five seconds or
// longer, stream through a four-second ring buffer that Streaming refills
// two seconds at a time from the pack.
#pragma once

#include <cstdint>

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

}  // namespace voSound
