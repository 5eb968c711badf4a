/*
 * Sends a message box to one of three places: a capture if one is set, else an SDL dialog, else
 * standard error, which also serves when the dialog fails. Text arrives as CP932 and is converted
 * for the last two only.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp932.h"
#include "platform/sdl_internal.h"

namespace platform {
namespace {

BoxCapture* capture = nullptr;

// Boxes go to standard error when asked to, and where no one could see them.
bool BoxesOnStderr() {
    const char* mode = std::getenv("VO_MESSAGE_BOXES");
    if (mode && std::strcmp(mode, "stderr") == 0) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) {
        return true;
    }
    // SDL names no current driver before its video part has started, so the requested one is
    // checked too.
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    if (wanted && (std::strcmp(wanted, "dummy") == 0 || std::strcmp(wanted, "offscreen") == 0)) {
        return true;
    }
    return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
}

std::string Readable(const char* cp932) {
    std::string utf8;
    // Text that fails to convert is shown as its raw bytes rather than lost; null becomes empty.
    if (!Cp932ToUtf8(cp932 ? cp932 : "", &utf8)) utf8 = cp932 ? cp932 : "";
    return utf8;
}

}  // namespace

void SetBoxCapture(BoxCapture* c) {
    // The pointer alone is kept, so the capture must outlive its use; null ends capturing.
    capture = c;
}

bool ShowMessageBox(BoxKind kind, const char* cp932Caption, const char* cp932Text) {
    if (capture) {
        ++capture->count;
        capture->kind = kind;
        capture->caption = cp932Caption ? cp932Caption : "";
        capture->text = cp932Text ? cp932Text : "";
        return capture->answer;
    }
    std::string caption = Readable(cp932Caption);
    std::string text = Readable(cp932Text);
    if (!BoxesOnStderr()) {
        SDL_MessageBoxButtonData yesNo[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        };
        SDL_MessageBoxButtonData ok[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
             "OK"},
        };
        bool question = kind == BoxKind::kQuestion;
        SDL_MessageBoxData data{};
        data.flags =
            kind == BoxKind::kInformation ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_WARNING;
        data.window = MainSdlWindow();
        data.title = caption.c_str();
        data.message = text.c_str();
        data.numbuttons = question ? 2 : 1;
        data.buttons = question ? yesNo : ok;
        // Closing the dialog without a button leaves -1, which counts as no. The OK button's 0
        // also gives false, and a failed dialog falls through to standard error.
        int pressed = -1;
        if (SDL_ShowMessageBox(&data, &pressed) == 0) return question && pressed == 1;
    }
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return false;
}

}  // namespace platform
