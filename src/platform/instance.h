// One running copy per user and display: a lock named from the title. A
// second copy asks the first to bring its window to the front.
#pragma once

namespace platform {

// True when this copy holds the lock. False when another copy of the same
// user holds it; that copy has then been asked to raise its window.
bool AcquireInstanceLock(const char* cp932Name);
void ReleaseInstanceLock();
bool HoldsInstanceLock();

// Answers raise requests from later copies; called while the queue is read.
void ServeInstanceRequests();

}  // namespace platform
