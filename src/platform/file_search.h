// Listing a folder, standing in for FindFirstFile/FindNextFile.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The CP932 names of the regular files in a folder (an engine path, resolved
// as OpenFile does) whose names end with suffix, ignoring ASCII case; sorted
// by their upper-cased names, as the folder's own order is arbitrary here.
std::vector<std::string> FindFiles(const char* cp932Folder, const char* suffix);

}  // namespace platform
