// Runs a fuzz target without libFuzzer over a fixed series of inputs: the
// target's seeds, each accepted by its reader, then the same seeds truncated,
// with their length fields set to extremes, bit-flipped, overwritten and
// spliced (a fixed random seed, so every run replays the same inputs), then
// the target's regressions. A crash or a sanitizer report ends the run.
//
//   replay              the series
//   replay FILE...      just these files (a crash file from libFuzzer)
//   replay --corpus DIR writes the seeds and regressions as files
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "fuzz/fuzz.h"

namespace {

using fuzz::Bytes;

// Random mutations of a whole target, shared out among its seeds.
constexpr int kBitFlips = 1800;
constexpr int kByteSets = 600;
constexpr int kSplices = 240;
constexpr int kRandomCuts = 48;  // per seed

// A field that reaches past the end leaves the bytes unchanged. Bits of value above the field's
// width are dropped.
void SetField(Bytes* bytes, const fuzz::Field& field, uint32_t value) {
    if (field.offset + field.width > bytes->size()) return;
    for (int i = 0; i < field.width; ++i) {
        // For a 4-byte field the shifts run 0, 8, 16, 24, or 24, 16, 8, 0 when it is big-endian.
        const int shift = 8 * (field.bigEndian ? field.width - 1 - i : i);
        (*bytes)[field.offset + i] = static_cast<uint8_t>(value >> shift);
    }
}

// Does no bounds check of its own: a seed's fields must lie wholly inside its bytes.
uint32_t GetField(const Bytes& bytes, const fuzz::Field& field) {
    uint32_t value = 0;
    for (int i = 0; i < field.width; ++i) {
        const int shift = 8 * (field.bigEndian ? field.width - 1 - i : i);
        value |= uint32_t{bytes[field.offset + i]} << shift;
    }
    return value;
}

// Every mutation of one seed, in a fixed order.
std::vector<Bytes> Mutations(const fuzz::Seed& seed, int share, std::mt19937* random) {
    const Bytes& original = seed.bytes;
    const size_t n = original.size();
    std::vector<Bytes> out;
    const auto below = [&](size_t limit) { return limit == 0 ? 0 : (*random)() % limit; };

    // The set drops duplicate lengths and keeps them ascending, so each cut is made once.
    std::set<size_t> cuts;
    for (size_t at = 0; at < 64; ++at) cuts.insert(at);
    for (const fuzz::Field& field : seed.fields) {
        // Cuts before the field, after each of its bytes, and right behind it.
        for (int k = 0; k <= field.width; ++k) cuts.insert(field.offset + k);
    }
    // For n below 2 the subtractions wrap to huge values, which the at < n test below discards.
    // That test also drops n itself, the whole seed.
    cuts.insert({n / 2, n - 2, n - 1});
    for (int i = 0; i < kRandomCuts; ++i) cuts.insert(below(n));
    for (size_t at : cuts) {
        if (at < n) out.emplace_back(original.begin(), original.begin() + static_cast<long>(at));
    }

    for (const fuzz::Field& field : seed.fields) {
        const uint32_t top = field.width == 2 ? 0xFFFF : 0xFFFFFFFF;
        const uint32_t was = GetField(original, field);
        const auto size = static_cast<uint32_t>(n);
        // For a RIFF size at offset 4 this is n - 8, the true size, so after + 1 claims one byte
        // too many.
        const auto after = static_cast<uint32_t>(n - field.offset - field.width);  // bytes after it
        // top / 2 and top / 2 + 1 straddle the sign bit: 0x7FFF and 0x8000 for two bytes. was - 1
        // wraps to the maximum when the field holds 0.
        for (uint32_t value : {0u, 1u, size, after, after + 1, top / 2, top, top / 2 + 1, was + 1,
                               was - 1, was * 2}) {
            Bytes bytes = original;
            SetField(&bytes, field, value & top);
            out.push_back(std::move(bytes));
        }
    }

    // share is the number of seeds, so four seeds get 450 flips, 150 byte sets and 60 splices
    // each.
    for (int i = 0; i < kBitFlips / share && n > 0; ++i) {
        Bytes bytes = original;
        // The right side of a compound assignment is evaluated first, so the bit is drawn before
        // the position. Changing the order of draws changes every later input.
        bytes[below(n)] ^= static_cast<uint8_t>(1u << below(8));
        out.push_back(std::move(bytes));
    }
    static constexpr uint8_t kValues[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, 0xFE};
    for (int i = 0; i < kByteSets / share && n > 0; ++i) {
        Bytes bytes = original;
        const int count = 1 + static_cast<int>(below(4));
        for (int k = 0; k < count; ++k) {
            const uint32_t pick = (*random)();
            // An odd pick takes a boundary value, an even one its own bits 8 to 15. For example 9
            // gives index 9 / 2 % 6 = 4, the value 0x01.
            bytes[below(n)] = pick % 2 ? kValues[pick / 2 % 6] : static_cast<uint8_t>(pick >> 8);
        }
        out.push_back(std::move(bytes));
    }
    for (int i = 0; i < kSplices / share && n > 0; ++i) {
        Bytes bytes = original;
        const size_t at = below(n);
        // Clamped to the end: with n = 10, at = 7 and a drawn length of 13, the span is 3. It is
        // at least 1 because at < n.
        const size_t span = std::min<size_t>(1 + below(16), n - at);
        if (i % 2 == 0) {
            bytes.erase(bytes.begin() + static_cast<long>(at),
                        bytes.begin() + static_cast<long>(at + span));
        } else {
            // A separate copy is needed because insert must not be given iterators into the vector
            // it is changing.
            const Bytes copy(bytes.begin() + static_cast<long>(at),
                             bytes.begin() + static_cast<long>(at + span));
            bytes.insert(bytes.begin() + static_cast<long>(below(n)), copy.begin(), copy.end());
        }
        out.push_back(std::move(bytes));
    }
    return out;
}

// The cut at 0 arrives as an empty vector, whose data pointer may be null, so a target has to go
// by size.
void Run(const Bytes& bytes) {
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

int WriteCorpus(const char* folder) {
    std::filesystem::create_directories(folder);
    int index = 0;
    const auto write = [&](const std::string& name, const Bytes& bytes) {
        std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    };
    // Seed names become file names, so they must differ within a target or the later seed
    // overwrites the earlier.
    for (const fuzz::Seed& seed : fuzz::Seeds()) write("seed_" + seed.name, seed.bytes);
    for (const Bytes& bytes : fuzz::Regressions())
        write("regression_" + std::to_string(index++), bytes);
    return 0;
}

// Stops at the first file that cannot be opened; those before it have already run.
int RunFiles(int count, char** paths) {
    for (int i = 0; i < count; ++i) {
        std::ifstream in(paths[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", paths[i]);
            return 1;
        }
        Run(Bytes(std::istreambuf_iterator<char>(in), {}));
    }
    std::printf("%d files replayed\n", count);
    return 0;
}

int RunSeries() {
    // One generator serves all seeds in turn, so adding or reordering seeds changes the mutations
    // of those that follow.
    std::mt19937 random(20261218);
    size_t inputs = 0;
    const std::vector<fuzz::Seed> seeds = fuzz::Seeds();
    for (const fuzz::Seed& seed : seeds) {
        const int before = fuzz::AcceptedCount();
        Run(seed.bytes);
        ++inputs;
        // The target reports success only through the counter, so an unchanged count means this
        // seed was refused. That ends the run before any mutation, since mutants of a refused seed
        // would exercise little of the reader.
        if (fuzz::AcceptedCount() == before) {
            std::fprintf(stderr, "seed %s is not accepted by its reader\n", seed.name.c_str());
            return 1;
        }
    }
    for (const fuzz::Seed& seed : seeds) {
        for (const Bytes& bytes : Mutations(seed, static_cast<int>(seeds.size()), &random)) {
            Run(bytes);
            ++inputs;
        }
    }
    for (const Bytes& bytes : fuzz::Regressions()) {
        Run(bytes);
        ++inputs;
    }
    std::printf("%zu inputs from %zu seeds, %d accepted\n", inputs, seeds.size(),
                fuzz::AcceptedCount());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Needs exactly one folder after the switch; with any other count the arguments are taken as
    // file paths.
    if (argc == 3 && std::strcmp(argv[1], "--corpus") == 0) return WriteCorpus(argv[2]);
    if (argc > 1) return RunFiles(argc - 1, argv + 1);
    return RunSeries();
}
