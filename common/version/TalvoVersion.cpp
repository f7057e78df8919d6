#include "common/version/TalvoVersion.h"

namespace talvo {
namespace {

// The installer writes these halves so that their hexadecimal digits read as the
// decimal number; a letter digit ends the number.
quint16 hexDigitsAsDecimal(quint16 half)
{
    const QString digits = QStringLiteral("%1").arg(half, 4, 16, QLatin1Char('0'));
    qsizetype end = 0;
    while (end < digits.size() && digits.at(end).isDigit())
        ++end;
    return end == 0 ? 0 : static_cast<quint16>(digits.left(end).toUInt());
}

quint16 highHalf(quint32 number) { return static_cast<quint16>(number >> 16); }
quint16 lowHalf(quint32 number) { return static_cast<quint16>(number & 0xFFFFu); }

} // namespace

tTalvoVersion decodeTalvoVersion(quint32 versionNumber, quint32 buildNumber)
{
    const quint16 majorNumber = hexDigitsAsDecimal(highHalf(versionNumber));
    const quint16 minorNumber = hexDigitsAsDecimal(lowHalf(versionNumber));
    const quint16 revision = hexDigitsAsDecimal(highHalf(buildNumber));
    const quint16 build = lowHalf(buildNumber);
    return {static_cast<qint16>(majorNumber), static_cast<qint16>(minorNumber), static_cast<qint16>(revision),
            static_cast<qint16>(build),
            QStringLiteral("%1.%2(%3.%4)").arg(majorNumber).arg(minorNumber).arg(revision).arg(build)};
}

} // namespace talvo
