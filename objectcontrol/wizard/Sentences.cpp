/*
 * Ends failure and warning texts with one full stop, treating trailing brackets and quotes as part
 * of the last sentence. sentences joins several texts this way with two blanks between them.
 */
#include "objectcontrol/wizard/Sentences.h"

namespace talvo::objectcontrol {
namespace {

// Whatever closes a detail after its own full stop: "(… on TALVO1.)", "'… in use.'".
bool closesDetail(QChar character)
{
    static const QString closing = QStringLiteral(")]}\"'\u2019\u201D\u00BB");
    return closing.contains(character);
}

bool endsSentence(const QString& text)
{
    static const QString stops = QStringLiteral(".!?\u2026");
    qsizetype end = text.size();
    // Closers are stepped over, so "(in use.)" counts as ended. A text made only of closers is not
    // ended.
    while (end > 0 && closesDetail(text.at(end - 1)))
        --end;
    return end > 0 && stops.contains(text.at(end - 1));
}

} // namespace

QString sentence(const QString& text)
{
    if (text.isEmpty() || endsSentence(text))
        return text;
    return text + QLatin1Char('.');
}

QString sentences(const QStringList& told)
{
    QStringList ended;
    for (const QString& each : told)
        ended.append(sentence(each));
    // For example, "A" and "B!" give "A.  B!".
    return ended.join(QStringLiteral("  "));
}

} // namespace talvo::objectcontrol
