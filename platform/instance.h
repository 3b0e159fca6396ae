// SPDX-License-Identifier: GPL-3.0-or-later
// The single-instance services each backend provides around the shared lock and raise channel:
// serving the channel from the message loop, and handing the toolkit its runtime directory.
#ifndef PLATFORM_INSTANCE_H
#define PLATFORM_INSTANCE_H

#include <string>
#include <vector>

#include "platform/instance_dir.h"
#include "platform/window.h"

namespace talvenor {

// Serves the raise channel at socketPath from the message loop: each request brings hwnd to the
// front. The socket is listened on again whenever it goes away; where it cannot be made, in the
// first of the fallback folders where it can, said on stderr.
void ListenForLaterInstances(const std::string& socketPath,
                             const std::vector<DirCandidate>& fallbacks, Hwnd hwnd);
// Stops serving and removes the socket (at exit).
void StopListening();
// Lets the toolkit use dir (private to the user) when the session names no runtime directory;
// call before StartHost.
void OfferRuntimeDir(const std::string& dir);

}  // namespace talvenor

#endif  // PLATFORM_INSTANCE_H
