// File access for the whole engine. Engine paths are CP932 texts written
// with Windows separators and loose case ("BMP\\sys_hp.bmp"); every file the
// engine opens goes through OpenFile, which finds the real file here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// The real path for an engine path: converted from CP932 to UTF-8, `\` taken
// as `/`, and each component that does not exist exactly matched against its
// folder case-insensitively (ASCII letters). A component that matches nothing
// is kept as written, so a path for a new file resolves to its folder's real
// name plus the new name. Empty on a path that does not convert.
std::string ResolvePath(const char* cp932Path);

// fopen of the resolved path; nullptr when it cannot be opened.
std::FILE* OpenFile(const char* cp932Path, const char* mode);

// The whole file; false when it cannot be opened or holds more than limit
// bytes, so a huge file is refused without being read to its end.
bool ReadWholeFile(const char* cp932Path, uint64_t limit, std::vector<uint8_t>* bytes);

// The folder of the running executable, in CP932 with a trailing `/`; empty
// when it cannot be read or is not expressible in CP932.
std::string ExecutableFolder();

// The folder standing in for the Windows folder: $XDG_CONFIG_HOME, else
// ~/.config; in CP932, no trailing separator. Empty when neither is known.
std::string ConfigFolder();

}  // namespace platform
