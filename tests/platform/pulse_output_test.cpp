// SPDX-License-Identifier: GPL-3.0-or-later
// The pulseaudio stream against a private server with a null sink (which plays in real time, as a
// sound card does): it renders as the server asks and stops rendering once closed; a path where
// no server listens is refused with the reason.
#include "platform/pulse_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/scratch_dir.h"

extern char** environ;

namespace talvenor {
namespace {

using namespace std::chrono_literals;

constexpr int kRate = 44100;
constexpr int kBufferFrames = 4096;

void CountFrames(void* pContext, float* pStereo, int nFrames) {
    for (int i = 0; i < 2 * nFrames; ++i) pStereo[i] = 0.0f;
    static_cast<std::atomic<long>*>(pContext)->fetch_add(nFrames);
}

// Polls done() until it holds or nWaitMs pass; whether it held.
template <typename Done>
bool WaitUntil(Done done, std::chrono::milliseconds wait = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// A pulseaudio server of the test's own, with a null sink, at dir/native.
class PrivateServer {
  public:
    explicit PrivateServer(const ScratchDir& dir) : socket(dir / "native") {
        const std::string runtime = "XDG_RUNTIME_DIR=" + dir.path, home = "HOME=" + dir.path;
        const std::string protocol = "module-native-protocol-unix socket=" + socket;
        const char* argv[] = {"pulseaudio",
                              "-n",
                              "--daemonize=no",
                              "--exit-idle-time=-1",
                              "--disallow-exit",
                              "-L",
                              protocol.c_str(),
                              "-L",
                              "module-null-sink sink_name=test",
                              nullptr};
        const char* envp[] = {runtime.c_str(), home.c_str(), "PATH=/usr/bin:/bin", nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid, "pulseaudio", &quiet, nullptr, const_cast<char**>(argv),
                         const_cast<char**>(envp)) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&quiet);
    }
    ~PrivateServer() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    // Whether it listens (waits for its socket).
    bool Up() const {
        struct stat st {};
        return pid > 0 && WaitUntil([&] { return stat(socket.c_str(), &st) == 0; });
    }
    std::string Address() const { return "unix:" + socket; }

  private:
    std::string socket;
    pid_t pid = -1;
};

class PulseStream : public testing::Test {
  protected:
    void TearDown() override { unsetenv("PULSE_SERVER"); }
    ScratchDir dir;
};

TEST_F(PulseStream, RendersAsTheServerAsksUntilClosed) {
    PrivateServer server(dir);
    ASSERT_TRUE(server.Up()) << "pulseaudio did not start (tools/install-deps installs it)";
    setenv("PULSE_SERVER", server.Address().c_str(), 1);
    auto* pFrames = new std::atomic<long>{0};
    std::string why;
    PulseOutput* o = OpenPulseOutput(kRate, kBufferFrames, CountFrames, pFrames, why);
    ASSERT_NE(o, nullptr) << why;
    // Played at the sink's pace: half a second of sound past the buffer's first fill.
    EXPECT_TRUE(WaitUntil([&] { return pFrames->load() >= kBufferFrames + kRate / 2; }))
        << pFrames->load() << " frames";
    ClosePulseOutput(o);
    delete pFrames;  // a render after the close would use it (the sanitizer build tells)
}

TEST_F(PulseStream, NoServerAtThePathIsRefusedWithTheReason) {
    setenv("PULSE_SERVER", ("unix:" + dir / "none").c_str(), 1);
    std::atomic<long> nFrames{0};
    std::string why;
    EXPECT_EQ(OpenPulseOutput(kRate, kBufferFrames, CountFrames, &nFrames, why), nullptr);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(nFrames.load(), 0);
}

}  // namespace
}  // namespace talvenor
