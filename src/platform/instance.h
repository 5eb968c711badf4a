// One running copy per user and display: a lock named from the title, the
// user and the display, kept where only the user can reach it (the runtime
// folder), or else under an abstract name believed only when its holder is
// the same user. A second copy asks the first to bring its window to the front.
#pragma once

#include <string>

namespace platform {

// True when this copy holds the lock, or when no lock can be had. False when
// another copy of the same user on the same display holds it; that copy has
// then been asked to raise its window. A lock held by another user never
// stops this copy.
bool AcquireInstanceLock(const char* cp932Name);
void ReleaseInstanceLock();
bool HoldsInstanceLock();

// The lock's name: the title, the user id and the display (WAYLAND_DISPLAY,
// else DISPLAY). The runtime folder holds NAME.lock and NAME.sock; the
// fallback is the abstract socket NAME (then NAME:1, NAME:2, ... past names
// held by other users).
std::string InstanceLockName(const char* cp932Name);

// Answers raise requests from later copies; called while the queue is read.
void ServeInstanceRequests();

}  // namespace platform
