// SPDX-License-Identifier: GPL-3.0-or-later
// The single-instance lock: a kernel lock (flock) on a regular file, one per user and display,
// released by the kernel when its holder ends, whatever the file contains.
#ifndef PLATFORM_INSTANCE_LOCK_H
#define PLATFORM_INSTANCE_LOCK_H

#include <cstddef>
#include <string>
#include <vector>

namespace talvenor {

// Longest display tag kept whole in a file name; longer ones are shortened and given a hash.
constexpr size_t kMaxDisplayTag = 16;

// The display a window would open on, as a tag for file names: ":0" for DISPLAY ":0", ":0.0" or
// "unix:0", "host:10" for "host:10.0", ":0.1" for another screen, the Wayland socket's name when
// only WAYLAND_DISPLAY is set; empty when neither is set.
std::string DisplayTag(const char* x11Display, const char* waylandDisplay);
// DisplayTag of this process's environment.
std::string CurrentDisplayTag();
// The file name stem of a lock name and display tag: "talvenor-<hash of name>@<tag>", with
// "none" for the tag when there is no display.
std::string InstanceStem(const std::string& name, const std::string& tag);
// The longest stem any display tag gives for this name.
size_t LongestInstanceStem(const std::string& name);

enum class LockState {
    kTaken,   // this process holds the lock
    kHeld,    // a live process holds it
    kFailed,  // it cannot be taken (nError says why)
};

struct LockResult {
    LockState state;
    int fd = -1;  // the open lock file while taken
    int nError = 0;
    std::string what;  // the step that failed
};

// Takes the lock at path without waiting. Whatever lies at path that is not a regular file (a
// directory, a link, a FIFO) is cleared away first; a regular file's content is never read.
LockResult TakeInstanceLock(const std::string& path);
// True when a live process holds the lock at path (the probe never creates or clears anything).
bool InstanceLockHeld(const std::string& path);
// The stems (dir + '/' + stem) of this name's locks in dir that live processes hold, for any
// display, the longest held first.
std::vector<std::string> HeldInstanceStems(const std::string& dir, const std::string& name);
// Gives the lock up (closes fd).
void ReleaseInstanceLock(int fd);

}  // namespace talvenor

#endif  // PLATFORM_INSTANCE_LOCK_H
