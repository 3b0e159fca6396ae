// SPDX-License-Identifier: GPL-3.0-or-later
// The single-instance lock: display tags, a lock the kernel decides whatever lies at its path,
// its release when the holder dies, and which copies a start without a display can find.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/scratch_dir.h"

namespace talvenor {
namespace {

// Pins down the single-instance lock through its public functions: display tags and stems come
// from strings alone, and the locks are taken in a new ScratchDir for each test. A lock test calls
// TakeInstanceLock on a path, checks the state, probes with InstanceLockHeld and hands the
// returned fd to ReleaseInstanceLock. The damage table plants something at the path before the
// first take. The death test holds the lock in a forked child, so that its end and not a call
// releases it.
struct TagCase {
    const char* x11;
    const char* wayland;
    const char* tag;
};

// X11 wins when both names are set. Screen 0 is dropped, so ":0.0" and ":0" share a tag while
// ":0.1" keeps its own. A Wayland path counts by its last part, and a slash in a host name becomes
// '_' because the tag goes into a file name.
constexpr TagCase kTagCases[] = {
    {":0", nullptr, ":0"},
    {":0.0", nullptr, ":0"},
    {"unix:0", nullptr, ":0"},
    {":0.1", nullptr, ":0.1"},
    {"localhost:10.0", nullptr, "localhost:10"},
    {":0", "wayland-0", ":0"},
    {nullptr, "wayland-0", "wayland-0"},
    {"", "/run/user/1000/wayland-1", "wayland-1"},
    {"a/b:3", nullptr, "a_b:3"},
    {nullptr, nullptr, ""},
    {"", "", ""},
};

TEST(DisplayTag, NamesTheDisplayAWindowWouldOpenOn) {
    for (const TagCase& c : kTagCases)
        EXPECT_EQ(DisplayTag(c.x11, c.wayland), c.tag)
            << (c.x11 ? c.x11 : "(unset)") << " / " << (c.wayland ? c.wayland : "(unset)");
}

TEST(DisplayTag, LongTagsAreShortenedApart) {
    // The two names differ in their last character alone, so merely cutting off the end would give
    // both the same tag.
    const std::string a = DisplayTag("a-very-long-host-name.example.org:0", nullptr);
    const std::string b = DisplayTag("a-very-long-host-name.example.org:1", nullptr);
    EXPECT_EQ(a.size(), kMaxDisplayTag);
    EXPECT_EQ(b.size(), kMaxDisplayTag);
    EXPECT_NE(a, b);
    const std::string name = "TALVENORClass-x";
    EXPECT_LE(InstanceStem(name, a).size(), LongestInstanceStem(name));
    EXPECT_NE(InstanceStem(name, ":0"), InstanceStem(name, ":1"));
    EXPECT_NE(InstanceStem(name, ":0"), InstanceStem("another name", ":0"));
    // An empty tag still leaves something after the '@', and the name before it holds no '@' of
    // its own.
    EXPECT_EQ(InstanceStem(name, "").substr(InstanceStem(name, "").find('@')), "@none");
}

// What a damaged lock path may hold.
struct DamageCase {
    // Also the test's suffix in gtest, so letters and digits only; the test body compares it with
    // "LinkToAFile".
    const char* name;
    // Gets the directory as well as the path, since the link cases need a target beside the lock.
    std::function<void(const ScratchDir&, const std::string& path)> prepare;
};

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// bytes are in the file before the caller goes on.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// What a file says may not decide the outcome: pid 1 and this test's own pid both belong to
// running processes, yet the lock must be free to take.
const DamageCase kDamageCases[] = {
    {"Nothing", [](const ScratchDir&, const std::string&) {}},
    {"EmptyFile", [](const ScratchDir&, const std::string& p) { Write(p, ""); }},
    {"RandomBytes", [](const ScratchDir&,
                       const std::string& p) { Write(p, std::string("\x9f\0\xff\x13pid", 7)); }},
    {"NonNumericPid", [](const ScratchDir&, const std::string& p) { Write(p, "abc\ntalvenor\n"); }},
    {"AnotherMachinesStamp",
     [](const ScratchDir&, const std::string& p) { Write(p, "1\ntalvenor\nelsewhere.example\n"); }},
    {"OwnDeadPid",
     [](const ScratchDir&, const std::string& p) { Write(p, std::to_string(getpid()) + "\n"); }},
    {"ReadOnlyFile",
     [](const ScratchDir&, const std::string& p) {
         // Written first, because mode 0400 would refuse an ordinary user's later write.
         Write(p, "1\n");
         chmod(p.c_str(), 0400);
     }},
    {"EmptyDirectory", [](const ScratchDir&, const std::string& p) { mkdir(p.c_str(), 0700); }},
    {"FullDirectory",
     [](const ScratchDir&, const std::string& p) {
         // A directory with an entry in it cannot be removed by a plain rmdir, unlike the empty
         // one above.
         mkdir(p.c_str(), 0700);
         Write(p + "/inside", "x");
     }},
    {"DanglingLink",
     [](const ScratchDir& d, const std::string& p) { symlink((d / "gone").c_str(), p.c_str()); }},
    {"LinkToAFile",
     [](const ScratchDir& d, const std::string& p) {
         Write(d / "target", "keep me");
         symlink((d / "target").c_str(), p.c_str());
     }},
    {"Fifo", [](const ScratchDir&, const std::string& p) { mkfifo(p.c_str(), 0600); }},
    {"Socket",
     [](const ScratchDir&, const std::string& p) {
         // bind makes the socket file and close leaves it there, so the path holds a socket that
         // nobody listens on.
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un a{};
         a.sun_family = AF_UNIX;
         std::strncpy(a.sun_path, p.c_str(), sizeof a.sun_path - 1);
         bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
         close(fd);
     }},
};

class DamagedLock : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedLock, IsTakenAndThenHeld) {
    ScratchDir d;
    const std::string path = d / "x@:0.lock";
    GetParam().prepare(d, path);

