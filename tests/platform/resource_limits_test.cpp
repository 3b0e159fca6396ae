// SPDX-License-Identifier: GPL-3.0-or-later
// The limits at start, each row in a child process that sets them as `ulimit` would: the soft
// open-file limit raised within its hard limit and never lowered, and a start refused, naming
// the limit, when what is left is less than the game needs.
#include "platform/resource_limits.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <string>

#include "support/child_process.h"

namespace talvenor {
namespace {

constexpr rlim_t kUnlimited = RLIM_INFINITY;

struct LimitCase {
    const char* pszName;
    rlim_t nSoftFiles, nHardFiles;
    rlim_t nAddressKb;       // soft and hard, as `ulimit -v` sets them
    rlim_t nFilesAfter;      // the soft open-file limit once prepared
    const char* pszRefusal;  // what the refusal says, or nullptr for a start that goes on
};

const LimitCase kCases[] = {
    {"LowSoftFileLimitRaised", 10, 20000, kUnlimited, 1024, nullptr},
    {"RaisedOnlyToTheHardLimit", 10, 100, kUnlimited, 100, nullptr},
    {"HighSoftFileLimitKept", 4096, 20000, kUnlimited, 4096, nullptr},
    {"FilesAsManyAsNeeded", 64, 64, kUnlimited, 64, nullptr},
    {"HardFileLimitTooLow", 10, 10, kUnlimited, 10,
     "too few open files: the limit (ulimit -n) is 10 and the game needs 64"},
    {"OneFileTooFew", 63, 63, kUnlimited, 63,
     "too few open files: the limit (ulimit -n) is 63 and the game needs 64"},
    {"AddressSpaceTooSmall", 1024, 1024, 150000, 1024,
     "too little address space: the limit (ulimit -v) is 150000 kB and the game needs 250000 kB"},
    {"AddressSpaceEnough", 1024, 1024, 400000, 1024, nullptr},
};

class StartLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(StartLimits, AreRaisedOrRefuseTheStart) {
    const LimitCase& c = GetParam();
    // The child's exit status: 0 when all holds, else the number of the first check that failed.
    const auto status = ExitStatusOfChild(
        [&c] {
            const rlimit files{c.nSoftFiles, c.nHardFiles};
            const rlim_t nAddress = c.nAddressKb == kUnlimited ? kUnlimited : c.nAddressKb << 10;
            const rlimit address{nAddress, nAddress};
            if (setrlimit(RLIMIT_NOFILE, &files) != 0 || setrlimit(RLIMIT_AS, &address) != 0)
                _exit(10);
            const std::string refusal = PrepareResourceLimits();
            rlimit now{};
            if (getrlimit(RLIMIT_NOFILE, &now) != 0 || now.rlim_cur != c.nFilesAfter) _exit(11);
            if (now.rlim_max != c.nHardFiles) _exit(12);
            if (refusal != (c.pszRefusal != nullptr ? c.pszRefusal : "")) _exit(13);
            const std::string note = LimitsNote();
            if (c.nAddressKb != kUnlimited && note != "the address space is limited to " +
                                                          std::to_string(c.nAddressKb) +
                                                          " kB (ulimit -v)")
                _exit(14);
            if (c.nAddressKb == kUnlimited && !note.empty()) _exit(15);
        },
        std::chrono::seconds(10));
    EXPECT_EQ(status, 0) << "10: limits not set, 11: soft file limit, 12: hard file limit, "
                            "13: refusal, 14/15: the limits note";
}

INSTANTIATE_TEST_SUITE_P(Rows, StartLimits, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.pszName); });

}  // namespace
}  // namespace talvenor
