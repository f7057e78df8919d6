#include "common/version/TalvoVersionNumbers.h"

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

QString TalvoVersionNumbers::text() const
{
    return QStringLiteral("%1.%2(%3.%4)").arg(major).arg(minor).arg(rev).arg(build);
}

TalvoVersionNumbers decodeTalvoVersion(quint32 versionNumber, quint32 buildNumber)
{
    return {hexDigitsAsDecimal(highHalf(versionNumber)), hexDigitsAsDecimal(lowHalf(versionNumber)),
            hexDigitsAsDecimal(highHalf(buildNumber)), lowHalf(buildNumber)};
}

} // namespace talvo
