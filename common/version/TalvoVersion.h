#pragma once

#include <QString>
#include <QtGlobal>

// What the deliverables tell each other about a Talvo server: the main program fills
// these, and the controls publish them in their interfaces.
namespace talvo {

// A Talvo server's version. The numbers are signed 16-bit, as the controls' published
// records have them; the text reads major.minor(rev.build), e.g. 4.0(3.123), and may be
// empty.
struct tTalvoVersion {
    qint16 nMajor = 0;
    qint16 nMinor = 0;
    qint16 nRev = 0;
    qint16 nBuild = 0;
    QString sVersion;
};

// The kind of message store behind a Talvo server.
enum class MAILSTORETYPE : qint32 { Unknown = 0, Exchange55 = 1, Exchange2000 = 2, Domino = 3 };

// A release as a server's installer writes it into the registry values "Version Number"
// (major and minor) and "Build Number" (revision and build), high half first. The high
// halves of both values and the low half of the version are written in hexadecimal and
// read as decimal numbers (up to their first letter digit); the build is the plain low
// half. A build above 32767 keeps its bits in nBuild and its number in the text.
tTalvoVersion decodeTalvoVersion(quint32 versionNumber, quint32 buildNumber);

} // namespace talvo
