#pragma once

#include <functional>

namespace talvo::rostavia {

// Ends the process at once, without the shut-down routine. Tests install an ending
// that throws, so that they see the end and their stack unwinds instead.
class ProcessEnd {
public:
    using Ending = std::function<void()>;

    [[noreturn]] static void now();
    // Nullptr puts the real ending back.
    static void setEnding(Ending ending);
};

} // namespace talvo::rostavia
