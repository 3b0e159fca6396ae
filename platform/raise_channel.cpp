// SPDX-License-Identifier: GPL-3.0-or-later
// The raise channel over a Unix stream socket: a request is one short line (the word, then a
// space and an activation token when there is one), the answer another.
// Only peers of this user are served; the server works through one epoll descriptor, so its
// owner needs a single readiness watch on it.
#include "platform/raise_channel.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/activation_token.h"
#include "platform/instance_dir.h"

namespace talvenor {

namespace {

constexpr std::string_view kRequest = "TALVENOR-RAISE\n";
constexpr std::string_view kRequestWord = "TALVENOR-RAISE";
constexpr size_t kMaxRequest = kRequestWord.size() + 1 + kMaxActivationToken + 1;
constexpr std::string_view kReply = "OK\n";
constexpr int kBacklog = 64;
constexpr int kMaxEvents = 64;
constexpr int kConnectRetryMs = 10;
// What in the socket's folder may take the socket away, or make room for it again.
constexpr uint32_t kWatchedChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

bool FillAddress(const std::string& path, sockaddr_un& addr) {
    if (path.empty() || path.size() > kMaxSocketPath) return false;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.data(), path.size());
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t nSlash = path.rfind('/');
    return nSlash == std::string::npos ? "." : path.substr(0, nSlash + 1);
}

// Whether a server listens at path (a connection is taken, or the backlog is full).
bool SomeoneListens(const std::string& path) {
    sockaddr_un addr;
    if (!FillAddress(path, addr)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool bListens =
        connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 || errno == EAGAIN;
    close(fd);
    return bListens;
}

// Both ends use this: Converse checks the server before sending it a token, Accept checks a client
// before keeping it. A failed credential lookup counts as another user.
bool PeerIsThisUser(int fd) {
    ucred cred{};
    socklen_t n = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &n) == 0 && cred.uid == getuid();
}

// Waits for fd to become readable until deadlineMs; true when it did.
bool WaitReadable(int fd, int64_t deadlineMs) {
    for (;;) {
        const int64_t nLeft = deadlineMs - RaiseClockMs();
        if (nLeft <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        // A timeout or an interrupted poll goes round again and the time left is worked out
        // afresh. A hang-up or socket error also counts as readable, so the caller's read reports
        // it.
        const int n = poll(&p, 1, int(nLeft));
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
}

// The token a whole request line carries ("" for none); empty for anything but a request.
std::optional<std::string> ParseRequest(std::string_view line) {
    if (line == kRequest) return std::string();
    if (!line.starts_with(kRequestWord) || !line.ends_with('\n')) return std::nullopt;
    // "TALVENOR-RAISE abc\n" is cut to " abc" here and to "abc" after the space test, which
    // "TALVENOR-RAISEabc\n" fails.
    line.remove_prefix(kRequestWord.size());
    line.remove_suffix(1);
    if (!line.starts_with(' ')) return std::nullopt;
    line.remove_prefix(1);
    if (!IsActivationToken(line)) return std::nullopt;
    return std::string(line);
}

// Whether a request line may still become one as more bytes come.
bool MayBecomeRequest(std::string_view part) {
    // Up to 14 bytes must be a beginning of the word: "TALV" may go on, "HELLO" may not.
    if (part.size() <= kRequestWord.size()) return kRequestWord.starts_with(part);
    if (!part.starts_with(kRequestWord) || part[kRequestWord.size()] != ' ') return false;
    part.remove_prefix(kRequestWord.size() + 1);
    return part.empty() || IsActivationToken(part);
}

RaiseReply Converse(int fd, int64_t deadlineMs, const std::string& activationToken) {
    if (!PeerIsThisUser(fd)) return RaiseReply::kUnreachable;
    // Text that is no activation token does not stop the request; it goes out as the bare word.
    const std::string request = IsActivationToken(activationToken)
                                    ? std::string(kRequestWord) + " " + activationToken + "\n"
                                    : std::string(kRequest);
    // A partial send counts as failure and is not resumed. MSG_NOSIGNAL makes a closed peer an
    // error here instead of a SIGPIPE that could end the process.
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size()))
        return RaiseReply::kNoAnswer;
    std::string answer;
    while (answer.size() < kReply.size() && WaitReadable(fd, deadlineMs)) {
        char buf[8];
        // Asking only for what is left of the three reply bytes keeps the read within buf.
        const ssize_t n = read(fd, buf, kReply.size() - answer.size());
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
        if (n > 0) answer.append(buf, size_t(n));
    }
    return answer == kReply ? RaiseReply::kRaised : RaiseReply::kNoAnswer;
}

}  // namespace

int64_t RaiseClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

