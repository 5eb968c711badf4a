#include "platform/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/cp932.h"

namespace platform {
namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    // lstat looks at the entry itself, so a symbolic link counts as existing even if its target is
    // gone.
    return lstat(path.c_str(), &info) == 0;
}

bool SameIgnoringAsciiCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a);
        unsigned char y = static_cast<unsigned char>(*b);
        if (x >= 'a' && x <= 'z') x -= 'a' - 'A';
        if (y >= 'a' && y <= 'z') y -= 'a' - 'A';
        if (x != y) return false;
    }
    // True only if both strings ended together, so "abc" does not match "abcd".
    return *a == *b;
}

// The entry of the folder whose name matches case-insensitively; of several,
// the smallest by byte order, so the choice does not hang on the directory's
// own order. Empty when none matches.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    // An unreadable folder counts as having no match, and the caller then keeps the name as
    // written.
    if (!dir) return {};
    std::string best;
    while (dirent* entry = readdir(dir)) {
        if (SameIgnoringAsciiCase(entry->d_name, name.c_str()) &&
            (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0)) {
            best = entry->d_name;
        }
    }
    closedir(dir);
    return best;
}

}  // namespace

std::string ResolvePath(const char* cp932Path) {
    std::string path;
    if (!cp932Path || !Cp932ToUtf8(cp932Path, &path) || path.empty()) return {};
    // After conversion a `\` can only be a separator: trail bytes of double-
    // byte characters have become parts of UTF-8 sequences.
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    // From here resolved is empty or ends in `/` whenever a component is appended. With a folder
    // "bmp" holding "SYS_HP.BMP", "BMP\sys_hp.bmp" grows to "bmp/" and then "bmp/SYS_HP.BMP".
    std::string resolved = path[0] == '/' ? "/" : "";
    bool searching = true;  // once a component is missing, the rest is too
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string component = path.substr(start, end - start);
        start = end + 1;
        // Skips the gaps left by leading, doubled or trailing separators: "a//b" becomes "a/b".
        if (component.empty()) continue;
        std::string folder = resolved;
        std::string candidate = resolved + component;
        // The exact name wins over other spellings, and the folder is scanned only when it is
        // absent.
        if (searching && !Exists(candidate)) {
            std::string found = FindIgnoringCase(folder, component);
            if (found.empty()) {
                searching = false;
            } else {
                candidate = resolved + found;
            }
        }
        resolved = candidate;
        if (end < path.size()) resolved += '/';
    }
    return resolved;
}

std::FILE* OpenFile(const char* cp932Path, const char* mode) {
    std::string path = ResolvePath(cp932Path);
    if (path.empty()) return nullptr;
    return std::fopen(path.c_str(), mode);
}

bool ReadWholeFile(const char* cp932Path, uint64_t limit, std::vector<uint8_t>* bytes) {
    bytes->clear();
    std::FILE* file = OpenFile(cp932Path, "rb");
    if (file == nullptr) return false;
    // Room for the whole file at once, so a big picture is not copied again at
    // every growth; the read below still decides what the file holds.
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long length = std::ftell(file);
        if (length > 0 && static_cast<uint64_t>(length) <= limit) {
            bytes->reserve(static_cast<size_t>(length));
        }
        std::rewind(file);
    }
    uint8_t block[65536];
    size_t got;
    bool fits = true;
    while (fits && (got = std::fread(block, 1, sizeof block, file)) > 0) {
        fits = bytes->size() + got <= limit;
        if (fits) bytes->insert(bytes->end(), block, block + got);
    }
    std::fclose(file);
    return fits;
}

std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    // readlink writes no terminating zero, so the length has to be passed.
    std::string path(buffer, static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    path.resize(slash + 1);
    std::string cp932;
    if (!Utf8ToCp932(path, &cp932)) return {};
    return cp932;
}

std::string ConfigFolder() {
    std::string folder;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG specification asks, and HOME is tried
    // instead.
    if (xdg && xdg[0] == '/') {
        folder = xdg;
    } else if (home && home[0]) {
        folder = std::string(home) + "/.config";
    } else {
        return {};
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::string cp932;
    if (!Utf8ToCp932(folder, &cp932)) return {};
    return cp932;
}

}  // namespace platform
