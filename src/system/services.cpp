/*
 * Resolves the folder that data files live in and groups small file, clock, memory and
 * command-line helpers around it. The number files, ProgramRelativePath and DiskFree get their
 * folder from ModuleFolder, which works it out anew on each call and answers through one shared
 * buffer. ReadInstallRoot has to run before data paths are built if the install root is to count.
 * A step that fails yields empty text, 0 or false, and the caller goes on from there.
 */
#include "system/services.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/system_info.h"
#include "system/text_buffer.h"

namespace voSystem {

// Empty means no install root, and ModuleFolder then uses the program's folder whatever the flag.
char installRoot[256] = {};
char commandLineCopy[kTextBufferSize] = {};

namespace {

constexpr size_t kFolderBufferSize = 256;
// ModuleFolder returns a pointer to this buffer, so a result holds until the next call; copy it to
// keep it longer.
char moduleFolder[kFolderBufferSize] = {};

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Positions of the separators of a CP932 path, trail bytes stepped over.
// Returns how many there are; the last two positions are kept.
int LastSeparators(const char* text, size_t length, size_t* last, size_t* beforeLast) {
    int found = 0;
    for (size_t i = 0; i < length;) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        // A trail byte may be 0x5C, the code of the backslash, so pairs are skipped whole. A lead
        // byte at the very end counts as a single byte.
        if (platform::IsLeadByte(byte) && i + 1 < length) {
            i += 2;
            continue;
        }
        if (IsSeparator(text[i])) {
            *beforeLast = *last;
            *last = i;
            ++found;
        }
        ++i;
    }
    return found;
}

// Whether the last byte of the text is a character of its own (not a trail).
bool LastByteStandsAlone(const char* text, size_t length) {
    // Walks from the front because a byte alone does not tell whether it is a trail. For 'a' and
    // one two-byte character the last start is 1, not 2, so the answer is false.
    size_t i = 0;
    size_t start = 0;
    while (i < length) {
        start = i;
        i += platform::IsLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    }
    return length > 0 && start == length - 1;
}

bool BuildDataPath(const char* fileName, char* path, size_t size) {
    std::string full = std::string(ModuleFolder(1)) + (fileName ? fileName : "");
    // Without the empty-folder test a bare file name would be opened in the working folder
    // instead.
    if (full.size() >= size || ModuleFolder(1)[0] == '\0') return false;
    std::memcpy(path, full.c_str(), full.size() + 1);
    return true;
}

uint32_t Saturated(uint64_t value) {
    // Clamped because a plain cast would wrap: 5 GiB would read as 1 GiB.
    return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

// Set: the folder that stands in for the program's own.
std::string folderOverride;

}  // namespace

void DebugLog(const char* format, ...) {
    // Opened and closed for each message, so a line is handed to the system before the call
    // returns.
    std::FILE* file = platform::OpenFile("DEBUG.TXT", "a");
    if (!file) return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(file, format, arguments);
    va_end(arguments);
    std::fputc('\n', file);
    std::fclose(file);
}

// Must not be null; an empty string brings the program's own folder back.
void SetModuleFolder(const char* cp932Folder) {
    folderOverride = cp932Folder;
}

const char* ModuleFolder(int flag) {
    std::string folder = folderOverride.empty() ? platform::ExecutableFolder() : folderOverride;
    // A folder that is too long gives empty text, since a cut path would name a different folder.
    if (folder.empty() || folder.size() >= kFolderBufferSize) {
        moduleFolder[0] = '\0';
        return moduleFolder;
    }
    if (flag != 0 && installRoot[0] != '\0') {
        size_t last = 0, beforeLast = 0;
        // In "/games/pico/" the separators are at 0, 6 and 11, so beforeLast is 6 and the name is
        // "pico/"; an install root of "/data" gives "/data/pico/".
        int separators = LastSeparators(folder.c_str(), folder.size(), &last, &beforeLast);
        // The program's own folder name with its separator; none at the root.
        std::string name = separators >= 2 ? folder.substr(beforeLast + 1) : std::string();
        folder = std::string(installRoot) + "/" + name;
        if (folder.size() >= kFolderBufferSize) {
            moduleFolder[0] = '\0';
            return moduleFolder;
        }
    }
    std::memcpy(moduleFolder, folder.c_str(), folder.size() + 1);
    return moduleFolder;
}

bool ProgramRelativePath(const std::string& path, std::string* enginePath) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::absolute(path, error);
    std::string folder;
    // Flag 0 leaves the install root out. The folder is turned into UTF-8 to match the path it is
    // compared with.
    if (error || !platform::Cp932ToUtf8(ModuleFolder(0), &folder) || folder.empty()) return false;
    const std::filesystem::path relative = std::filesystem::relative(target, folder, error);
    return !error && !relative.empty() && platform::Utf8ToCp932(relative.string(), enginePath);
}

