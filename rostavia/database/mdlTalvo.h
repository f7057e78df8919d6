#pragma once

#include <QString>
#include <QtGlobal>

namespace talvo::rostavia {

// The version of the Talvo server installed on this computer; all zero when none is.
struct tTalvoVersion {
    quint16 nMajor = 0;
    quint16 nMinor = 0;
    quint16 nRev = 0;
    quint16 nBuild = 0;
    QString sVersion; // major.minor(rev.build), e.g. 4.0(3.123)
};

// The kind of message store the directory connector serves.
enum class MAILSTORETYPE : qint32 { Unknown = 0, Exchange55 = 1, Exchange2000 = 2, Domino = 3 };

// Decodes the registry's "Version Number" and "Build Number" (decodeTalvoVersion).
tTalvoVersion talvoVersionFromNumbers(quint32 versionNumber, quint32 buildNumber);

// The installed version, from the local machine's registry.
tTalvoVersion getTalvoVersion();

// Each part with at least three digits, joined by points: 003.001.002.000.
QString getVersionCompareString(const tTalvoVersion& version);

// True when the installed version is at least the given one.
bool isVersionAtLeast(quint16 nMajor, quint16 nMinor, quint16 nRev, quint16 nBuild);

// The message-store type of a directory-connector ProgID (any case).
MAILSTORETYPE mailstoreTypeOfProgId(const QString& progId);

// The message-store type from this computer's registry, else from the registry of the
// server connTalvo is connected to. Call it only while connTalvo is open.
MAILSTORETYPE getMailstoreType();

} // namespace talvo::rostavia
