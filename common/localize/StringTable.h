#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace talvo {

// Texts by number, read from the suite's table format: one text a line, the number, a
// tab and the text, with \n, \r, \t and \\ escaped; lines starting with "#" are
// comments. The deliverables' own tables and the language files share it.
class StringTable {
public:
    static StringTable parse(const QString& content);
    // A file that is missing or cannot be read gives an empty table.
    static StringTable readFile(const QString& path);

    std::optional<QString> text(int number) const;
    QList<int> numbers() const { return m_texts.keys(); }
    bool isEmpty() const { return m_texts.isEmpty(); }

    // Lines that did not parse, as "line <n>: <why>"; they are left out of the table.
    const QStringList& problems() const { return m_problems; }

private:
    QHash<int, QString> m_texts;
    QStringList m_problems;
};

} // namespace talvo
