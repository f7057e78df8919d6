#pragma once

#include "platform/directory/DirectoryExport.h"
#include "platform/directory/DirectoryPath.h"

#include <QString>
#include <QStringList>

namespace talvo::directory {

// A query of the directory provider's dialect, made ready for an LDAP search.
struct DirectoryQuery {
    DirectoryPath source;
    QStringList columns; // as selected, "AdsPath" among them
    QString filter;      // an LDAP filter; every value in it escaped
};

// Reads "SELECT <attribute>, ... FROM '<path>' [WHERE <condition>]": keywords in any
// case, the path between apostrophes (an apostrophe in it doubled; blanks around it
// ignored). A condition compares an attribute with =, <>, !=, <, <=, > or >= to a text
// in apostrophes, a number, TRUE or FALSE, and joins comparisons with AND, OR, NOT and
// parentheses. In a text, "*" stands for any characters: '*' alone asks only that the
// attribute has a value. Throws the errors-in-command Failure for text it cannot read
// and the bad-pathname Failure for the path.
TALVO_DIRECTORY_EXPORT DirectoryQuery parseDirectoryQuery(const QString& text);

} // namespace talvo::directory
