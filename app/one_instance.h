// SPDX-License-Identifier: GPL-3.0-or-later
// The single-instance guard: the first start on a display holds a kernel lock for its life; a
// later start there brings the first window forward and ends.
#ifndef APP_ONE_INSTANCE_H
#define APP_ONE_INSTANCE_H

#include <string>
#include <vector>

#include "platform/instance_dir.h"
#include "platform/raise_channel.h"
#include "platform/window.h"

namespace talvenor {

// The lock's name: the window class name followed directly by a fixed suffix.
std::string InstanceMutexName();

// How long a later start waits for a first copy that is still starting up to answer.
constexpr int kWaitForFirstMs = 3000;

class OneInstance {
  public:
    OneInstance() = default;
    ~OneInstance();
    OneInstance(const OneInstance&) = delete;
    OneInstance& operator=(const OneInstance&) = delete;

    // True when this start goes on to open its window: it holds the lock of its display, or no
    // lock can be had at all (said on stderr); false when a running copy was asked to come
    // forward (or runs but would not answer).
    bool Check(const std::string& name);
    // Serves later starts (while this process holds the lock): each brings hwnd forward.
    void ListenForLaterStarts(Hwnd hwnd);

  private:
    bool TakeOrRaise();
    // Asks the copy listening at socketPath, or under its name in a fallback folder (where a copy
    // that could not make its socket beside the lock listens), to come forward.
    RaiseReply AskAnyPlace(const std::string& socketPath, int nTimeoutMs);
    // The activation token passed to the running copy, asked for on first use: the launcher's
    // or the Wayland compositor's; empty when there is none.
    const std::string& ActivationToken();

    int hMutexOneInstance = -1;  // the lock file while held
    std::string szLockPath;
    std::string szSocketPath;
    std::vector<DirCandidate> aSocketFallbacks;  // the candidate folders after the lock's
    std::string szDisplay;
    std::string szActivationToken;
    bool bTokenAsked = false;
};

}  // namespace talvenor

#endif  // APP_ONE_INSTANCE_H
