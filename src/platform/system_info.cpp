/*
 * Asks libc for the local time, the free disk space and the free memory; the three queries keep no
 * state and do not depend on each other.
 */
#include "platform/system_info.h"

#include <sys/statvfs.h>
#include <sys/sysinfo.h>

#include <ctime>

namespace platform {

LocalTime Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

uint64_t DiskFreeBytes(const char* utf8Path) {
    struct statvfs info {};
    if (!utf8Path || statvfs(utf8Path, &info) != 0) return 0;
    // f_bavail counts blocks of f_frsize bytes open to ordinary users; widening one factor first
    // makes the product 64-bit.
    return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

uint64_t FreeMemoryBytes() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    return (static_cast<uint64_t>(info.freeram) + info.bufferram) * info.mem_unit;
}

}  // namespace platform
