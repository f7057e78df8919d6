#pragma once

#include <cerrno>

#include <unistd.h>

namespace talvo::platform {

// Closes a descriptor of our own: 0, or -1 with errno set. Linux releases the descriptor
// even when close is interrupted, so it is never closed twice.
inline int closeOnce(int handle)
{
    const int closed = ::close(handle);
    return closed < 0 && errno == EINTR ? 0 : closed;
}

} // namespace talvo::platform