RaiseReply AskToComeForward(const std::string& path, int nTimeoutMs,
                            const std::string& activationToken) {
    sockaddr_un addr;
    if (!FillAddress(path, addr)) return RaiseReply::kUnreachable;
    // One deadline covers both the connection retries and the wait for the answer.
    const int64_t deadlineMs = RaiseClockMs() + nTimeoutMs;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return RaiseReply::kUnreachable;
    RaiseReply reply = RaiseReply::kUnreachable;
    for (;;) {
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            reply = Converse(fd, deadlineMs, activationToken);
            break;
        }
        // A full backlog: the server is busy, not gone.
        if (errno != EAGAIN && errno != EINTR) break;
        reply = RaiseReply::kNoAnswer;
        // Gives up when the next try would fall on or after the deadline: with 25 ms allowed,
        // tries come at about 0, 10 and 20 ms.
        if (RaiseClockMs() + kConnectRetryMs >= deadlineMs) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kConnectRetryMs));
    }
    close(fd);
    return reply;
}

RaiseServer::~RaiseServer() {
    while (!peers.empty()) Drop(0);
    if (listenFd >= 0 && SocketInPlace()) unlink(path.c_str());
    CloseListener();
    Unwatch();
    if (epollFd >= 0) close(epollFd);
}

bool RaiseServer::Listen(const std::string& socketPath, int64_t nowMs) {
    firstPath = path = socketPath;
    nCheckAtMs = nowMs + kRaiseCheckMs;
    if (epollFd < 0) epollFd = epoll_create1(EPOLL_CLOEXEC);
    if (epollFd < 0) return false;
    Watch();
    Bind(nowMs);
    return Listening();
}

void RaiseServer::Watch() {
    const std::string folder = FolderOf(path);
    if (watchFd >= 0 && folder == watchedFolder) return;
    Unwatch();
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    if (inotify_add_watch(fd, folder.c_str(), kWatchedChanges | IN_ONLYDIR) < 0 ||
        epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &ev) != 0) {
        close(fd);
        return;
    }
    watchFd = fd;
    watchedFolder = folder;
}

void RaiseServer::Unwatch() {
    if (watchFd < 0) return;
    epoll_ctl(epollFd, EPOLL_CTL_DEL, watchFd, nullptr);
    close(watchFd);
    watchFd = -1;
    watchedFolder.clear();
}

// Reads what the watch has to say; a folder that went away ends it (checks on a timer take
// over until it can be watched again).
void RaiseServer::DrainWatch() {
    alignas(inotify_event) char buf[4096];
    bool bGone = false;
    for (;;) {
        const ssize_t n = read(watchFd, buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
            if (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) bGone = true;
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
    if (bGone) Unwatch();
}

void RaiseServer::CloseListener() {
    if (listenFd < 0) return;
    epoll_ctl(epollFd, EPOLL_CTL_DEL, listenFd, nullptr);
    close(listenFd);
    listenFd = -1;
    nResumeAtMs = -1;
}

void RaiseServer::Bind(int64_t nowMs) {
    CloseListener();
    nCheckAtMs = nowMs + kRaiseCheckMs;
    path = firstPath;
    const int nError = BindAt(firstPath);
    if (nError == 0) {
        if (!lastNote.empty()) Note("listening for later starts at " + path);
        lastNote.clear();
        return;
    }
    const std::string why =
        "cannot make the single-instance socket " + firstPath + " (" + std::strerror(nError) + ")";
    const std::string name = firstPath.substr(firstPath.rfind('/') + 1);
    for (const DirCandidate& dir : fallbacks) {
        const std::string place = dir.path + "/" + name;
        // The instance lock says nothing of another folder: a socket there that is listened on
        // belongs to another copy.
        if (place.size() > kMaxSocketPath ||
            !CheckPrivateDir(dir.path, getuid(), dir.bParents).why.empty() ||
            SomeoneListens(place) || BindAt(place) != 0)
            continue;
        path = place;
        Note(why + "; listening at " + path + " instead");
        if (watchFd >= 0) Watch();  // the folder of the socket now
        return;
    }
    Note(why + ", nor in another private folder: a later start cannot bring this window forward");
    if (watchFd >= 0) Watch();  // the first folder, where room may be made
}

int RaiseServer::BindAt(const std::string& place) {
    sockaddr_un addr;
    if (!FillAddress(place, addr)) return ENAMETOOLONG;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return errno;
    // The caller holds the instance lock, so whatever is left at the path is a dead copy's.
    struct stat st {};
    if (lstat(place.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) unlink(place.c_str());
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        chmod(place.c_str(), 0600) != 0 || listen(fd, kBacklog) != 0 ||
        lstat(place.c_str(), &st) != 0 || epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &ev) != 0) {
        const int nError = errno;
        close(fd);
        return nError;
    }
    listenFd = fd;
    nDev = st.st_dev;
    nIno = st.st_ino;
    return 0;
}

void RaiseServer::Note(const std::string& line) {
    if (line == lastNote) return;
    lastNote = line;
    notes.push_back(line);
}

// A listener stays open after its path is deleted or replaced, but new clients can no longer find
// it; comparing device and inode reveals that.
bool RaiseServer::SocketInPlace() const {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_dev == nDev &&
           st.st_ino == nIno;
}

// Erasing shifts later peers down and keeps arrival order, so the front stays the oldest.
// Iterators and references to this peer or later ones are invalid afterwards.
void RaiseServer::Drop(size_t i) {
    epoll_ctl(epollFd, EPOLL_CTL_DEL, peers[i].fd, nullptr);
    close(peers[i].fd);
    peers.erase(peers.begin() + std::ptrdiff_t(i));
}

void RaiseServer::DropOldest() {
    if (!peers.empty()) Drop(0);
}

void RaiseServer::Accept(int64_t nowMs) {
    // The bound keeps a flood of connections from holding the caller; what is left keeps the
    // listener readable for the next Service.
    for (size_t n = 0; n < kMaxRaisePeers && listenFd >= 0 && nResumeAtMs < 0; ++n) {
        const int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EAGAIN || errno == EINTR || errno == ECONNABORTED) {
                if (errno == EAGAIN) return;
                continue;
            }
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                if (!peers.empty()) {
                    // Closing the oldest peer frees a descriptor for the connection still waiting,
                    // and the loop tries again.
                    DropOldest();
                    continue;
                }
                // Nothing of ours to give back: rest, or the waiting connection wakes us at once.
                epoll_ctl(epollFd, EPOLL_CTL_DEL, listenFd, nullptr);
                nResumeAtMs = nowMs + kRaiseAcceptPauseMs;
                return;
            }
            Bind(nowMs);  // the listening socket itself has failed
            return;
        }
        if (!PeerIsThisUser(fd)) {
            close(fd);
            continue;
        }
        if (peers.size() >= kMaxRaisePeers) DropOldest();
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        if (epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &ev) != 0) {
            close(fd);
            continue;
        }
        peers.push_back({fd, nowMs + kRaisePeerTimeoutMs, {}});
    }
}

