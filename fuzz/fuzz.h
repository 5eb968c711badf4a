// Shared by the fuzz targets and the replay driver: the entry point libFuzzer
// calls, the well-formed files each target starts from, and the scratch
// folder where a target puts the bytes for readers that take a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

using Bytes = std::vector<uint8_t>;

// A length or count inside a seed, for the replay driver to set to extremes.
struct Field {
    size_t offset;
    int width;  // 2 or 4 bytes
    bool bigEndian = false;
};

struct Seed {
    std::string name;
    Bytes bytes;
    std::vector<Field> fields;
};

// Defined by each target: files its reader accepts.
std::vector<Seed> Seeds();
// Defined by each target: inputs that once broke the reader, replayed as is.
std::vector<Bytes> Regressions();

// A target calls this when the reader accepted the input; the replay driver
// checks that every seed is accepted.
void Accepted();
int AcceptedCount();

// Stops the run with a message: a reader broke a promise of its interface.
void Fail(const char* what);

// Writes the bytes to a file of the scratch folder of this process (below
// the program's folder, removed at exit) and gives the engine's relative
// name for it ("fz1a2b3c\\name").
std::string WriteScratch(const char* name, const uint8_t* data, size_t size);
// The real path of a scratch file.
std::string ScratchPath(const char* name);

// One-time set-ups for the targets whose readers need a running engine; both
// capture the message boxes so a run stays quiet.
void StartDisplay();  // a window and an 800 x 600 display on the dummy driver
void StartSound();    // the sound device on the dummy driver, its thread held
// A failed sprite load keeps its slot named, as the engine's callers expect;
// the harness frees such slots between inputs so the table never fills up.
void FreeFailedSprites();

// Little- and big-endian writers for the seed builders.
void Put16(Bytes* out, uint32_t value);
void Put32(Bytes* out, uint32_t value);
void PutBig16(Bytes* out, uint32_t value);
void PutBig32(Bytes* out, uint32_t value);
void PutText(Bytes* out, const char* text);  // with its terminating zero

}  // namespace fuzz
