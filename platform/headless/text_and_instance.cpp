// Headless text output (recorded, not rendered) and an in-process single-instance registry.
#include <set>

#include "platform/headless/headless_host.h"
#include "platform/instance.h"

namespace talvenor {

namespace {
std::set<std::string>& HeldLocks() {
    static std::set<std::string> locks;
    return locks;
}
std::string heldName;
}  // namespace

bool TextOut(Dc& dc, int32_t x, int32_t y, const std::string& text, uint32_t color, const Font*) {
    if (dc.Target() == nullptr) return false;
    headless::Host().textOuts.push_back({x, y, text, color});
    return true;
}

bool AcquireInstanceLock(const std::string& name) {
    if (!HeldLocks().insert(name).second) return false;
    heldName = name;
    return true;
}

void ReleaseInstanceLock() {
    HeldLocks().erase(heldName);
    heldName.clear();
}

bool SignalFirstInstance(const std::string& name) { return HeldLocks().count(name) != 0; }

void ListenForLaterInstances(const std::string&, Hwnd) {}

}  // namespace talvenor
