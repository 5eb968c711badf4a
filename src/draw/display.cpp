/*
 * Builds the drawing state the rest of the engine shares and takes it down again. Screen settles
 * the colour depth, creates the back buffer and the internal objects, derives the pixel format
 * from the back buffer's masks, and then starts sound, input and fonts. Release undoes the
 * surfaces, and Screen calls it first, so setup can be repeated. The depth wishes and the depth
 * check feed Screen and belong before it, while the device context functions need the back buffer
 * it makes.
 */
#include "draw/display.h"

#include <cstdio>
#include <cstring>

#include "draw/pixel_tables.h"
#include "draw/present.h"
#include "draw/sprites.h"
#include "platform/device_context.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "sound/midi.h"
#include "sound/sound.h"
#include "system/error_box.h"
#include "system/input.h"
#include "system/joystick.h"
#include "system/services.h"
#include "system/shell_state.h"
#include "text/fonts.h"

namespace voDraw {

int32_t screenWidth = 0;
int32_t screenHeight = 0;
Rect clipWindow = {0, 0, 0, 0};
int32_t displayDepth = 16;
int32_t hardwareDevice = 0;
int32_t stretchSupported = 0;
Rect presentSource = {0, 0, 0, 0};
bool displayReady = false;
platform::Surface* backSurface = nullptr;
platform::DeviceContext* backDC = nullptr;

namespace {

// Depths to try in full screen when displayDepth is refused; 0 means no such fallback.
int32_t fallbackDepth1 = 0;
int32_t fallbackDepth2 = 0;

constexpr const char* kOperation = "voDraw::Screen";

constexpr const char* kNoModeChange =
    "\x89\xf0\x91\x9c\x93\x78\x82\xaa\x95\xcf\x8d\x58\x82\xc5\x82\xab\x82\xdc\x82\xb9"
    "\x82\xf1";  // 解像度が変更できません
constexpr const char* kNoPrimary =
    "\x95\x5c\x89\xe6\x96\xca\x82\xaa\x90\xb6\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9"
    "\x82\xf1";  // 表画面が生成できません
constexpr const char* kNoBackSurface =
    "\x97\xa0\x89\xe6\x96\xca\x82\xaa\x90\xb6\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9"
    "\x82\xf1";  // 裏画面が生成できません
constexpr const char* kNoPixelFormat =
    "\x83\x73\x83\x4e\x83\x5a\x83\x8b\x8f\xee\x95\xf1\x82\xaa\x8e\xe6\x93\xbe\x82\xc5\x82\xab"
    "\x82\xdc\x82\xb9\x82\xf1";  // ピクセル情報が取得できません

// One entry per internal object, indexed by object id: the name goes into its record, the failure
// text into the error box. Both are used as strings unchecked, so a higher kFirstFreeObject needs
// a new entry here, or its pointers are null.
struct InternalObject {
    const char* name;
    const char* failure;
};

constexpr InternalObject kInternalObjects[kFirstFreeObject] = {
    {"\x93\xe0\x95\x94\x97\x70\x82\x50",  // 内部用１
     "Buffer\x83\x58\x83\x76\x83\x89\x83\x43\x83\x67\x82\xaa\x90\xb6\x90\xac\x82\xc5\x82\xab"
     "\x82\xdc\x82\xb9\x82\xf1"},         // Bufferスプライトが生成できません
    {"\x93\xe0\x95\x94\x97\x70\x82\x51",  // 内部用２
     "Screen\x83\x58\x83\x76\x83\x89\x83\x43\x83\x67\x82\xaa\x90\xb6\x90\xac\x82\xc5\x82\xab"
     "\x82\xdc\x82\xb9\x82\xf1"},         // Screenスプライトが生成できません
    {"\x93\xe0\x95\x94\x97\x70\x82\x52",  // 内部用３
     "Font\x83\x58\x83\x76\x83\x89\x83\x43\x83\x67\x82\xaa\x90\xb6\x90\xac\x82\xc5\x82\xab"
     "\x82\xdc\x82\xb9\x82\xf1"},         // Fontスプライトが生成できません
    {"\x93\xe0\x95\x94\x97\x70\x82\x53",  // 内部用４
     "Font\x83\x6f\x83\x62\x83\x74\x83\x40\x83\x58\x83\x76\x83\x89\x83\x43\x83\x67\x82\xaa\x90"
     "\xb6\x90\xac\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"},  // Fontバッファスプライトが生成できません
};

// A display that cannot be set up leaves nothing to draw on: the program
// ends after the box.
int Fail(const char* message) {
    voSystem::ErrorBox(kOperation, message, 0);
    voSystem::EndIfError();
    return 0;
}

// The emulated display changes mode only to the desktop's own depth.
bool SetDisplayMode(int depth) {
    return depth == platform::DisplayDepth();
}

}  // namespace

// Returns 1 when all is set up and 0 after a failed step. A width of -1 takes both sizes from the
// window. Calling it again empties every sprite object, so pictures must be loaded anew.
int Screen(int width, int height, int memoryMode) {
    // A second setup gives back the first one's surfaces instead of losing them.
    Release();
    displayReady = false;
    backSurface = nullptr;
    voSystem::errorFlag = 0;
    if (width == -1) {
        width = voSystem::windowWidth;
        height = voSystem::windowHeight;
    }
    screenWidth = width;
    screenHeight = height;
    clipWindow = {0, 0, width, height};
    // The software display is always there: no device to choose, no
    // cooperation level to refuse, hardwareDevice stays 0.
    hardwareDevice = 0;
    // Set before any surface exists, because Release frees surfaces only while this is true: if an
    // internal object cannot be made, the next Release still gives back the back buffer and the
    // objects made before it.
    displayReady = true;
    if (voSystem::fullScreen) {
        // displayDepth ends up holding the depth that was accepted. With a 32-bit desktop, a wish
        // of 16 and a first fallback of 32, the first try fails, displayDepth becomes 32 and the
        // second try succeeds.
        bool changed = SetDisplayMode(displayDepth);
        if (!changed && fallbackDepth1 != 0) {
            displayDepth = fallbackDepth1;
            changed = SetDisplayMode(displayDepth);
        }
        if (!changed && fallbackDepth2 != 0) {
            displayDepth = fallbackDepth2;
            changed = SetDisplayMode(displayDepth);
        }
        if (!changed) return Fail(kNoModeChange);
    } else {
        displayDepth = ColorDepth();
    }
    // The primary surface is the window itself, presented through the platform.
    if (!platform::HasMainWindow()) return Fail(kNoPrimary);
    backSurface = platform::CreateSurface(width, height);
    if (backSurface == nullptr) return Fail(kNoBackSurface);
    // Presentation compares only the tiles its writes may have changed.
    platform::KeepWriteMarks(backSurface, true);
    for (int id = 0; id < kFirstFreeObject; ++id) {
        SpriteObject& r = objectTable[id];
        // Release has already given back any old surface, so clearing the record here loses none.
        ClearRecord(&r);
        r.surface = platform::CreateSurface(width, height);
        if (r.surface == nullptr) return Fail(kInternalObjects[id].failure);
        // Pixels of value 0 in an internal object are transparent to keyed copies.
        SetSurfaceColorKey(r.surface, 0);
        std::snprintf(r.name, sizeof r.name, "%s", kInternalObjects[id].name);
        r.width = static_cast<uint16_t>(width);
        r.height = static_cast<uint16_t>(height);
    }
    // The software blitter stretches.
    stretchSupported = 1;
    // The masks come from the back buffer, so this must follow its creation; the 16-bit tables
    // below in turn need the finished pixelFormat.
    if (!DerivePixelFormat(backSurface->maskR, backSurface->maskG, backSurface->maskB,
                           &pixelFormat)) {
        return Fail(kNoPixelFormat);
    }
    BuildSineTable();
    if (ColorDepth() == 16) Build16BitTables(pixelFormat);
    for (int id = kFirstFreeObject; id < kObjectCount; ++id) ClearRecord(&objectTable[id]);
    viewerPageObject = 0;
    viewerTileObject = 0;
    presentSource = {0, 0, width, height};
    voSystem::clientScreenRect = {voSystem::clientOriginX, voSystem::clientOriginY,
                                  voSystem::clientOriginX + width,
                                  voSystem::clientOriginY + height};
    // The services start after the last step that can fail, so a failed display setup returns
    // without having started them.
    voSound::Init();
    voSound::ClearTable();
    MidiInit();
    voSystem::InitInput();
    EnumerateFonts();
    JoyInit();
    if (voSystem::clipCursorInWindow) voSystem::ConfineCursor();
    return 1;
}

void Release() {
    // The device context is opened on the back buffer, so it has to be closed before that surface
    // is released.
    ReleaseBackDC();
    if (displayReady) {
        for (SpriteObject& r : objectTable) {
            if (r.surface == nullptr) continue;
            platform::ReleaseSurface(r.surface);
            ClearRecord(&r);
        }
        platform::ReleaseSurface(backSurface);
        backSurface = nullptr;
        displayReady = false;
    }
}

// Stored unchecked, and reset to the whole screen by Screen. Clipped copies trust it instead of
// the surface size: with a window wider than the destination, a copy that reaches past the edge is
// refused whole rather than trimmed.
void SetClipWindow(int left, int top, int right, int bottom) {
    clipWindow = {left, top, right, bottom};
}

// Only records the wishes; the next full-screen Screen tries them in this order. A windowed Screen
// replaces displayDepth with the desktop's depth.
void SetDisplayDepth(int depth, int fallback1, int fallback2) {
    displayDepth = depth;
    fallbackDepth1 = fallback1;
    fallbackDepth2 = fallback2;
}

int ColorDepth() {
    return platform::DisplayDepth();
}

int IsWindowed() {
    return voSystem::fullScreen == 0 ? 1 : 0;
}

// Returns 1 to go on and 0 once shutdown has been run. Call it before Screen: a windowed Screen
// sets displayDepth to the desktop's depth, after which the comparison here can no longer find a
// shortfall, and the switch to full screen is read by Screen.
int CheckColorDepth(const char* settingsFile) {
    int colourClass = 0;
    if (displayDepth == 8) colourClass = 1;
    if (displayDepth == 16) colourClass = 2;
    if (displayDepth == 24 || displayDepth == 32) colourClass = 3;
    if (colourClass == 0) return 1;
    if (voSystem::fullScreen || ColorDepth() >= displayDepth) return 1;
    static constexpr const char* kColourNames[4] = {"16", "256", "65536",
                                                    "1670\x96\x9c"};  // 1670万
    // The first %s names the class below the wanted one, the other the wanted class. A wish of 16
    // bits gives class 2, so the box says 256 and then 65536.
    voSystem::InfoBox(
        "\x81\x40\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x8f\xf3\x91\xd4\x82\xc5\x8e\xc0\x8d\x73"
        "\x82\xb5\x82\xe6\x82\xa4\x82\xc6\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x82\xaa\x81\x41"
        // 　ウィンドウ状態で実行しようとしていますが、
        "\x89\xe6\x96\xca\x82\xaa%s\x90\x46\x88\xc8\x89\xba\x82\xc9\x90\xdd\x92\xe8\x82\xb3\x82\xea"
        "\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42\n"
        // 画面が%s色以下に設定されています。
        "\x90\xb3\x82\xb5\x82\xad\x93\xae\x8d\xec\x82\xb3\x82\xb9\x82\xe9\x82\xc9\x82\xcd\x81\x41"
        "%s\x90\x46\x88\xc8\x8f\xe3\x82\xc9\x90\xdd\x92\xe8\x82\xb7\x82\xe9\x82\xa9\x81\x41"
        // 正しく動作させるには、%s色以上に設定するか、
        "\x83\x74\x83\x8b\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x82\xc5\x8e\xc0\x8d\x73\x82\xb3"
        "\x82\xb9\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81\x42",
        // フルスクリーンで実行させて下さい。
        kColourNames[colourClass - 1], kColourNames[colourClass]);
    // An empty name offers no choice and shuts down. "*" asks and switches for this run alone;
    // another name also gets the number 1 written to it, so the answer is kept.
    if (settingsFile[0] == '\0') {
        voSystem::RunShutdown();
        return 0;
    }
    const bool star = std::strcmp(settingsFile, "*") == 0;
    const int yes = voSystem::AskYesNo(
        star
            ? "\x83\x74\x83\x8b\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x82\xc9\x90\xd8\x82\xe8"
              "\x8a\xb7\x82\xa6\x82\xdc\x82\xb7\x82\xa9\x81\x48"  // フルスクリーンに切り換えますか？
            : "\x83\x74\x83\x8b\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x82\xc9\x90\xdd\x92\xe8"
              "\x82\xb5\x92\xbc\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48");  // フルスクリーンに設定し直しますか？
    if (!yes) {
        voSystem::RunShutdown();
        return 0;
    }
    if (!star) voSystem::WriteNumber(settingsFile, 1);
    voSystem::fullScreen = 1;
    return 1;
}

}  // namespace voDraw

namespace voDraw {

// Opens the context once and keeps it for later callers. Nothing counts the users: after two calls
// here, the first ReleaseBackDC closes it for both.
void GetBackDC() {
    if (backDC == nullptr && backSurface != nullptr)
        backDC = platform::OpenDeviceContext(backSurface);
}

void ReleaseBackDC() {
    if (backDC == nullptr) return;
    platform::CloseDeviceContext(backDC);
    backDC = nullptr;
}

}  // namespace voDraw
