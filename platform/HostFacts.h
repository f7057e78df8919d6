#pragma once

#include "platform/PlatformExport.h"

#include <QByteArray>
#include <QString>

namespace talvo::platform {

// What the host tells about itself and the user running the process, in the shape the
// workstation facts of the suite expect.
struct HostFacts {
    // The computer.
    QString computerName;
    QString domain;
    QString lanRoot;
    qint32 loggedOnUsers = 0;
    qint32 platformId = 0;
    qint32 verMajor = 0;
    qint32 verMinor = 0;
    // The user.
    QString userName;
    QString logonDomain;
    QString logonServer;
    QString otherDomains;
    // Which of the two groups could be read.
    bool workstationRead = false;
    bool userRead = false;
};

// The platform id that the workstation facts report for this family of systems.
inline constexpr qint32 hostPlatformId = 500;

// Reads the facts from the host: the short host name, the domain (workstationDomain),
// the kernel version, the user sessions, the effective user and the Kerberos realm of
// the user's credential cache when one can be read.
TALVO_PLATFORM_EXPORT HostFacts readHostFacts();

// The computer's domain: its DNS domain; without one, the realm of the user's Kerberos
// ticket (the default principal of the current credential cache) in lower case; else
// empty. The realm that the Kerberos configuration names by default never counts: a
// fresh system's configuration carries an example realm that the computer is no part of.
TALVO_PLATFORM_EXPORT QString workstationDomain(const QString& dnsDomain);
// The realm of the default principal of a file credential cache, or empty when the
// content is not one.
TALVO_PLATFORM_EXPORT QString realmOfCredentialCache(const QByteArray& content);

} // namespace talvo::platform
