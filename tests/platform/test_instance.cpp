// The single-instance lock: one copy per user and display, in the private
// runtime folder or under the abstract fallback, and never stopped by a lock
// that another user planted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "platform/instance.h"

namespace {

constexpr uid_t kNobody = 65534;

std::string FreshName() {
    return "vo-test-" + std::to_string(std::random_device{}());
}

// Whether a second process may take the lock (true) or is refused; display,
// when given, is that process's DISPLAY.
bool SecondCopyMayRun(const std::string& name, const char* display = nullptr) {
    pid_t child = fork();
    if (child == 0) {
        platform::ReleaseInstanceLock();  // the inherited descriptors are not this copy's lock
        if (display) setenv("DISPLAY", display, 1);
        _exit(platform::AcquireInstanceLock(name.c_str()) ? 1 : 0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status) == 1;
}

// A folder of this test's own, made with the given mode.
std::string MakeFolder(const char* name, mode_t mode) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   (std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    chmod(folder.c_str(), mode);
    return folder.string();
}

sockaddr_un AbstractAddress(const std::string& name, socklen_t* length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

class InstanceLock : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        setenv("DISPLAY", ":7", 1);
        unsetenv("WAYLAND_DISPLAY");
        if (GetParam()) {
            runtime_ = MakeFolder("vo-runtime", 0700);
            setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
    }
    void TearDown() override {
        platform::ReleaseInstanceLock();
        if (!runtime_.empty()) std::filesystem::remove_all(runtime_);
    }
    std::string runtime_;
};

TEST_P(InstanceLock, OneCopyPerName) {
    const std::string name = FreshName();
    EXPECT_TRUE(SecondCopyMayRun(name));  // nobody holds it yet
    ASSERT_TRUE(platform::AcquireInstanceLock(name.c_str()));
    EXPECT_TRUE(platform::HoldsInstanceLock());
    EXPECT_FALSE(SecondCopyMayRun(name));
    EXPECT_TRUE(SecondCopyMayRun(name + "-other"));
    platform::ServeInstanceRequests();  // answers the refused copy's request
    platform::ReleaseInstanceLock();
    EXPECT_FALSE(platform::HoldsInstanceLock());
    EXPECT_TRUE(SecondCopyMayRun(name));
}

// Games on two X servers (parallel real-window tests) never block each other.
TEST_P(InstanceLock, OneCopyPerDisplay) {
    const std::string name = FreshName();
    ASSERT_TRUE(platform::AcquireInstanceLock(name.c_str()));
    EXPECT_FALSE(SecondCopyMayRun(name, ":7"));
    EXPECT_TRUE(SecondCopyMayRun(name, ":8"));
}

TEST_P(InstanceLock, NameHoldsTheUserAndTheDisplay) {
    std::string name = platform::InstanceLockName("title");
    EXPECT_NE(name.find(std::to_string(getuid())), std::string::npos) << name;
    EXPECT_NE(name.find(":7"), std::string::npos) << name;
    setenv("DISPLAY", "host/unix:3", 1);
    EXPECT_EQ(platform::InstanceLockName("title").find('/'), std::string::npos);
}

// A socket on the abstract name that does not answer as this user's proves
// nothing: the game takes the next name and runs.
TEST_P(InstanceLock, SilentAbstractSquatterDoesNotStopTheGame) {
    const std::string name = FreshName();
    socklen_t length = 0;
    sockaddr_un address = AbstractAddress(platform::InstanceLockName(name.c_str()), &length);
    int squatter = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(bind(squatter, reinterpret_cast<sockaddr*>(&address), length), 0);  // no listen
    EXPECT_TRUE(platform::AcquireInstanceLock(name.c_str()));
    EXPECT_FALSE(SecondCopyMayRun(name));  // and the lock it took still holds
    close(squatter);
}

INSTANTIATE_TEST_SUITE_P(RuntimeFolderOrAbstract, InstanceLock, testing::Bool());

// A runtime folder others can write is not believed: a lock planted there
// stops nothing.
TEST(InstanceLockPlanted, LockInASharedFolderIsIgnored) {
    setenv("DISPLAY", ":7", 1);
    std::string shared = MakeFolder("vo-shared", 0777);
    setenv("XDG_RUNTIME_DIR", shared.c_str(), 1);
    const std::string name = FreshName();
    std::string planted = shared + "/" + platform::InstanceLockName(name.c_str()) + ".lock";
    int fd = open(planted.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(platform::AcquireInstanceLock(name.c_str()));
    platform::ReleaseInstanceLock();
    close(fd);
    std::filesystem::remove_all(shared);
}

// Another user listening on the abstract name, as a root test can plant it.
TEST(InstanceLockPlanted, AbstractNameOfAnotherUserDoesNotStopTheGame) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to listen as another user";
    setenv("DISPLAY", ":7", 1);
    unsetenv("XDG_RUNTIME_DIR");
    const std::string name = FreshName();
    std::string lockName = platform::InstanceLockName(name.c_str());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t squatter = fork();
    if (squatter == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(1);
        socklen_t length = 0;
        sockaddr_un address = AbstractAddress(lockName, &length);
        int s = socket(AF_UNIX, SOCK_STREAM, 0);
        if (bind(s, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(s, 8) != 0)
            _exit(1);
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the squatter did not start";
    EXPECT_TRUE(platform::AcquireInstanceLock(name.c_str()));
    EXPECT_FALSE(SecondCopyMayRun(name));
    platform::ReleaseInstanceLock();
    kill(squatter, SIGKILL);
    waitpid(squatter, nullptr, 0);
    close(ready[0]);
}

}  // namespace
