// Local time and the machine's free disk and memory.
#pragma once

#include <cstdint>

namespace platform {

struct LocalTime {
    int year;
    int month;    // 1 to 12
    int day;      // 1 to 31
    int weekday;  // 0 Sunday to 6 Saturday
    int hour;
    int minute;
    int second;
};
LocalTime Now();

// Free bytes for the user on the file system holding the path; 0 on failure.
uint64_t DiskFreeBytes(const char* utf8Path);

// Available physical memory in bytes; 0 when unknown.
uint64_t FreeMemoryBytes();

}  // namespace platform
