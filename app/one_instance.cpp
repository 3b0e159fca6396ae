// The single-instance rule over the platform's named lock and its same-user channel.
#include "app/one_instance.h"

#include "diag/log.h"
#include "platform/instance.h"

namespace talvenor {

std::string InstanceMutexName() {
    return std::string("TALVENORClass") + "-8f2c41d7-6b3e-4a95-b07d-c3e9528a16f4";
}

OneInstance::~OneInstance() {
    if (bHeld) ReleaseInstanceLock();
}

bool OneInstance::Check(const std::string& name) {
    bHeld = AcquireInstanceLock(name);
    const int bAlreadyRunning = !bHeld;
    WriteLog("AlreadyRunning %i  hMutexOneInstance %i", bAlreadyRunning, int(bHeld));
    if (!bAlreadyRunning) return true;
    const int bReached = SignalFirstInstance(name);
    WriteLog("hOther %i  hGlobal %i", bReached, bReached);
    return false;
}

}  // namespace talvenor
