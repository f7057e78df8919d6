#pragma once

#include <QVariant>

namespace talvo::db {

// Orders two values of one column as the server's collation does: Null before
// everything, numbers and Booleans by value, times by time, and text without regard
// to case. Negative, zero or positive.
int compareValues(const QVariant& a, const QVariant& b);

} // namespace talvo::db
