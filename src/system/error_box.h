// How the engine reports failures, and its two general message boxes. An
// operation that fails shows the error box with its own name and a fixed
// message and gives back 0; the caller goes on.
#pragma once

#include <cstdint>

namespace voSystem {

extern int32_t errorFlag;
extern int32_t messageBoxOpen;

// Beep, then the box "operation : message" captioned "エラー発生";
// sets errorFlag; returns 0. The code is not used.
int ErrorBox(const char* operation, const char* message, int code = 0);
int ErrorFlag();
// After a failure the program ends (the shell's Shutdown); returns errorFlag.
int EndIfError();
void Beep();

void InfoBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// 1 for yes, 0 for no.
int AskYesNo(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace voSystem
