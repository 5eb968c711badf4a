// Writes a generated file in one piece, for the WAVE and MIDI writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// False, with a reason in *error, when the file cannot be created or written.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes,
                    std::string* error);

}  // namespace assets
