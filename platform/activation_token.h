// SPDX-License-Identifier: GPL-3.0-or-later
// Activation tokens of a Wayland session (the xdg-activation protocol): what lets a later start
// hand the running copy the compositor's leave to come forward.
#ifndef PLATFORM_ACTIVATION_TOKEN_H
#define PLATFORM_ACTIVATION_TOKEN_H

#include <string>
#include <string_view>

namespace talvenor {

// Longest token passed on; compositors make tokens of a few dozen characters.
constexpr size_t kMaxActivationToken = 256;

// True when token is one that may be passed on: 1 to kMaxActivationToken characters of letters,
// digits and . _ ~ + / = : -, nothing a line or a shell could read differently.
bool IsActivationToken(std::string_view token);

// The token for bringing a window of appId forward: the one the launcher gave this process
// (XDG_ACTIVATION_TOKEN, taken out of the environment), else a fresh one asked of the Wayland
// compositor of WAYLAND_DISPLAY. Empty when neither is there (no Wayland session, a compositor
// without the protocol, libwayland-client missing).
std::string TakeActivationToken(const std::string& appId);

}  // namespace talvenor

#endif  // PLATFORM_ACTIVATION_TOKEN_H
