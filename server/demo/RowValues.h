#pragma once

#include <QString>
#include <QVariant>

namespace talvo::server::demo {

// Null for a text or number the description leaves empty.
inline QVariant orNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

inline QVariant orNull(int number)
{
    return number == 0 ? QVariant() : QVariant(number);
}

} // namespace talvo::server::demo
