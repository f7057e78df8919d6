#include "common/log/LogText.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <array>

namespace talvo::logtext {
namespace {

const std::array<QString, 4> levelNames{QStringLiteral("Info"), QStringLiteral("Warning"), QStringLiteral("ERROR"),
                                        QStringLiteral("VerInfo")};

bool tracerAttached()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines)
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toInt() != 0;
    return false;
}

QString singleText(float value)
{
    return QString::number(static_cast<double>(value), 'g', 7);
}

QString elapsedText(double seconds)
{
    QString text = QString::number(seconds, 'f', 6);
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
        text.chop(1);
    if (text == QLatin1String("-0.0"))
        text = QStringLiteral("0.0");
    return text;
}

} // namespace

QString levelName(int level)
{
    return level >= 0 && level < static_cast<int>(levelNames.size()) ? levelNames.at(static_cast<size_t>(level))
                                                                      : QString();
}

bool passesFilter(int nLogLevel, int level)
{
    if (level == 3)
        return nLogLevel == 2;
    if (level == 0)
        return nLogLevel > 1;
    return true;
}

float secondsSinceMidnight(const QDateTime& now)
{
    return static_cast<float>(now.time().msecsSinceStartOfDay()) / 1000.0f;
}

QString timingText(float start, float end)
{
    return QStringLiteral(" Start: ") + singleText(start) + QStringLiteral(" End: ") + singleText(end)
           + QStringLiteral(" - Elapsed: ") + elapsedText(static_cast<double>(end - start));
}

QString logFileName(const QString& folder, const QString& moduleName, const QDateTime& time)
{
    return QDir(folder).filePath(moduleName + QLatin1Char('_') + time.toString(QStringLiteral("yyyyMMdd_HHmmss"))
                                 + QStringLiteral(".LOG"));
}

QStringList headerLines(const QString& moduleName, const QString& versionText, const QDateTime& started)
{
    const QString stars(120, QLatin1Char('*'));
    return {QString(), stars,
            moduleName + QStringLiteral(" Version: ") + versionText + QStringLiteral("   Started: ")
                + QLocale().toString(started, QLocale::ShortFormat),
            stars};
}

bool underDebugger()
{
    static const bool attached = tracerAttached();
    return attached;
}

} // namespace talvo::logtext
