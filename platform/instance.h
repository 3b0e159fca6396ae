// The single-instance services: a named lock held for the life of the process and a channel,
// reachable only by the same user, through which a later start asks the first to come forward.
#ifndef PLATFORM_INSTANCE_H
#define PLATFORM_INSTANCE_H

#include <string>

#include "platform/window.h"

namespace talvenor {

// Takes the system-wide lock of this name; true when no other process holds it.
bool AcquireInstanceLock(const std::string& name);
// Releases the lock (at exit).
void ReleaseInstanceLock();
// Asks the process holding the lock to bring its window forward; false when it cannot be reached.
bool SignalFirstInstance(const std::string& name);
// Serves SignalFirstInstance for this process: each request brings hwnd to the front.
void ListenForLaterInstances(const std::string& name, Hwnd hwnd);

}  // namespace talvenor

#endif  // PLATFORM_INSTANCE_H
