#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "platform/instance.h"

namespace {

// Whether a second process may take the lock (true) or is refused.
bool SecondCopyMayRun(const std::string& name) {
    pid_t child = fork();
    if (child == 0) {
        platform::ReleaseInstanceLock();  // the inherited descriptor is not this copy's lock
        _exit(platform::AcquireInstanceLock(name.c_str()) ? 1 : 0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status) == 1;
}

TEST(InstanceLock, OneCopyPerName) {
    const std::string name = "vo-test-" + std::to_string(std::random_device{}());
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

}  // namespace
