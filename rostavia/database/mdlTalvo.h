#pragma once

#include "common/version/TalvoVersion.h"

#include <QString>
#include <QtGlobal>

namespace talvo::rostavia {

// The version of the Talvo server installed on this computer, from the local machine's
// registry; all zero when none is.
tTalvoVersion getTalvoVersion();

// Each part with at least three digits, joined by points: 003.001.002.000. A number
// reads as the unsigned 16-bit number it was decoded from.
QString getVersionCompareString(const tTalvoVersion& version);

// True when the installed version is at least the given one.
bool isVersionAtLeast(qint16 nMajor, qint16 nMinor, qint16 nRev, qint16 nBuild);

// The message-store type of a directory-connector ProgID (any case).
MAILSTORETYPE mailstoreTypeOfProgId(const QString& progId);

// The message-store type of the server: from this computer's registry when the server is
// this computer (its name exactly) and the registry names a connector, else from the
// server's own registry, read through its database (connTalvo when the server is the
// connected one). Unknown when neither names a known connector (logged).
MAILSTORETYPE getMailstoreType(const QString& serverName);

} // namespace talvo::rostavia
