// SPDX-License-Identifier: GPL-3.0-or-later
// The raise channel: a request answered, garbage and other users refused, and a server that
// keeps listening through held connections, idle peers, a removed socket and a process out of
// descriptors.
#include "platform/raise_channel.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "platform/activation_token.h"
#include "support/scratch_dir.h"

namespace talvenor {
namespace {

// A raw client connection; -1 when it could not connect.
int Connect(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// True when the server has closed fd (reads end of file, or reset).
bool ClosedByServer(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) != 1) return false;
    char c;
    return recv(fd, &c, 1, MSG_DONTWAIT) <= 0;
}

// The lowest descriptor number free now: the next one the process would get.
int LowestFreeDescriptor() {
    const int fd = dup(0);
    close(fd);
    return fd;
}

class RaiseChannel : public testing::Test {
  protected:
    void SetUp() override {
        path = dir / "t@:0.sock";
        ASSERT_TRUE(server.Listen(path, now));
    }

    // Services the server until nothing is ready (at the fixture's clock); returns the requests.
    int Pump() {
        int n = 0;
        pollfd p{server.EventFd(), POLLIN, 0};
        while (poll(&p, 1, 20) == 1) n += server.Service(now);
        return n + server.Service(now);
    }

    // Asks from another thread while servicing here; the reply and the requests served.
    std::pair<RaiseReply, int> AskWhileServing(int nTimeoutMs = 1000) {
        auto reply = std::async(std::launch::async,
                                [this, nTimeoutMs] { return AskToComeForward(path, nTimeoutMs); });
        int n = 0;
        while (reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            n += Pump();
        return {reply.get(), n};
    }

    ScratchDir dir;
    std::string path;
    int64_t now = 1'000'000;
    RaiseServer server;
};

TEST_F(RaiseChannel, ARequestIsAnsweredAndCounted) {
    struct stat st {};
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(AskWhileServing(), std::make_pair(RaiseReply::kRaised, 1));
    EXPECT_EQ(server.OpenPeers(), 0u);
}

TEST_F(RaiseChannel, AnythingButTheRequestIsDropped) {
    for (const std::string& bytes :
         {std::string("GET / HTTP/1.0\n"), std::string("TALVENOR-RAISE\nmore"),
          std::string("TALVENOR-RAISEX"), std::string("\0\0\0", 3),
          std::string("TALVENOR-RAISE \n"), std::string("TALVENOR-RAISE a b\n"),
          std::string("TALVENOR-RAISE $(reboot)\n"), std::string("TALVENOR-RAISE tok\nmore"),
          "TALVENOR-RAISE " + std::string(kMaxActivationToken + 1, 'a') + "\n"}) {
        const int fd = Connect(path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
        EXPECT_EQ(Pump(), 0) << bytes;
        EXPECT_TRUE(ClosedByServer(fd)) << bytes;
        close(fd);
    }
    EXPECT_EQ(AskWhileServing().first, RaiseReply::kRaised) << "still listening";
}

// The activation token a later start passes on reaches the running copy once; one that could be
// read as something else is never sent.
TEST_F(RaiseChannel, AnActivationTokenIsPassedOnOnce) {
    struct TokenCase {
        std::string sent;
        std::string received;
    };
    const TokenCase cases[] = {
        {"", ""},
        {"b6a3f0e2c9d14e57a8f0_TIME123", "b6a3f0e2c9d14e57a8f0_TIME123"},
        {"gnome-shell/mutter-1234-5678_TIME42", "gnome-shell/mutter-1234-5678_TIME42"},
        {std::string(kMaxActivationToken, 'x'), std::string(kMaxActivationToken, 'x')},
        {"two words", ""},
        {"line\nbreak", ""},
        {std::string(kMaxActivationToken + 1, 'x'), ""},
    };
    for (const TokenCase& c : cases) {
        auto reply = std::async(std::launch::async,
                                [this, &c] { return AskToComeForward(path, 1000, c.sent); });
        int n = 0;
        while (reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            n += Pump();
        EXPECT_EQ(reply.get(), RaiseReply::kRaised) << c.sent;
        EXPECT_EQ(n, 1) << c.sent;
        EXPECT_EQ(server.TakeActivationToken(), c.received) << c.sent;
        EXPECT_EQ(server.TakeActivationToken(), "") << "handed out once";
    }
}

TEST_F(RaiseChannel, HeldConnectionsNeitherPileUpNorBlockARequest) {
    std::vector<int> held;
    for (int i = 0; i < 1050; ++i) {
        held.push_back(Connect(path));
        if (i % 32 == 0) Pump();
    }
    Pump();
    EXPECT_LE(server.OpenPeers(), kMaxRaisePeers);
    EXPECT_EQ(AskWhileServing().first, RaiseReply::kRaised);
    for (int fd : held) close(fd);
}

TEST_F(RaiseChannel, IdleConnectionsAreClosedAfterTheTimeOut) {
    const int fd = Connect(path);
    ASSERT_EQ(send(fd, "TALVENOR", 8, MSG_NOSIGNAL), 8);  // a request that never ends
    Pump();
    EXPECT_EQ(server.OpenPeers(), 1u);
    EXPECT_EQ(server.NextWakeMs(now), kRaisePeerTimeoutMs);
    now += kRaisePeerTimeoutMs;
    server.Service(now);
    EXPECT_EQ(server.OpenPeers(), 0u);
    EXPECT_TRUE(ClosedByServer(fd));
    close(fd);
}

struct SocketLoss {
    const char* pszName;
    void (*lose)(const std::string& path);
};

// At rest nothing is due: the socket's folder is watched, and losing the socket wakes the server
// through its event descriptor, which listens again at once.
TEST_F(RaiseChannel, ALostSocketWakesTheServerWhichListensAgain) {
    const SocketLoss losses[] = {
        {"removed", [](const std::string& p) { unlink(p.c_str()); }},
        {"moved away", [](const std::string& p) { rename(p.c_str(), (p + ".old").c_str()); }},
        {"replaced by a file",
         [](const std::string& p) {
             const std::string other = p + ".new";
             close(open(other.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
             rename(other.c_str(), p.c_str());
         }},
    };
    for (const SocketLoss& loss : losses) {
        SCOPED_TRACE(loss.pszName);
        Pump();  // what the last bind itself changed in the folder
        ASSERT_TRUE(server.Watching());
        EXPECT_EQ(server.NextWakeMs(now), -1) << "at rest nothing is due";
        pollfd p{server.EventFd(), POLLIN, 0};
        EXPECT_EQ(poll(&p, 1, 0), 0);
        loss.lose(path);
        EXPECT_EQ(AskToComeForward(path, 100), RaiseReply::kUnreachable);
        EXPECT_EQ(poll(&p, 1, 0), 1) << "the loss wakes the server";
        server.Service(now);
        EXPECT_TRUE(server.Listening());
        EXPECT_EQ(AskWhileServing().first, RaiseReply::kRaised);
    }
}

// Lowers the soft descriptor limit to leave at most nRoom descriptors; restored at the end.
class TightDescriptors {
  public:
    explicit TightDescriptors(int nRoom) {
        getrlimit(RLIMIT_NOFILE, &old);
        rlimit tight = old;
        tight.rlim_cur = rlim_t(LowestFreeDescriptor() + nRoom);
        bSet = setrlimit(RLIMIT_NOFILE, &tight) == 0;
    }
    ~TightDescriptors() { setrlimit(RLIMIT_NOFILE, &old); }
    bool bSet = false;

  private:
    rlimit old{};
};

TEST_F(RaiseChannel, OutOfDescriptorsItGivesUpItsOldestPeers) {
    std::vector<int> waiting;
    for (int i = 0; i < 8; ++i) waiting.push_back(Connect(path));
    {
        TightDescriptors tight(2);
        ASSERT_TRUE(tight.bSet);
        Pump();
        EXPECT_LE(server.OpenPeers(), 2u);
        EXPECT_TRUE(server.Listening());
    }
    for (int fd : waiting) close(fd);
    EXPECT_EQ(AskWhileServing().first, RaiseReply::kRaised);
}

TEST_F(RaiseChannel, OutOfDescriptorsWithNoPeersItRestsAndListensOn) {
    std::vector<int> waiting;
    for (int i = 0; i < 4; ++i) waiting.push_back(Connect(path));
    {
        TightDescriptors tight(0);
        ASSERT_TRUE(tight.bSet);
        server.Service(now);
        pollfd p{server.EventFd(), POLLIN, 0};
        EXPECT_EQ(poll(&p, 1, 0), 0) << "resting, not spinning on the waiting connections";
        EXPECT_EQ(server.NextWakeMs(now), kRaiseAcceptPauseMs);
        EXPECT_EQ(server.OpenPeers(), 0u);
    }
    now += kRaiseAcceptPauseMs;
    Pump();
    EXPECT_EQ(server.OpenPeers(), waiting.size())
        << "the waiting connections are taken after the rest";
    for (int fd : waiting) close(fd);
    EXPECT_EQ(AskWhileServing().first, RaiseReply::kRaised);
}

TEST_F(RaiseChannel, AnotherUsersRequestIsRefused) {
    if (getuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    chmod(dir.path.c_str(), 0777);
    chmod(path.c_str(), 0777);  // let the other user reach the socket, to see the peer check
    const pid_t child = fork();
    if (child == 0) {
        if (setuid(65534) != 0) _exit(2);
        _exit(AskToComeForward(path, 1000) == RaiseReply::kRaised ? 1 : 0);
    }
    int status = 0, n = 0;
    while (waitpid(child, &status, WNOHANG) == 0) n += Pump();
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A socket that cannot be made beside the lock (here: its folder is missing, as a full folder
// refuses it) is made in the first fallback folder where it can, and said once; a fallback
// where another copy listens is passed over; with none left the server says that no later start
// reaches it, and listens at its own path once that can be made.
TEST(RaiseChannelFallback, TheSocketGoesToTheNextFolderThatTakesIt) {
    ScratchDir dir;
    const std::string first = dir / "gone/t@:0.sock";
    const std::string why =
        "cannot make the single-instance socket " + first + " (No such file or directory)";
    const int64_t now = 1'000'000;
    RaiseServer other;  // another copy, in the first fallback folder
    ASSERT_EQ(mkdir((dir / "taken").c_str(), 0700), 0);
    ASSERT_TRUE(other.Listen(dir / "taken/t@:0.sock", now));

    RaiseServer server;
    server.FallBackTo({{dir / "taken", "temporary", false}, {dir / "cache/t", "cache", true}});
    ASSERT_TRUE(server.Listen(first, now));
    const std::string fallback = dir / "cache/t/t@:0.sock";
    EXPECT_EQ(server.Path(), fallback);
    EXPECT_EQ(server.TakeNotes(),
              std::vector<std::string>{why + "; listening at " + fallback + " instead"});
    struct stat st {};
    ASSERT_EQ(lstat((dir / "cache/t").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the fallback folder is made private";
    auto reply = std::async(std::launch::async, [&] { return AskToComeForward(fallback, 1000); });
    int nRaised = 0;
    while (reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        nRaised += server.Service(now);
    EXPECT_EQ(reply.get(), RaiseReply::kRaised);
    EXPECT_EQ(nRaised, 1);
    EXPECT_TRUE(other.Listening());
    EXPECT_EQ(lstat((dir / "taken/t@:0.sock").c_str(), &st), 0) << "the other copy's socket";

    RaiseServer alone;  // no fallback folder at all
    EXPECT_FALSE(alone.Listen(first, now));
    EXPECT_EQ(alone.TakeNotes(), std::vector<std::string>{why + ", nor in another private folder: "
                                                                "a later start cannot bring this "
                                                                "window forward"});
    alone.Service(now + kRaiseCheckMs);
    EXPECT_EQ(alone.TakeNotes(), std::vector<std::string>{}) << "said once";
    ASSERT_EQ(mkdir((dir / "gone").c_str(), 0700), 0);
    alone.Service(now + 2 * kRaiseCheckMs);
    EXPECT_TRUE(alone.Listening());
    EXPECT_EQ(alone.TakeNotes(),
              std::vector<std::string>{"listening for later starts at " + first});
}

TEST(RaiseChannelClient, NothingListeningOrNoAnswer) {
    ScratchDir dir;
    EXPECT_EQ(AskToComeForward(dir / "none.sock", 200), RaiseReply::kUnreachable);
    EXPECT_EQ(AskToComeForward(std::string(200, 'x'), 200), RaiseReply::kUnreachable);

    // A socket that takes connections but never answers: a copy stuck in a long handler.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const std::string path = dir / "mute.sock";
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(fd, 4), 0);
    EXPECT_EQ(AskToComeForward(path, 200), RaiseReply::kNoAnswer);
    close(fd);
}

}  // namespace
}  // namespace talvenor
