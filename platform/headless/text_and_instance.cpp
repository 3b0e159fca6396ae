// SPDX-License-Identifier: GPL-3.0-or-later
// Headless text output (recorded, not rendered); the raise channel is not served here.
#include "platform/headless/headless_host.h"
#include "platform/instance.h"

namespace talvenor {

bool TextOut(Dc& dc, int32_t x, int32_t y, const std::string& text, uint32_t color, const Font*) {
    if (dc.Target() == nullptr) return false;
    headless::Host().textOuts.push_back({x, y, text, color});
    return true;
}

void ListenForLaterInstances(const std::string&, const std::vector<DirCandidate>&, Hwnd) {}

void StopListening() {}

void OfferRuntimeDir(const std::string&) {}

}  // namespace talvenor
