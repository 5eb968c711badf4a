#include "platform/screenshot_file.h"

#include <cairo.h>
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/window.h"

namespace platform {
namespace {

constexpr int kMostTries = 1000;  // names -2 to -999 after the plain one
bool failureReported = false;

void ReportOnce(const std::string& what) {
    if (failureReported) return;
    failureReported = true;
    std::fprintf(stderr, "picoratta: screenshot not saved: %s\n", what.c_str());
}

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
    const int fd = *static_cast<int*>(closure);
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return CAIRO_STATUS_WRITE_ERROR;
        data += written;
        length -= static_cast<unsigned int>(written);
    }
    return CAIRO_STATUS_SUCCESS;
}

// Gives the written picture its first free name. The picture is written
// under a hidden name first and then linked, so nobody sees a half-written
// file, and link() never replaces a name that exists: two shots in one
// second (or two copies of the game) never overwrite each other.
std::string LinkFreeName(const std::string& folder, const std::string& written, std::string* path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 1; n < kMostTries; ++n) {
        *path = folder + "/picoratta-" + stamp + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        if (link(written.c_str(), path->c_str()) == 0) return {};
        if (errno != EEXIST) return *path + ": " + std::strerror(errno);
    }
    return folder + ": no free name";
}

// The picture into an open file; the error text, or empty when written.
std::string WritePng(const uint32_t* pixels, int width, int height, int fd) {
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels)), CAIRO_FORMAT_RGB24, width,
        height, width * 4);
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, WriteToFile, &fd);
    cairo_surface_destroy(surface);
    const bool closed = close(fd) == 0;
    if (status != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(status);
    if (!closed) return std::strerror(errno);
    return {};
}

}  // namespace

std::string ScreenshotFolder() {
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    if (pictures && pictures[0] == '/') return std::string(pictures) + "/picoratta";
    if (const char* special = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES)) {
        return std::string(special) + "/picoratta";
    }
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) return {};
    return std::string(home) + "/Pictures/picoratta";
}

std::string SaveScreenshot() {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    // Before the first picture there is nothing to save, and nothing wrong.
    if (!LastPicture(&pixels, &width, &height)) return {};
    const std::string folder = ScreenshotFolder();
    if (folder.empty()) {
        ReportOnce("no home folder");
        return {};
    }
    if (g_mkdir_with_parents(folder.c_str(), 0755) != 0) {
        ReportOnce(folder + ": " + std::strerror(errno));
        return {};
    }
    std::string written = folder + "/.picoratta-XXXXXX";
    const int fd = g_mkstemp_full(written.data(), O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
        ReportOnce(folder + ": " + std::strerror(errno));
        return {};
    }
    std::string path;
    std::string failure = WritePng(pixels, width, height, fd);
    failure = failure.empty() ? LinkFreeName(folder, written, &path) : folder + ": " + failure;
    g_remove(written.c_str());
    if (!failure.empty()) {
        ReportOnce(failure);
        return {};
    }
    return path;
}

bool WritePicturePng(const std::string& path) {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    if (!LastPicture(&pixels, &width, &height)) return false;
    const int fd = g_open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return fd >= 0 && WritePng(pixels, width, height, fd).empty();
}

}  // namespace platform
