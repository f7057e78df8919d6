#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// How failed expectations show Qt's texts: as the text, not as its code units.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.toStdString() << '"';
}
