/*
 * Builds message texts in fixed buffers and shows them in modal boxes. An error is shown and
 * recorded in errorFlag, but the program goes on until a caller reaches EndIfError, which runs the
 * shutdown. The information and question boxes share one helper and leave the flag alone.
 */
#include "system/error_box.h"

#include <cstdarg>
#include <cstring>

#include "platform/message_box.h"
#include "platform/window.h"
#include "sound/sound.h"
#include "system/frame_clock.h"
#include "system/services.h"
#include "system/shell_state.h"
#include "system/text_buffer.h"

namespace voSystem {

int32_t errorFlag = 0;
int32_t messageBoxOpen = 0;

namespace {

constexpr char kErrorCaption[] = "\x83\x47\x83\x89\x81\x5b\x94\xad\x90\xb6";    // エラー発生
constexpr char kMessageCaption[] = "\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57";  // メッセージ

// The general boxes: the cursor shown, and the time the box was open kept
// out of frameTime.
bool ShowGeneralBox(platform::BoxKind kind, const char* format, va_list arguments) {
    char text[kTextBufferSize];
    // Two bytes are held back for the line break; the third byte copied below is the new
    // terminator, which replaces the old one.
    size_t length = FormatText(text, sizeof text - 2, format, arguments);
    std::memcpy(text + length, "\r\n", 3);
    // A hidden cursor is turned on for the box and stays on afterwards, with cursorShown kept in
    // step.
    if (cursorShown == 0) {
        platform::ShowCursor(true);
        cursorShown = 1;
    }
    messageBoxOpen = 1;
    bool yes = platform::ShowMessageBox(kind, kMessageCaption, text);
    messageBoxOpen = 0;
    ResetFrameClock();
    return yes;
}

}  // namespace

int ErrorBox(const char* operation, const char* message, int) {
    char text[kTextBufferSize];
    size_t length = CopyText(text, sizeof text, operation);
    // Each piece goes at the running length with the space that is left: "Load" and "no file"
    // become "Load : no file".
    length += CopyText(text + length, sizeof text - length, " : ");
    CopyText(text + length, sizeof text - length, message);
    Beep();
    platform::ShowMessageBox(platform::BoxKind::kWarning, kErrorCaption, text);
    // Set once the box has been closed, so code running while it is open still sees the earlier
    // value.
    errorFlag = 1;
    return 0;
}

int ErrorFlag() {
    return errorFlag;
}

// Does nothing and gives 0 while no error is recorded.
int EndIfError() {
    if (errorFlag) RunShutdown();
    return errorFlag;
}

void Beep() {
    voSound::Beep();
}

void InfoBox(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    ShowGeneralBox(platform::BoxKind::kInformation, format, arguments);
    va_end(arguments);
}

int AskYesNo(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The answer is kept in a variable because va_end has to run before the return.
    bool yes = ShowGeneralBox(platform::BoxKind::kQuestion, format, arguments);
    va_end(arguments);
    return yes ? 1 : 0;
}

}  // namespace voSystem
