#include "platform/instance.h"

#include <sys/socket.h>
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

// The lock is an abstract Unix socket (it vanishes with its holder, so no
// stale lock survives a crash), named from the title, the user id and the
// display: one copy per user's desktop session, as the old session-wide
// mutex allowed.
int lockSocket = -1;

bool LockAddress(const char* cp932Name, sockaddr_un* address, socklen_t* length) {
    std::string name;
    if (!Cp932ToUtf8(cp932Name ? cp932Name : "", &name)) return false;
    name += ":VoMutex:" + std::to_string(getuid());
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !display[0]) display = std::getenv("DISPLAY");
    if (display) name += std::string(":") + display;
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    // sun_path[0] stays 0: the abstract namespace. Over-long names are cut.
    size_t room = sizeof address->sun_path - 1;
    size_t used = name.size() < room ? name.size() : room;
    std::memcpy(address->sun_path + 1, name.data(), used);
    *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + used);
    return true;
}

}  // namespace

bool AcquireInstanceLock(const char* cp932Name) {
    if (lockSocket >= 0) return true;
    sockaddr_un address{};
    socklen_t length = 0;
    if (!LockAddress(cp932Name, &address, &length)) return true;
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) return true;  // no lock to be had: run, as a failed mutex would
    if (bind(s, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(s, 8) == 0) {
        lockSocket = s;
        return true;
    }
    bool taken = errno == EADDRINUSE;
    close(s);
    if (!taken) return true;
    // Another copy holds it: connecting is the request to come to the front.
    int c = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (c >= 0) {
        if (connect(c, reinterpret_cast<sockaddr*>(&address), length) == 0) {
            const char request[] = "raise";
            ssize_t written = write(c, request, sizeof request - 1);
            (void)written;
        }
        close(c);
    }
    return false;
}

void ReleaseInstanceLock() {
    if (lockSocket < 0) return;
    close(lockSocket);
    lockSocket = -1;
}

bool HoldsInstanceLock() {
    return lockSocket >= 0;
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
