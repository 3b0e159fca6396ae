// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher's activation token: taken out of the environment once, and only when it is one
// that may be passed on; without a Wayland display nothing else is asked.
#include "platform/activation_token.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace talvenor {
namespace {

TEST(ActivationToken, TheLaunchersTokenIsTakenOnce) {
    struct Case {
        const char* launcher;
        std::string taken;
    };
    const Case cases[] = {
        {"0123abcd_TIME7", "0123abcd_TIME7"},
        {"kwin-4/7", "kwin-4/7"},
        {"", ""},
        {"a token; rm -rf ~", ""},
    };
    unsetenv("WAYLAND_DISPLAY");
    for (const Case& c : cases) {
        setenv("XDG_ACTIVATION_TOKEN", c.launcher, 1);
        EXPECT_EQ(TakeActivationToken("org.example.App"), c.taken) << c.launcher;
        EXPECT_EQ(getenv("XDG_ACTIVATION_TOKEN"), nullptr) << "left in the environment";
        EXPECT_EQ(TakeActivationToken("org.example.App"), "");
    }
}

}  // namespace
}  // namespace talvenor