    const LockResult first = TakeInstanceLock(path);
    ASSERT_EQ(first.state, LockState::kTaken) << first.what << ": " << std::strerror(first.nError);
    struct stat st {};
    // lstat does not follow links, so a symbolic link left at the path would fail the check below.
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "a regular file now lies at the path";
    EXPECT_TRUE(InstanceLockHeld(path));
    // Asked from the same process, so the lock must also conflict between two takes in one
    // process.
    EXPECT_EQ(TakeInstanceLock(path).state, LockState::kHeld) << "a second taker finds it held";

    ReleaseInstanceLock(first.fd);
    EXPECT_FALSE(InstanceLockHeld(path));
    const LockResult again = TakeInstanceLock(path);
    EXPECT_EQ(again.state, LockState::kTaken);
    ReleaseInstanceLock(again.fd);

    // Read in each case, but only LinkToAFile makes the target; elsewhere the open fails and the
    // text goes unused.
    std::stringstream target;
    target << std::ifstream(d / "target").rdbuf();
    if (std::string(GetParam().name) == "LinkToAFile") {
        EXPECT_EQ(target.str(), "keep me") << "a link is never followed";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedLock, testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstanceLock, CannotBeMadeIsAFailureNotAHolder) {
    ScratchDir d;
    Write(d / "file", "x");
    // One parent directory is missing and the other is a regular file, so no file can be made
    // under either.
    for (const std::string& path : {d / "missing/x.lock", d / "file/x.lock"}) {
        const LockResult r = TakeInstanceLock(path);
        EXPECT_EQ(r.state, LockState::kFailed) << path;
        EXPECT_NE(r.nError, 0);
        EXPECT_FALSE(InstanceLockHeld(path));
    }
}

TEST(InstanceLock, TheKernelReleasesItWhenTheHolderDies) {
    ScratchDir d;
    const std::string path = d / "x@:0.lock";
    // Tells the parent that the child has tried the lock; without it the parent could get there
    // first.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        const LockResult r = TakeInstanceLock(path);
        const char c = r.state == LockState::kTaken ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        // Keeps the descriptor open until the signal comes. The child must not run on into the
        // parent's half of the test.
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    EXPECT_EQ(TakeInstanceLock(path).state, LockState::kHeld);
    EXPECT_TRUE(InstanceLockHeld(path));

    kill(child, SIGKILL);
    // Waits until the child is gone and its descriptors with it; a take straight after kill could
    // still find the lock held.
    waitpid(child, nullptr, 0);
    const LockResult r = TakeInstanceLock(path);
    EXPECT_EQ(r.state, LockState::kTaken) << "the dead holder's file does not count";
    ReleaseInstanceLock(r.fd);
    close(ready[0]);
    close(ready[1]);
}

TEST(InstanceLock, HeldStemsOfEveryDisplayLongestHeldFirst) {
    ScratchDir d;
    const std::string name = "TALVENORClass-x";
    const std::string late = d / InstanceStem(name, ":2"), early = d / InstanceStem(name, ":1");
    const std::string free = d / InstanceStem(name, ":3");
    const LockResult a = TakeInstanceLock(late + ".lock");
    const LockResult b = TakeInstanceLock(early + ".lock");
    // Taken and let go again, so whatever it leaves on disk must not be listed.
    ReleaseInstanceLock(TakeInstanceLock(free + ".lock").fd);
    Write(d / "unrelated.lock", "");
    // Dates the file to 1000 seconds after the epoch, so this lock counts as held longest although
    // it was taken second.
    const timespec times[2] = {{1000, 0}, {1000, 0}};
    utimensat(AT_FDCWD, (early + ".lock").c_str(), times, 0);

    EXPECT_EQ(HeldInstanceStems(d.path, name), (std::vector<std::string>{early, late}));
    EXPECT_TRUE(HeldInstanceStems(d.path, "another name").empty());
    ReleaseInstanceLock(a.fd);
    ReleaseInstanceLock(b.fd);
    EXPECT_TRUE(HeldInstanceStems(d.path, name).empty());
}

}  // namespace
}  // namespace talvenor
