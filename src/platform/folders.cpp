#include "platform/folders.h"

#include <SDL.h>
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
    if (folder.empty()) folder = ".";
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return false;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (stat((folder + "/" + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        std::string converted;
        if (Utf8ToCp932(name, &converted)) cp932Names->push_back(converted);
    }
    closedir(dir);
    return true;
}

bool RemoveFile(const char* cp932Path) {
    const std::string path = ResolvePath(cp932Path);
    return !path.empty() && std::remove(path.c_str()) == 0;
}

void WaitForVerticalBlank() {
    int rate = 60;
    SDL_DisplayMode mode{};
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentDisplayMode(0, &mode) == 0 &&
        mode.refresh_rate > 0) {
        rate = mode.refresh_rate;
    }
    // Refreshes counted from a fixed origin: wait for the next boundary.
    static const Uint64 origin = SDL_GetPerformanceCounter();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = frequency / static_cast<Uint64>(rate);
    const Uint64 now = SDL_GetPerformanceCounter();
    const Uint64 next = origin + ((now - origin) / period + 1) * period;
    const Uint64 milliseconds = (next - now) * 1000 / frequency;
    if (milliseconds > 1) SDL_Delay(static_cast<Uint32>(milliseconds - 1));
    while (SDL_GetPerformanceCounter() < next) {
    }
}

}  // namespace platform
