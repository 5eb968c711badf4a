// Modal message boxes. Without a display, or with VO_MESSAGE_BOXES=stderr in
// the environment, a box writes its caption and text to standard error and
// returns at once (a question is answered no).
#pragma once

#include <string>

namespace platform {

enum class BoxKind { kWarning, kInformation, kQuestion };

// Shows the box over the game window; CP932 caption and text. Returns true
// for a question answered yes, false otherwise.
bool ShowMessageBox(BoxKind kind, const char* cp932Caption, const char* cp932Text);

// Tests capture the boxes: while a capture is set, ShowMessageBox records the
// box there instead of showing it and gives the capture's answer.
struct BoxCapture {
    int count = 0;
    BoxKind kind = BoxKind::kWarning;
    std::string caption;  // CP932, as passed
    std::string text;
    bool answer = false;
};
void SetBoxCapture(BoxCapture* capture);

}  // namespace platform
