// The shell's small services: the debug log, the program's folder as the base
// of data paths, one-number files, local date and time, free disk and memory,
// the command line and the system's version. Texts are CP932.
#pragma once

#include <cstdint>
#include <string>

namespace voSystem {

constexpr int kTextBufferSize = 260;  // at most 259 bytes of text

void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The program's folder with a trailing separator. With flag 1 and an install
// root set, the program's own folder name placed under the install root.
// Empty when the folder cannot be known or does not fit 255 bytes.
const char* ModuleFolder(int flag);
// From now on ModuleFolder gives this folder (CP932, with its trailing
// separator) in place of the program's own: for a tool that works on data
// in a folder named on its command line.
void SetModuleFolder(const char* cp932Folder);
void ReadInstallRoot(const char* fileName);
// A path given on the command line (UTF-8, relative to the working folder or
// absolute) as an engine path relative to the program's folder, the form
// the engine's file names take; false when it has none.
bool ProgramRelativePath(const std::string& path, std::string* enginePath);
extern char installRoot[256];

void WriteNumber(const char* fileName, int value);
// 0 when the file is missing or holds no number in range.
int ReadNumber(const char* fileName);

// The weekday name is a 2-byte CP932 character plus its terminating zero.
void GetDate(int* year, int* month, int* day, char* weekdayName);
void GetTime(int* hour, int* minute, int* second);
// Bytes free on the file system of the game's folder (the letter names no
// drive here); 0xFFFFFFFF when more than that is free.
uint32_t DiskFree(char driveLetter);
// Available physical memory; 0xFFFFFFFF when more than that.
uint32_t FreeMemory();
const char* CommandLine();
int OsVersion();  // −1: not a Windows system

extern char commandLineCopy[kTextBufferSize];
// The words after the program's name, joined by spaces, cut at 259 bytes.
void CopyCommandLine(int argc, char** argv);

}  // namespace voSystem