// True keeps the peer for more bytes. False means the line is complete, can no longer become a
// request, or the connection has ended or failed; Service then parses what was received.
bool RaiseServer::Read(Peer& peer) {
    char buf[kMaxRequest + 1];
    const size_t nWant = kMaxRequest + 1 - peer.received.size();
    const ssize_t n = read(peer.fd, buf, nWant);
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    if (n == 0) return false;
    peer.received.append(buf, size_t(n));
    return peer.received.find('\n') == std::string::npos && MayBecomeRequest(peer.received);
}

int RaiseServer::Service(int64_t nowMs) {
    if (epollFd < 0) {
        // No descriptor to wait on was to be had: tried again at each check.
        if (nowMs >= nCheckAtMs && !path.empty()) Listen(path, nowMs);
        return 0;
    }
    if (nResumeAtMs >= 0 && nowMs >= nResumeAtMs) {
        nResumeAtMs = -1;
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = listenFd;
        if (epoll_ctl(epollFd, EPOLL_CTL_ADD, listenFd, &ev) != 0) Bind(nowMs);
    }
    if (watchFd < 0 && nowMs >= nCheckAtMs) {
        nCheckAtMs = nowMs + kRaiseCheckMs;
        Watch();
        if (!Listening() || !SocketInPlace()) Bind(nowMs);
    }
    epoll_event events[kMaxEvents];
    const int nEvents = epoll_wait(epollFd, events, kMaxEvents, 0);
    bool bAcceptable = false;
    int nRaised = 0;
    // Connections already open are heard before new ones may push them out.
    for (int e = 0; e < nEvents; ++e) {
        const int fd = events[e].data.fd;
        if (fd == watchFd) {
            DrainWatch();
            // The folder changed: the socket may be gone or replaced, or room made for it.
            if (!Listening() || !SocketInPlace()) Bind(nowMs);
            continue;
        }
        if (fd == listenFd) {
            if (events[e].events & (EPOLLERR | EPOLLHUP))
                Bind(nowMs);
            else
                bAcceptable = true;
            continue;
        }
        const auto it =
            std::find_if(peers.begin(), peers.end(), [fd](const Peer& p) { return p.fd == fd; });
        if (it == peers.end()) continue;
        if (Read(*it)) continue;
        if (const std::optional<std::string> token = ParseRequest(it->received)) {
            (void)!send(it->fd, kReply.data(), kReply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            ++nRaised;
            if (!token->empty()) activationToken = *token;
        }
        Drop(size_t(it - peers.begin()));
    }
    if (bAcceptable) Accept(nowMs);

    while (!peers.empty() && peers.front().deadlineMs <= nowMs) Drop(0);
    return nRaised;
}

int64_t RaiseServer::NextWakeMs(int64_t nowMs) const {
    int64_t at = watchFd < 0 ? nCheckAtMs : INT64_MAX;
    if (!peers.empty()) at = std::min(at, peers.front().deadlineMs);
    if (nResumeAtMs >= 0) at = std::min(at, nResumeAtMs);
    if (at == INT64_MAX) return -1;
    return std::max<int64_t>(0, at - nowMs);
}

}  // namespace talvenor
