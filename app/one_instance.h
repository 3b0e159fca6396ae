// The single-instance guard: the first start holds a system-wide lock; a later one brings the
// first window forward and ends.
#ifndef APP_ONE_INSTANCE_H
#define APP_ONE_INSTANCE_H

#include <string>

namespace talvenor {

// The lock's name: the window class name followed directly by a fixed suffix.
std::string InstanceMutexName();

class OneInstance {
public:
    OneInstance() = default;
    ~OneInstance();
    OneInstance(const OneInstance&) = delete;
    OneInstance& operator=(const OneInstance&) = delete;

    // True when this is the only instance; otherwise asks the first to come forward.
    bool Check(const std::string& name);

private:
    bool bHeld = false;
};

}  // namespace talvenor

#endif  // APP_ONE_INSTANCE_H