void ReadInstallRoot(const char* fileName) {
    // Cleared first, so every early return below leaves no install root set.
    installRoot[0] = '\0';
    std::string config = platform::ConfigFolder();
    if (config.empty()) return;
    std::string path = config + "/" + (fileName ? fileName : "");
    std::FILE* file = platform::OpenFile(path.c_str(), "r");
    if (!file) return;
    char line[256];
    bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    if (!read) return;
    size_t length = std::strlen(line);
    // The line end goes first because it hides the separator: "/data/" with CR LF becomes "/data".
    // ModuleFolder puts its own "/" after the root.
    if (length && line[length - 1] == '\n') --length;
    if (length && line[length - 1] == '\r') --length;
    // A final 0x5C that is a trail byte stays, or the last character would be split.
    if (length && IsSeparator(line[length - 1]) && LastByteStandsAlone(line, length)) --length;
    line[length] = '\0';
    CopyText(installRoot, sizeof installRoot, line);
}

void WriteNumber(const char* fileName, int value) {
    char path[kTextBufferSize];
    if (!BuildDataPath(fileName, path, sizeof path)) return;
    std::FILE* file = platform::OpenFile(path, "w");
    if (!file) return;
    std::fprintf(file, "%d", value);
    std::fclose(file);
}

int ReadNumber(const char* fileName) {
    char path[kTextBufferSize];
    if (!BuildDataPath(fileName, path, sizeof path)) return 0;
    std::FILE* file = platform::OpenFile(path, "r");
    if (!file) return 0;
    char text[64];
    size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[length] = '\0';
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would spoil a good
    // number.
    errno = 0;
    long value = std::strtol(text, &end, 10);
    // Text after the digits is accepted, so "12abc" gives 12. The int limits matter where long is
    // wider than int.
    if (end == text || errno == ERANGE || value < INT_MIN || value > INT_MAX) return 0;
    return static_cast<int>(value);
}

void GetDate(int* year, int* month, int* day, char* weekdayName) {
    // 日 月 火 水 木 金 土, Sunday first.
    static constexpr char kNames[7][3] = {"\x93\xfa", "\x8c\x8e", "\x89\xce", "\x90\x85",
                                          "\x96\xd8", "\x8b\xe0", "\x93\x79"};
    platform::LocalTime now = platform::Now();
    *year = now.year;
    *month = now.month;
    *day = now.day;
    std::memcpy(weekdayName, kNames[now.weekday % 7], 3);
}

void GetTime(int* hour, int* minute, int* second) {
    // One reading of the clock, so the three values belong to the same moment.
    platform::LocalTime now = platform::Now();
    *hour = now.hour;
    *minute = now.minute;
    *second = now.second;
}

uint32_t DiskFree(char) {
    std::string folder = platform::ResolvePath(ModuleFolder(0));
    return Saturated(platform::DiskFreeBytes(folder.empty() ? "." : folder.c_str()));
}

uint32_t FreeMemory() {
    return Saturated(platform::FreeMemoryBytes());
}

const char* CommandLine() {
    return commandLineCopy;
}

int OsVersion() {
    return -1;
}

void CopyCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i] ? argv[i] : "";
    }
    // The engine's texts are CP932; words that do not convert stay as given.
    std::string cp932;
    // The joined line is converted in one go; if that fails, the whole line keeps its original
    // bytes.
    if (platform::Utf8ToCp932(line, &cp932)) line = cp932;
    CopyText(commandLineCopy, sizeof commandLineCopy, line.c_str());
}

}  // namespace voSystem
