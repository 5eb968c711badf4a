// What the window shows under a real X server (Xvfb) is the back buffer,
// widened, after every kind of change: a few rectangles, everything, a single
// pixel in a corner, nothing; and after an exposure the whole picture again.
#include <gtest/gtest.h>

// After gtest: Xlib's macros (None, Bool) would spoil its templates.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "draw/draw.h"
#include "platform/events.h"
#include "platform/sdl_internal.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "system/shell.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kStartSeconds = 30;

// One Xvfb for the whole program, on a display number it picks itself, with
// its own home and runtime folders.
class XServer : public ::testing::Environment {
public:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("picoratta-window-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, kStartSeconds * 1000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        std::filesystem::remove_all(folder);
    }

private:
    pid_t pid = -1;
    std::filesystem::path folder;
};

const auto* const server = ::testing::AddGlobalTestEnvironment(new XServer);

uint32_t Wide(uint16_t p) {
    const uint32_t r = ((p >> 11) * 255 + 15) / 31;
    const uint32_t g = (((p >> 5) & 63) * 255 + 31) / 63;
    const uint32_t b = ((p & 31) * 255 + 15) / 31;
    return r << 16 | g << 8 | b;
}

class WindowPixels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::CreateMainWindow("pixels", kWidth, kHeight));
        voSystem::windowWidth = kWidth;
        voSystem::windowHeight = kHeight;
        voDraw::SetKeyColor(0);
        ASSERT_EQ(voDraw::Screen(kWidth, kHeight, 1), 1);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(platform::MainSdlWindow(), &info));
        window = info.info.x11.window;
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        Settle();
    }
    void TearDown() override {
        if (display) XCloseDisplay(display);
        voDraw::Release();
        platform::DestroyMainWindow();
    }

    // Lets the window's events arrive and be taken, as the game loop does.
    void Settle() {
        for (int i = 0; i < 20; ++i) {
            platform::Message message;
            while (platform::TakeMessage(&message)) {
            }
            SDL_Delay(5);
        }
    }

    uint16_t* Row(int y) {
        return reinterpret_cast<uint16_t*>(voDraw::backSurface->pixels +
                                           static_cast<ptrdiff_t>(y) * voDraw::backSurface->pitch);
    }
    // Written straight into memory, as text and shapes do, telling the
    // surface where.
    void Fill(int x, int y, int w, int h, uint16_t colour) {
        for (int r = y; r < y + h; ++r) {
            for (int c = x; c < x + w; ++c) Row(r)[c] = colour;
        }
        platform::MarkWrittenArea(voDraw::backSurface, {x, y, x + w, y + h});
    }

    // Every pixel the X server holds for the window against the back buffer;
    // the number of pixels that differ.
    int Mismatches() {
        XImage* image = XGetImage(display, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
        EXPECT_NE(image, nullptr);
        if (!image) return -1;
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if ((XGetPixel(image, x, y) & 0xFFFFFF) != Wide(Row(y)[x])) ++wrong;
            }
        }
        XDestroyImage(image);
        return wrong;
    }

    // Scribbles over the window behind the game's back.
    void Scribble(bool expose) {
        GC gc = XCreateGC(display, window, 0, nullptr);
        XSetForeground(display, gc, 0x123456);
        XFillRectangle(display, window, gc, 0, 0, kWidth, kHeight);
        XFreeGC(display, gc);
        if (expose) XClearArea(display, window, 0, 0, 0, 0, True);
        XSync(display, False);
    }

    Display* display = nullptr;
    Window window = 0;
    std::mt19937 random{11};
};

TEST_F(WindowPixels, ShowsTheBackBufferAfterEveryKindOfChange) {
    Fill(0, 0, kWidth, kHeight, 0x1234);
    voDraw::Present();
    ASSERT_EQ(Mismatches(), 0) << "the first picture";

    enum class Change { kRectangles, kEverything, kCorner, kNothing };
    struct Case {
        const char* name;
        Change change;
    };
    // After everything changed the next eight pictures go out whole; the
    // other changes come first in each round, so they are found by comparing.
    constexpr Case kCases[] = {
        {"rectangles", Change::kRectangles},
        {"corner", Change::kCorner},
        {"nothing", Change::kNothing},
        {"rectangles again", Change::kRectangles},
        {"corner again", Change::kCorner},
        {"everything", Change::kEverything},
        {"rectangles while whole", Change::kRectangles},
        {"corner while whole", Change::kCorner},
        {"nothing while whole", Change::kNothing},
        {"rectangles while whole again", Change::kRectangles},
        {"corner while whole again", Change::kCorner},
        {"nothing while whole again", Change::kNothing},
        {"rectangles, the last but one whole", Change::kRectangles},
        {"nothing, the last whole", Change::kNothing},
    };
    constexpr int kCorners[4][2] = {
        {0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}};
    for (int round = 0; round < 4; ++round) {
        for (const Case& c : kCases) {
            switch (c.change) {
                case Change::kRectangles:
                    for (int i = 0; i < 12; ++i) {
                        const int w = 1 + static_cast<int>(random() % 150);
                        const int h = 1 + static_cast<int>(random() % 150);
                        Fill(static_cast<int>(random() % (kWidth - w + 1)),
                             static_cast<int>(random() % (kHeight - h + 1)), w, h,
                             static_cast<uint16_t>(random()));
                    }
                    break;
                case Change::kEverything:
                    for (int y = 0; y < kHeight; ++y) {
                        for (int x = 0; x < kWidth; ++x)
                            Row(y)[x] = static_cast<uint16_t>(random());
                    }
                    platform::MarkWritten(voDraw::backSurface);
                    break;
                case Change::kCorner: {
                    const int* corner = kCorners[round];
                    platform::WritePixel(voDraw::backSurface, corner[0], corner[1],
                                         Row(corner[1])[corner[0]] ^ 0x0001);
                    break;
                }
                case Change::kNothing:
                    break;
            }
            voDraw::Present();
            ASSERT_EQ(Mismatches(), 0) << c.name << " in round " << round;
        }
    }
}

TEST_F(WindowPixels, SendsNothingUnchangedButEverythingAfterAnExposure) {
    Fill(0, 0, kWidth, kHeight, 0x0841);
    voDraw::Present();
    ASSERT_EQ(Mismatches(), 0);
    // Spoilt without the game knowing: an unchanged picture is not sent again.
    Scribble(false);
    Settle();
    voDraw::Present();
    EXPECT_EQ(Mismatches(), kWidth * kHeight);
    // Once the window is told it was exposed, the whole picture goes out.
    Scribble(true);
    Settle();
    voDraw::Present();
    EXPECT_EQ(Mismatches(), 0);
}

}  // namespace
