#pragma once

#include "platform/Failure.h"

#include <functional>

namespace talvo::xml::test {

// The failure the call raises; a failure numbered 0 when it raises none.
inline Failure failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Failure& failure) {
        return failure;
    }
    return Failure(0, QStringLiteral("no failure"));
}

} // namespace talvo::xml::test
