#include "platform/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cp932.h"
#include "platform/window.h"

namespace platform {
namespace {

// Abstract names have no permissions, so another user may hold one of ours:
// the fallback walks this many numbered names past such squatters.
constexpr int kAbstractNames = 16;
constexpr char kRaiseRequest[] = "raise";

// The held lock: a flocked file in the runtime folder with a socket beside it
// for raise requests, or, without a private runtime folder, a listening
// abstract socket. Both vanish with their holder, so no stale lock survives a
// crash.
int lockFile = -1;
int lockSocket = -1;
std::string socketPath;
pid_t holder = 0;  // a forked child never removes its parent's socket

// The user's runtime folder when only the user can reach it, else empty.
std::string PrivateRuntimeFolder() {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (!folder || folder[0] != '/') return {};
    struct stat info {};
    if (stat(folder, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return {};
    return folder;
}

bool FillAddress(const std::string& name, bool abstract, sockaddr_un* address, socklen_t* length) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    size_t room = sizeof address->sun_path - 1;  // abstract: sun_path[0] stays 0
    if (name.size() > room) return false;
    std::memcpy(address->sun_path + (abstract ? 1 : 0), name.data(), name.size());
    *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (abstract ? 1 : 0) +
                                     name.size() + (abstract ? 0 : 1));
    return true;
}

// Connects to a holder of the address; true, with the request sent, only
// when the holder is this user's.
bool AskOwnCopyToRaise(const sockaddr_un& address, socklen_t length) {
    int c = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (c < 0) return false;
    bool own = false;
    if (connect(c, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        ucred peer{};
        socklen_t size = sizeof peer;
        own = getsockopt(c, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
        if (own) {
            ssize_t written = write(c, kRaiseRequest, sizeof kRaiseRequest - 1);
            (void)written;
        }
    }
    close(c);
    return own;
}

int ListenOn(const sockaddr_un& address, socklen_t length) {
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    if (bind(s, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(s, 8) == 0)
        return s;
    int error = errno;
    close(s);
    errno = error;
    return -1;
}

enum class Outcome { kHeld, kOtherCopy, kUnavailable };

Outcome LockInFolder(const std::string& folder, const std::string& name) {
    std::string base = folder + "/" + name;
    int fd = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Outcome::kUnavailable;
    sockaddr_un address{};
    socklen_t length = 0;
    bool addressed = FillAddress(base + ".sock", false, &address, &length);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool busy = errno == EWOULDBLOCK;
        close(fd);
        if (!busy) return Outcome::kUnavailable;
        if (addressed) AskOwnCopyToRaise(address, length);
        return Outcome::kOtherCopy;
    }
    lockFile = fd;
    // The raise socket of a copy that crashed may still lie there; the lock
    // says it is not in use. Without it (a path too long) the lock still holds.
    if (addressed) {
        unlink(address.sun_path);
        lockSocket = ListenOn(address, length);
        if (lockSocket >= 0) socketPath = address.sun_path;
    }
    return Outcome::kHeld;
}

Outcome LockAbstract(const std::string& name) {
    for (int i = 0; i < kAbstractNames; ++i) {
        sockaddr_un address{};
        socklen_t length = 0;
        std::string numbered = i == 0 ? name : name + ":" + std::to_string(i);
        if (!FillAddress(numbered, true, &address, &length)) return Outcome::kUnavailable;
        int s = ListenOn(address, length);
        if (s >= 0) {
            lockSocket = s;
            return Outcome::kHeld;
        }
        if (errno != EADDRINUSE) return Outcome::kUnavailable;
        // Believed only when the holder is this user's; else try the next name.
        if (AskOwnCopyToRaise(address, length)) return Outcome::kOtherCopy;
    }
    return Outcome::kUnavailable;
}

}  // namespace

std::string InstanceLockName(const char* cp932Name) {
    std::string name;
    if (!Cp932ToUtf8(cp932Name ? cp932Name : "", &name)) name.clear();
    name += ":VoMutex:" + std::to_string(getuid());
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !display[0]) display = std::getenv("DISPLAY");
    if (display) name += std::string(":") + display;
    for (char& c : name)
        if (c == '/') c = '_';  // a file name in the runtime folder
    return name;
}

bool AcquireInstanceLock(const char* cp932Name) {
    if (HoldsInstanceLock()) return true;
    std::string name = InstanceLockName(cp932Name);
    std::string folder = PrivateRuntimeFolder();
    Outcome outcome = folder.empty() ? Outcome::kUnavailable : LockInFolder(folder, name);
    if (outcome == Outcome::kUnavailable) outcome = LockAbstract(name);
    if (outcome == Outcome::kHeld) holder = getpid();
    // No lock to be had: run, as a failed mutex would.
    return outcome != Outcome::kOtherCopy;
}

void ReleaseInstanceLock() {
    if (lockSocket >= 0) close(lockSocket);
    if (!socketPath.empty() && holder == getpid()) unlink(socketPath.c_str());
    if (lockFile >= 0) close(lockFile);
    lockSocket = -1;
    lockFile = -1;
    socketPath.clear();
}

bool HoldsInstanceLock() {
    return lockFile >= 0 || lockSocket >= 0;
}

void ServeInstanceRequests() {
    if (lockSocket < 0) return;
    for (;;) {
        int c = accept4(lockSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) return;
        ucred peer{};
        socklen_t size = sizeof peer;
        bool sameUser =
            getsockopt(c, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
        close(c);
        if (sameUser) RaiseMainWindow();
    }
}

}  // namespace platform
