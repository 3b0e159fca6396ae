// SPDX-License-Identifier: GPL-3.0-or-later
// The private directory of the single-instance files: which candidate is taken when the ones
// before it are missing, open to others, links, files, someone else's, or too long.
#include "platform/instance_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "support/scratch_dir.h"

namespace talvenor {
namespace {

// Checks how a private directory is picked from an ordered list: the runtime directory, a per-user
// one under the temporary directory, then one under the cache. Each table case gets a fresh
// scratch tree, and its prepare step spoils or removes candidates, on disk or in the InstanceEnv,
// before ChooseInstanceDir runs. The shared test body then compares the path, the unsafe flag and
// the last note, and looks at the directory on disk. Separate tests cover the candidate list and
// the check of a single directory.
constexpr size_t kName = 40;  // about the longest lock or socket name the game uses

struct DirCase {
    const char* name;
    // Runs before the choice and may change the environment as well as the disk.
    std::function<void(const ScratchDir&, InstanceEnv&)> prepare;
    const char* chosen;  // "run", "tmp" or "cache"
    // True when a candidate was passed over for being open to others, a link, a file or another
    // user's; false when it was merely unset or too long.
    bool bUnsafe;
};

void MakeDir(const std::string& path, mode_t mode) {
    // The umask can take bits from mkdir's mode, for example 0777 under 022 becomes 0755, so chmod
    // sets the exact mode. A failed ASSERT leaves only this helper; the test body has to check for
    // it.
    ASSERT_EQ(mkdir(path.c_str(), mode), 0) << path;
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

std::string OwnTmp(const ScratchDir& d, const InstanceEnv& env) {
    return d / ("tmp/talvenor-" + std::to_string(env.uid));
}

const DirCase kDirCases[] = {
    {"PrivateRuntimeDir", [](const ScratchDir& d, InstanceEnv&) { MakeDir(d / "run", 0700); },
     "run", false},
    {"RuntimeDirMadeWhenMissing", [](const ScratchDir&, InstanceEnv&) {}, "run", false},
    {"RuntimeDirOpenToOthers", [](const ScratchDir& d, InstanceEnv&) { MakeDir(d / "run", 0755); },
     "tmp", true},
    {"RuntimeDirIsALink",
     [](const ScratchDir& d, InstanceEnv&) {
         // The target is private in itself, so the refusal must come from the link.
         MakeDir(d / "elsewhere", 0700);
         ASSERT_EQ(symlink((d / "elsewhere").c_str(), (d / "run").c_str()), 0);
     },
     "tmp", true},
    {"RuntimeDirIsAFile",
     [](const ScratchDir& d, InstanceEnv&) { std::ofstream(d / "run") << "x"; }, "tmp", true},
    {"RuntimeDirTooLongForASocket",
     [](const ScratchDir& d, InstanceEnv& env) {
         // The last component alone uses all the room left beside a 40-byte name, and the scratch
         // path comes on top. The mode is private, so length is the only objection.
         env.runtimeDir = d / std::string(kMaxSocketPath - kName, 'r');
         MakeDir(env.runtimeDir, 0700);
     },
     "tmp", false},
    {"NoRuntimeDir", [](const ScratchDir&, InstanceEnv& env) { env.runtimeDir.clear(); }, "tmp",
     false},
    {"TemporaryOneOpenToAll",
     [](const ScratchDir& d, InstanceEnv& env) {
         env.runtimeDir.clear();
         MakeDir(OwnTmp(d, env), 0777);
     },
     "cache", true},
    {"TemporaryOneALinkToAPrivateDir",
     [](const ScratchDir& d, InstanceEnv& env) {
         env.runtimeDir.clear();
         MakeDir(d / "planted", 0700);
         ASSERT_EQ(symlink((d / "planted").c_str(), OwnTmp(d, env).c_str()), 0);
     },
     "cache", true},
    {"TemporaryOneADanglingLink",
     [](const ScratchDir& d, InstanceEnv& env) {
         env.runtimeDir.clear();
         // Following this link would report a missing directory, though the name is already taken.
         ASSERT_EQ(symlink((d / "nothing").c_str(), OwnTmp(d, env).c_str()), 0);
     },
     "cache", true},
    {"TemporaryOneAFile",
     [](const ScratchDir& d, InstanceEnv& env) {
         env.runtimeDir.clear();
         std::ofstream(OwnTmp(d, env)) << "x";
     },
     "cache", true},
    {"TemporaryOneSomeoneElses",
     [](const ScratchDir& d, InstanceEnv& env) {
         // The skip returns from this lambda only; the test body stops on IsSkipped.
         if (getuid() != 0) GTEST_SKIP() << "making a directory someone else owns needs root";
         env.runtimeDir.clear();
         MakeDir(OwnTmp(d, env), 0700);
         ASSERT_EQ(chown(OwnTmp(d, env).c_str(), 65534, 65534), 0);
     },
     "cache", true},
};

class InstanceDirChoice : public testing::TestWithParam<DirCase> {};

TEST_P(InstanceDirChoice, TakesTheFirstPrivateCandidate) {
    ScratchDir d;
    MakeDir(d / "tmp", 0755);
    // Neither cache nor its talvenor subdirectory exists yet, so the cache cases also need the
    // missing parent made.
    InstanceEnv env{d / "run", d / "tmp", d / "cache", d / "home", getuid()};
    GetParam().prepare(d, env);
    if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure()) return;

    const InstanceDir dir = ChooseInstanceDir(env, kName);
    // Read after prepare, which may have replaced runtimeDir.
    const std::string want = std::string(GetParam().chosen) == "run"   ? env.runtimeDir
                             : std::string(GetParam().chosen) == "tmp" ? OwnTmp(d, env)
                                                                       : d / "cache/talvenor";
    EXPECT_EQ(dir.path, want);
    EXPECT_EQ(dir.bUnsafeSeen, GetParam().bUnsafe);
    ASSERT_FALSE(dir.notes.empty());
    EXPECT_NE(dir.notes.back().find(want), std::string::npos) << "the choice is logged";
    struct stat st {};
    // lstat does not follow links, so a link at the chosen path would fail the next check.
    ASSERT_EQ(lstat(want.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, getuid());
}

INSTANTIATE_TEST_SUITE_P(Cases, InstanceDirChoice, testing::ValuesIn(kDirCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstanceDirCandidates, OrderAndFallbacks) {
    // The trailing slash must not double, the empty cache falls back to .cache under home, and
    // /tmp comes last as an extra candidate.
    const InstanceEnv env{"/run/user/7", "/var/tmp/", "", "/home/u", 7};
    std::vector<std::string> paths;
    for (const DirCandidate& c : InstanceDirCandidates(env)) paths.push_back(c.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/run/user/7", "/var/tmp/talvenor-7",
                                               "/home/u/.cache/talvenor", "/tmp/talvenor-7"}));

    // An empty runtime directory is left out, and an empty temporary one means /tmp, listed once.
    const InstanceEnv plain{"", "", "/c", "/home/u", 7};
    paths.clear();
    for (const DirCandidate& c : InstanceDirCandidates(plain)) paths.push_back(c.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/tmp/talvenor-7", "/c/talvenor"}));
}

TEST(InstanceDirCandidates, ADirectoryMadeUnderATightUmaskIsStillUsable) {
    ScratchDir d;
    // Under 0277 a mode of 0700 comes out as 0500, without owner write. The umask is process-wide,
    // so it is restored before the result is checked.
    const mode_t old = umask(0277);
    const PrivacyCheck check = CheckPrivateDir(d / "made", getuid(), false);
    umask(old);
    EXPECT_EQ(check.why, "");
}

TEST(InstanceDirCandidates, RelativeOrUnreachablePathsAreRefused) {
    ScratchDir d;
    EXPECT_EQ(CheckPrivateDir("relative/dir", getuid(), false).why, "is not an absolute path");
    std::ofstream(d / "file") << "x";
    // The parent is a regular file, so nothing can be created below it; that counts as a failure
    // but not as unsafe.
    const PrivacyCheck under = CheckPrivateDir(d / "file/dir", getuid(), false);
    EXPECT_NE(under.why.find("cannot be made"), std::string::npos) << under.why;
    EXPECT_FALSE(under.bUnsafe);
}

}  // namespace
}  // namespace talvenor
