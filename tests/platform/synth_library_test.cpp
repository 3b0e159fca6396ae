// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the synthesizer's libraries by name: a library that is missing, or present without the
// functions, is a clear reason and nothing loaded; the installed ones give every function.
#include "platform/synth_library.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace talvenor {
namespace {

constexpr const char* kAbsent = "libtalvenor-absent.so.7";

struct LoadCase {
    const char* name;
    const char* pszFluidSynth;
    const char* pszSdl;
    const char* reason;  // the start of the error, empty when loading succeeds
};

const LoadCase kLoadCases[] = {
    {"Installed", kFluidSynthLibrary, kSdlLibrary, ""},
    {"NoFluidSynth", kAbsent, kSdlLibrary, "libtalvenor-absent.so.7 cannot be loaded: "},
    {"NoSdl", kFluidSynthLibrary, kAbsent, "libtalvenor-absent.so.7 cannot be loaded: "},
    {"FluidSynthWithoutItsFunctions", "libm.so.6", kSdlLibrary,
     "libm.so.6 has no fluid_set_log_function"},
    {"SdlWithoutItsFunctions", kFluidSynthLibrary, "libm.so.6",
     "libm.so.6 has no SDL_InitSubSystem"},
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class SynthLibraryLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(SynthLibraryLoad, GivesEveryFunctionOrTheReason) {
    const LoadCase& c = GetParam();
    SynthLibrary library{};
    std::string error;
    const bool bReason = *c.reason != '\0';
    EXPECT_EQ(LoadSynthLibrary(c.pszFluidSynth, c.pszSdl, library, error), !bReason);
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
    // Either every function is there or none is.
    EXPECT_EQ(library.setLogFunction != nullptr, !bReason);
    EXPECT_EQ(library.writeFloat != nullptr, !bReason);
    EXPECT_EQ(library.sdlQuitSubSystem != nullptr, !bReason);
}

INSTANTIATE_TEST_SUITE_P(Names, SynthLibraryLoad, testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SynthLibrary, TheGameLoadsTheInstalledLibrariesOnce) {
    const SynthLibrary* p = Synth();
    ASSERT_NE(p, nullptr) << SynthLibraryError();
    EXPECT_EQ(Synth(), p);
    EXPECT_NE(p->newSynth, nullptr);
}

}  // namespace
}  // namespace talvenor
