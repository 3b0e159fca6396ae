// SPDX-License-Identifier: GPL-3.0-or-later
// The single-instance rule over the platform's private directory, kernel lock and raise channel.
#include "app/one_instance.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "diag/log.h"
#include "platform/activation_token.h"
#include "platform/install_paths.h"
#include "platform/instance.h"
#include "platform/instance_dir.h"
#include "platform/instance_lock.h"
#include "platform/raise_channel.h"

namespace talvenor {

namespace {

// Limit for one ask at one address; AskAnyPlace gives each fallback folder the full limit again.
constexpr int kAnswerTimeoutMs = 1000;
constexpr int kRetryMs = 50;
// Added to the longest stem so that the folder is chosen with room for the whole file name; both
// suffixes must stay within this length.
constexpr size_t kSuffixLength = 5;  // ".lock", ".sock"

// A line on stderr for the person who started the game, and the same in the log.
void Say(const std::string& line) {
    std::fprintf(stderr, "talvenor: %s\n", line.c_str());
    WriteLog("%s", line.c_str());
}

}  // namespace

std::string InstanceMutexName() {
    return std::string("TALVENORClass") + "-8f2c41d7-6b3e-4a95-b07d-c3e9528a16f4";
}

// Stops answering before giving up the lock, so that a start which then takes the lock does not
// meet this copy still listening.
OneInstance::~OneInstance() {
    StopListening();
    ReleaseInstanceLock(hMutexOneInstance);
}

// Must run before ListenForLaterStarts, which uses the lock, socket path and fallback folders set
// here.
bool OneInstance::Check(const std::string& name) {
    const std::string tag = CurrentDisplayTag();
    szDisplay = tag.empty() ? "none" : tag;
    const InstanceEnv env = CurrentInstanceEnv();
    const size_t nLongestName = LongestInstanceStem(name) + kSuffixLength;
    const InstanceDir dir = ChooseInstanceDir(env, nLongestName);
    for (const std::string& note : dir.notes) {
        // A candidate someone else could reach into is worth telling the user about.
        if (dir.bUnsafeSeen)
            Say(note);
        else
            WriteLog("%s", note.c_str());
    }
    // hMutexOneInstance stays -1 on this path, so ListenForLaterStarts will do nothing.
    if (dir.path.empty()) {
        Say("starting without the single-instance lock");
        return true;
    }
    OfferRuntimeDir(dir.path);
    aSocketFallbacks = CandidatesAfter(env, dir.path, nLongestName);
    const std::string stem = dir.path + "/" + InstanceStem(name, tag);
    szLockPath = stem + ".lock";
    szSocketPath = stem + ".sock";

    // The first copy that comes forward ends this start; if none does, the lock for the empty tag
    // is still tried below.
    if (tag.empty()) {
        // No display to open a window on: bring forward the copy that has run longest elsewhere.
        for (const std::string& other : HeldInstanceStems(dir.path, name)) {
            if (AskAnyPlace(other + ".sock", kAnswerTimeoutMs) == RaiseReply::kRaised) {
                WriteLog("hOther %i  hGlobal %i", 1, 1);
                return false;
            }
        }
    }
    return TakeOrRaise();
}

// Alternates between trying the lock and asking its holder. If the holder quits in the meantime,
// the next round can take the lock and this start becomes the first copy.
bool OneInstance::TakeOrRaise() {
    const int64_t deadline = RaiseClockMs() + kWaitForFirstMs;
    bool bLogged = false;
    for (;;) {
        const LockResult lock = TakeInstanceLock(szLockPath);
        if (lock.state == LockState::kTaken) {
            hMutexOneInstance = lock.fd;
            WriteLog("AlreadyRunning %i  hMutexOneInstance %i", 0, hMutexOneInstance);
            return true;
        }
        if (lock.state == LockState::kFailed) {
            Say("cannot take the single-instance lock (" + lock.what + ": " +
                std::strerror(lock.nError) + "); starting without it");
            return true;
        }
        if (!bLogged) WriteLog("AlreadyRunning %i  hMutexOneInstance %i", 1, -1);
        bLogged = true;
        // A copy that is still starting answers once its window is up.
        const int64_t now = RaiseClockMs();
        // With 3000 ms left the wait is 1000, with 400 left it is 400, and past the deadline it is
        // 1, never zero or negative.
        const int nWait =
            int(std::min<int64_t>(kAnswerTimeoutMs, std::max<int64_t>(deadline - now, 1)));
        if (AskAnyPlace(szSocketPath, nWait) == RaiseReply::kRaised) {
            WriteLog("hOther 1  hGlobal 1");
            const char* wayland = std::getenv("WAYLAND_DISPLAY");
            if (wayland != nullptr && *wayland != '\0' && ActivationToken().empty())
                Say("a copy already runs on display \"" + szDisplay +
                    "\"; the compositor gave no activation token, so it may stay behind");
            return false;
        }
        // Checked only after an ask, so the holder is asked at least once. The lock is still held
        // elsewhere, so this start ends even without an answer.
        if (RaiseClockMs() >= deadline) {
            Say("a copy already runs on display \"" + szDisplay + "\" but does not come forward");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
}

// Only kUnreachable moves on to the next folder; any other reply is final. The file name is kept
// and the folder swapped: "/a/b.sock" is tried as "b.sock" in each fallback.
RaiseReply OneInstance::AskAnyPlace(const std::string& socketPath, int nTimeoutMs) {
    RaiseReply reply = AskToComeForward(socketPath, nTimeoutMs, ActivationToken());
    const std::string name = socketPath.substr(socketPath.rfind('/') + 1);
    for (size_t i = 0; i < aSocketFallbacks.size() && reply == RaiseReply::kUnreachable; ++i)
        reply =
            AskToComeForward(aSocketFallbacks[i].path + "/" + name, nTimeoutMs, ActivationToken());
    return reply;
}

// The flag, not an empty string, marks the token as asked for: empty is a valid answer, and the
// retries must not ask again.
const std::string& OneInstance::ActivationToken() {
    if (!bTokenAsked) {
        szActivationToken = TakeActivationToken(kDesktopId);
        bTokenAsked = true;
    }
    return szActivationToken;
}

void OneInstance::ListenForLaterStarts(Hwnd hwnd) {
    if (hMutexOneInstance >= 0) ListenForLaterInstances(szSocketPath, aSocketFallbacks, hwnd);
}

}  // namespace talvenor
