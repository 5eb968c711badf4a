/*
 * Lists a folder's regular files by name ending, in an order that does not depend on the file
 * system. FindFiles resolves the engine path, filters the directory entries and sorts what
 * remains; the helpers above it fold ASCII letters only.
 */
#include "platform/file_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/cp932.h"
#include "platform/files.h"

namespace platform {
namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EndsWithIgnoringCase(const std::string& text, const char* suffix) {
    const size_t length = std::strlen(suffix);
    if (text.size() < length) return false;
    for (size_t i = 0; i < length; ++i) {
        if (AsciiUpper(text[text.size() - length + i]) != AsciiUpper(suffix[i])) return false;
    }
    return true;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compared as unsigned so that bytes from 0x80 up sort after ASCII even where char is
        // signed.
        return static_cast<unsigned char>(AsciiUpper(x)) < static_cast<unsigned char>(AsciiUpper(y));
    });
}

}  // namespace

std::vector<std::string> FindFiles(const char* cp932Folder, const char* suffix) {
    std::vector<std::string> names;
    const std::string resolved = ResolvePath(cp932Folder);
    const std::string folder = resolved.empty() ? std::string(".") : resolved;
    DIR* dir = opendir(folder.c_str());
    // A folder that cannot be opened gives the same empty list as one without matches.
    if (dir == nullptr) return names;
    while (dirent* entry = readdir(dir)) {
        const std::string utf8 = entry->d_name;
        struct stat info {};
        // stat follows symbolic links, so a link to a regular file is listed too.
        if (stat((folder + "/" + utf8).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        std::string cp932;
        if (!Utf8ToCp932(utf8, &cp932) || !EndsWithIgnoringCase(cp932, suffix)) continue;
        names.push_back(cp932);
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

}  // namespace platform
