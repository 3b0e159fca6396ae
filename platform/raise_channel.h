// SPDX-License-Identifier: GPL-3.0-or-later
// The raise channel: a Unix socket in the private instance directory through which a later start
// asks the running copy to bring its window forward, with the activation token that lets it. The
// server side never stops listening: it caps its open connections, drops each after a short time,
// and listens again when its socket goes (watched, not polled: at rest nothing wakes it); where
// the socket cannot be made (a full folder) it is made in the next private folder instead.
#ifndef PLATFORM_RAISE_CHANNEL_H
#define PLATFORM_RAISE_CHANNEL_H

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/instance_dir.h"

namespace talvenor {

// Connections served at once; a new one past this closes the oldest.
constexpr size_t kMaxRaisePeers = 16;
// How long a connection may take to send its one-line request.
constexpr int64_t kRaisePeerTimeoutMs = 1000;
// How often the server checks that its socket is still in place when its folder cannot be
// watched (no inotify instance to be had).
constexpr int64_t kRaiseCheckMs = 2000;
// How long accepting rests when the process is out of descriptors.
constexpr int64_t kRaiseAcceptPauseMs = 100;

enum class RaiseReply {
    kRaised,       // the running copy answered
    kNoAnswer,     // it took the request but did not answer in time
    kUnreachable,  // nothing listens at the path
};

// Milliseconds on a steady clock: the time base of RaiseServer.
int64_t RaiseClockMs();
// Asks the server at path to bring its window forward, waiting up to nTimeoutMs, passing on
// activationToken when it is one (IsActivationToken).
RaiseReply AskToComeForward(const std::string& path, int nTimeoutMs,
                            const std::string& activationToken = {});

class RaiseServer {
  public:
    RaiseServer() = default;
    ~RaiseServer();
    RaiseServer(const RaiseServer&) = delete;
    RaiseServer& operator=(const RaiseServer&) = delete;

    // Folders where the socket is made, under the same name, when it cannot be made at its path:
    // tried in order, each made private first (CheckPrivateDir). Call before Listen.
    void FallBackTo(std::vector<DirCandidate> dirs) { fallbacks = std::move(dirs); }
    // Listens at path (replacing a socket left there), else in the first fallback folder where
    // it can; false when it can nowhere (Service retries).
    bool Listen(const std::string& path, int64_t nowMs);
    // The socket listened at: the path given to Listen or one in a fallback folder; the path given
    // while listening nowhere.
    const std::string& Path() const { return path; }
    // Lines for the user on where the server listens, each said once when it changes: a socket
    // that could not be made and where it is instead, or that no later start can reach this
    // copy; handed out once.
    std::vector<std::string> TakeNotes() { return std::exchange(notes, {}); }
    // A descriptor that is readable whenever Service has work to do.
    int EventFd() const { return epollFd; }
    // Accepts, reads and answers what is ready, drops connections past their time, and listens
    // again when the socket has gone; returns how many valid requests were answered.
    int Service(int64_t nowMs);
    // Milliseconds from nowMs until Service is due without an event; -1 when only an event
    // makes it due.
    int64_t NextWakeMs(int64_t nowMs) const;
    // True while changes in the socket's folder wake the server (else it checks on a timer).
    bool Watching() const { return watchFd >= 0; }
    // The connections open now.
    size_t OpenPeers() const { return peers.size(); }
    // True while a socket of this server is bound and listening.
    bool Listening() const { return listenFd >= 0; }
    // The activation token of the latest answered request that carried one, handed out once;
    // empty when there is none.
    std::string TakeActivationToken() { return std::exchange(activationToken, {}); }

  private:
    struct Peer {
        int fd;
        int64_t deadlineMs;
        std::string received;
    };
    void Bind(int64_t nowMs);
    int BindAt(const std::string& place);  // 0, or the errno of the step that failed
    void Note(const std::string& line);
    void CloseListener();
    void Accept(int64_t nowMs);
    bool Read(Peer& peer);  // false when the peer is done with
    void DropOldest();
    void Drop(size_t i);
    bool SocketInPlace() const;
    void Watch();
    void Unwatch();
    void DrainWatch();

    std::string firstPath;  // as given to Listen
    std::string path;       // the socket's place now
    std::vector<DirCandidate> fallbacks;
    std::vector<std::string> notes;
    std::string lastNote;
    int epollFd = -1;
    int listenFd = -1;
    int watchFd = -1;  // inotify on the folder of path
    std::string watchedFolder;
    dev_t nDev = 0;
    ino_t nIno = 0;
    int64_t nCheckAtMs = 0;    // unwatched only
    int64_t nResumeAtMs = -1;  // accepting rests until then (-1: not resting)
    std::deque<Peer> peers;    // oldest first
    std::string activationToken;
};

}  // namespace talvenor

#endif  // PLATFORM_RAISE_CHANNEL_H
