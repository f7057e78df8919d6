#pragma once

#include <QString>
#include <QtGlobal>

namespace talvo {

// A Talvo server's release as its installer writes it into the registry values
// "Version Number" and "Build Number".
struct TalvoVersionNumbers {
    quint16 major = 0;
    quint16 minor = 0;
    quint16 rev = 0;
    quint16 build = 0;

    // major.minor(rev.build), e.g. 4.0(3.123).
    QString text() const;
};

// The high halves of both values and the low half of the version are written in
// hexadecimal and read as decimal numbers (up to their first letter digit); the build
// is the plain low half.
TalvoVersionNumbers decodeTalvoVersion(quint32 versionNumber, quint32 buildNumber);

} // namespace talvo
