/*
 * Lists the regular files of a folder and removes single files, passing each engine path through
 * ResolvePath first.
 */
#include "platform/folders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/cp932.h"
#include "platform/files.h"

namespace platform {

bool ListFiles(const char* cp932Folder, std::vector<std::string>* cp932Names) {
    cp932Names->clear();
    std::string folder = ResolvePath(cp932Folder);
    // An empty folder name resolves to an empty path, which stands for the current directory.
    if (folder.empty()) folder.push_back('.');
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (stat((folder + "/" + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        std::string converted;
        // Names come in the directory's own order; unlike FindFiles, nothing is sorted here.
        if (Utf8ToCp932(name, &converted)) cp932Names->push_back(converted);
    }
    closedir(dir);
    return true;
}

bool RemoveFile(const char* cp932Path) {
    const std::string path = ResolvePath(cp932Path);
    // The empty check keeps a path that did not resolve from reaching std::remove.
    return !path.empty() && std::remove(path.c_str()) == 0;
}

}  // namespace platform
