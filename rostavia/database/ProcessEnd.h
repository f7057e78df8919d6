#pragma once

#include <functional>

namespace talvo::rostavia {

// Ends the process at once, without the shut-down routine. Tests install an ending
// that throws, so that they see the end and their stack unwinds instead.
class ProcessEnd {
public:
    using Ending = std::function<void()>;

    // An orderly end passes 0; an end for want of what the program needs keeps the default.
    [[noreturn]] static void now(int exitCode = 1);
    // Nullptr puts the real ending back.
    static void setEnding(Ending ending);
};

} // namespace talvo::rostavia
