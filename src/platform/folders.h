// Folder listings and file removal for engine paths (CP932, `\` separators,
// loose case), resolved as platform::OpenFile resolves them.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The names of the regular files in the folder, in CP932; false when the
// folder cannot be read. Names that do not convert to CP932 are left out.
bool ListFiles(const char* cp932Folder, std::vector<std::string>* cp932Names);

// False when the file was not there or could not be removed.
bool RemoveFile(const char* cp932Path);

}  // namespace platform
