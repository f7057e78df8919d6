#pragma once

#include <QString>
#include <QStringList>

namespace talvo::objectcontrol {

// A failure or warning told to the administrator ends with one full stop, whatever its
// last detail ends with: a text that already ends a sentence ('.', '!', '?' or '…',
// closing brackets and quotes after it aside) gets none. An empty text stays empty.
QString sentence(const QString& text);

// Sentences told one after another, two blanks apart, each ended as sentence() ends it.
QString sentences(const QStringList& told);

} // namespace talvo::objectcontrol
