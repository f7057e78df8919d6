/*
 * Parses the line-based text table into a hash from number to text, recording each line it rejects
 * with its line number. readFile decodes the file as UTF-8 and hands it to parse; a file that
 * cannot be opened gives an empty table without problems. Each line is split at its first tab into
 * a number and a text, and the text's escapes are undone. Blank lines and "#" lines are skipped
 * silently, and the first text of a number wins over later ones.
 */
#include "common/localize/StringTable.h"

#include <QFile>

namespace talvo {
namespace {

// Undoes the escapes of a text; an unknown escape leaves nothing back.
std::optional<QString> unescaped(QStringView text)
{
    QString result;
    result.reserve(text.size());
    // "a\\tb" gives "a", a tab, "b"; "a\\xb" gives no text at all.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\')) {
            result.append(text[i]);
            continue;
        }
        // A backslash at the very end has nothing to escape, so the text is rejected.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case 'n': result.append(QLatin1Char('\n')); break;
        case 'r': result.append(QLatin1Char('\r')); break;
        case 't': result.append(QLatin1Char('\t')); break;
        case '\\': result.append(QLatin1Char('\\')); break;
        default: return std::nullopt;
        }
    }
    return result;
}

} // namespace

StringTable StringTable::parse(const QString& content)
{
    StringTable table;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QStringView line = lines[index];
        // Stripping the carriage return lets files with CRLF line ends parse like LF ones.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Lines are counted from 1, skipped lines included, so the number matches the file.
        const QString where = QStringLiteral("line %1: ").arg(index + 1);
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            table.m_problems.append(where + QStringLiteral("no tab after the number"));
            continue;
        }
        bool isNumber = false;
        // "12\tHello\\n" gives number 12 and the text "Hello" followed by a newline.
        const int number = line.left(tab).toInt(&isNumber);
        if (!isNumber) {
            table.m_problems.append(where + QStringLiteral("\"%1\" is not a number").arg(line.left(tab)));
            continue;
        }
        const std::optional<QString> text = unescaped(line.mid(tab + 1));
        if (!text) {
            table.m_problems.append(where + QStringLiteral("unknown escape in text %1").arg(number));
            continue;
        }
        // A repeated number is reported and the earlier text kept.
        if (table.m_texts.contains(number)) {
            table.m_problems.append(where + QStringLiteral("text %1 given twice").arg(number));
            continue;
        }
        table.m_texts.insert(number, *text);
    }
    return table;
}

StringTable StringTable::readFile(const QString& path)
{
    QFile file(path);
    // The caller cannot tell a missing file from one with no valid lines; both give an empty
    // table.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(QString::fromUtf8(file.readAll()));
}

std::optional<QString> StringTable::text(int number) const
{
    const auto found = m_texts.constFind(number);
    if (found == m_texts.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace talvo
