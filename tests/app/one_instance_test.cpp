// SPDX-License-Identifier: GPL-3.0-or-later
// The single-instance rule between two copies (the first one played by a lock and a raise
// server of the test's own): who starts, who raises whom, and what is said when neither works.
#include "app/one_instance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/instance_lock.h"
#include "platform/raise_channel.h"
#include "support/scratch_dir.h"

namespace talvenor {
namespace {

using namespace std::chrono_literals;

// Sets an environment variable (or unsets it, for null) until the end of the scope.
class ScopedEnv {
  public:
    // Copies the old value into a string before changing anything, because the pointer from getenv
    // may not outlive setenv. bHad tells a variable that was unset from one that was set but
    // empty, so the destructor can bring back either state.
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) saved = old, bHad = true;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { bHad ? setenv(name, saved.c_str(), 1) : unsetenv(name); }

  private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object; the callers pass string literals.
    const char* name;
    std::string saved;
    bool bHad = false;
};

// The first copy: its lock, and a raise server that counts the requests it answers.
class FirstCopy {
  public:
    explicit FirstCopy(const std::string& stem) : stem(stem) {
        lock = TakeInstanceLock(stem + ".lock");
    }
    ~FirstCopy() {
        StopServing();
        ReleaseInstanceLock(lock.fd);
    }
    // Serves at the socket beside the lock, or at socketPath.
    void Serve(const std::string& socketPath = {}) {
        server.Listen(socketPath.empty() ? stem + ".sock" : socketPath, RaiseClockMs());
        thread = std::thread([this] {
            while (!bStop) {
                pollfd p{server.EventFd(), POLLIN, 0};
                poll(&p, 1, 10);
                nRaised += server.Service(RaiseClockMs());
            }
        });
    }
    void StopServing() {
        bStop = true;
        if (thread.joinable()) thread.join();
    }
    void Die() { ReleaseInstanceLock(std::exchange(lock.fd, -1)); }

    std::string stem;
    LockResult lock;
    std::atomic<int> nRaised = 0;

  private:
    RaiseServer server;
    std::atomic<bool> bStop = false;
    std::thread thread;
};

class OneInstanceRule : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0); }
    std::string Stem(const std::string& display) const {
        return runtime + "/" + InstanceStem(InstanceMutexName(), display);
    }
    // Runs a later start's Check; its result, with what it said on stderr.
    bool LaterStart(std::string* said = nullptr) {
        // What Check writes to stderr is captured around the call, and the text is handed on only
        // to a test that asks for it.
        testing::internal::CaptureStderr();
        OneInstance later;
        const bool bStarts = later.Check(InstanceMutexName());
        const std::string text = testing::internal::GetCapturedStderr();
        if (said) *said = text;
        return bStarts;
    }

    // Declaration order matters: runtime is built from dir, and the variables below are set from
    // both. setenv copies its value, so the temporary cache path may die at once.
    ScratchDir dir;
    std::string runtime = dir / "run";
    ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.c_str()};
    ScopedEnv tmpEnv{"TMPDIR", dir.path.c_str()};
    ScopedEnv cacheEnv{"XDG_CACHE_HOME", (dir / "cache").c_str()};
    ScopedEnv displayEnv{"DISPLAY", ":77"};
    // Unset, so that a Wayland session on the machine running the tests can't change which display
    // the copies believe they are on.
    ScopedEnv waylandEnv{"WAYLAND_DISPLAY", nullptr};
};

