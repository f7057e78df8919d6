#pragma once

#include "platform/Failure.h"

#include <functional>

namespace talvo::db::test {

// The number of the failure the operation throws; 0 when it throws none.
inline int failureNumberOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const Failure& failure) {
        return failure.number();
    }
    return 0;
}

} // namespace talvo::db::test
