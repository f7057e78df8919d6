#pragma once

#include "platform/ProcessLauncher.h"

#include <cerrno>

namespace talvo::test {

// A system that refuses handles on processes with the error, as an older kernel (ENOSYS)
// or a container's system-call filter (EPERM) does; for the lifetime of the object.
class RefusedProcessHandles {
public:
    explicit RefusedProcessHandles(int error)
    {
        s_error = error;
        platform::ProcessLauncher::installProcessHandleOpener([](qint64) {
            errno = s_error;
            return -1;
        });
    }
    ~RefusedProcessHandles() { platform::ProcessLauncher::installProcessHandleOpener(nullptr); }
    RefusedProcessHandles(const RefusedProcessHandles&) = delete;
    RefusedProcessHandles& operator=(const RefusedProcessHandles&) = delete;

private:
    static inline int s_error = 0;
};

} // namespace talvo::test