TEST_F(OneInstanceRule, TheFirstStartHoldsTheLockOfItsDisplay) {
    OneInstance first;
    ASSERT_TRUE(first.Check(InstanceMutexName()));
    EXPECT_TRUE(InstanceLockHeld(Stem(":77") + ".lock"));
    struct stat st {};
    ASSERT_EQ(lstat(runtime.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(OneInstanceRule, ALaterStartRaisesTheFirstAndEnds) {
    FirstCopy first(Stem(":77"));
    first.Serve();
    EXPECT_FALSE(LaterStart());
    first.StopServing();
    EXPECT_EQ(first.nRaised, 1);
}

TEST_F(OneInstanceRule, AFirstCopyStillStartingIsWaitedFor) {
    FirstCopy first(Stem(":77"));
    // The lock is held from the start, but the socket appears only after 300 ms. The later start
    // must keep trying through that gap instead of giving up at the first failure.
    std::thread late([&] {
        std::this_thread::sleep_for(300ms);
        first.Serve();
    });
    EXPECT_FALSE(LaterStart());
    late.join();
    first.StopServing();
    EXPECT_EQ(first.nRaised, 1);
}

TEST_F(OneInstanceRule, AHolderThatEndsWhileWaitedForLeavesTheStartToGoOn) {
    FirstCopy first(Stem(":77"));
    // The lock is free again after 300 ms without an answer ever having come, so the waiting start
    // must look at the lock again and not just at the socket.
    std::thread dies([&] {
        std::this_thread::sleep_for(300ms);
        first.Die();
    });
    EXPECT_TRUE(LaterStart());
    dies.join();
}

TEST_F(OneInstanceRule, AHolderThatNeverAnswersIsSaidOnStderr) {
    FirstCopy first(Stem(":77"));
    std::string said;
    EXPECT_FALSE(LaterStart(&said));
    EXPECT_EQ(said, "talvenor: a copy already runs on display \":77\" but does not come forward\n");
}

TEST_F(OneInstanceRule, ALockThatCannotBeTakenStartsTheGameWithOneLine) {
    rlimit old{};
    getrlimit(RLIMIT_NOFILE, &old);
    rlimit none = old;
    // dup returns the lowest free descriptor number. With 0 to 4 open, for example, it gives 5,
    // and a limit of 5 then allows only the numbers 0 to 4, which are taken, so the next open
    // fails.
    const int fd = dup(0);
    close(fd);
    none.rlim_cur = rlim_t(fd);  // the lock file cannot be opened
    // Capturing needs descriptors of its own, so it has to begin before the limit drops.
    testing::internal::CaptureStderr();
    bool bStarts;
    {
        // Only the soft limit was lowered. The hard one is unchanged, which lets the process raise
        // the soft limit again right after Check, before the captured text is read.
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
        OneInstance start;
        bStarts = start.Check(InstanceMutexName());
        setrlimit(RLIMIT_NOFILE, &old);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(bStarts);
    EXPECT_NE(said.find("cannot take the single-instance lock"), std::string::npos) << said;
    EXPECT_NE(said.find("Too many open files"), std::string::npos) << said;
}

TEST_F(OneInstanceRule, EachDisplayHasItsOwnCopy) {
    FirstCopy first(Stem(":77"));
    first.Serve();
    // Covers the fixture's ":77" until the test ends. It is destroyed before the fixture, so the
    // two restore the variable in the right order.
    ScopedEnv other("DISPLAY", ":78.0");
    EXPECT_TRUE(LaterStart()) << "a person on another display gets a window";
    first.StopServing();
    EXPECT_EQ(first.nRaised, 0);
}

TEST_F(OneInstanceRule, AStartWithoutADisplayRaisesTheCopyElsewhere) {
    FirstCopy first(Stem(":5"));
    first.Serve();
    // With WAYLAND_DISPLAY unset too, the start has no display to name, yet it must still find the
    // copy whose lock is named after ":5".
    ScopedEnv none("DISPLAY", nullptr);
    EXPECT_FALSE(LaterStart());
    first.StopServing();
    EXPECT_EQ(first.nRaised, 1);
}

// A first copy that could not make its socket beside the lock (a full runtime folder) listens in
// the next private folder, where a later start finds it.
TEST_F(OneInstanceRule, ALaterStartFindsTheSocketInTheNextFolder) {
    FirstCopy first(Stem(":77"));
    const std::string temporary = dir / ("talvenor-" + std::to_string(getuid()));
    ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
    first.Serve(temporary + "/" + InstanceStem(InstanceMutexName(), ":77") + ".sock");
    EXPECT_FALSE(LaterStart());
    first.StopServing();
    EXPECT_EQ(first.nRaised, 1);
}

TEST_F(OneInstanceRule, ARuntimeDirOpenToOthersIsPassedOverAndSaid) {
    chmod(runtime.c_str(), 0755);
    std::string said;
    EXPECT_TRUE(LaterStart(&said));
    EXPECT_NE(said.find("passed over " + runtime), std::string::npos) << said;
    EXPECT_NE(said.find("has mode 0755"), std::string::npos) << said;
    // The fallback lies under TMPDIR, which the fixture points at the scratch directory. The
    // search stops at the dash because the test does not fix the rest of the name.
    EXPECT_NE(said.find("instance directory " + dir.path + "/talvenor-"), std::string::npos)
        << said;
}

}  // namespace
}  // namespace talvenor
