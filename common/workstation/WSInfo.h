#pragma once

#include "platform/HostFacts.h"

#include <QString>

#include <functional>

namespace talvo {

// The computer the program runs on and the user logged on to it, read when the object
// is made and again on Refresh.
class WSInfo {
public:
    using FactsReader = std::function<platform::HostFacts()>;

    explicit WSInfo(FactsReader readFacts = platform::readHostFacts);

    QString ComputerName() const { return m_computerName; }
    QString Domain() const { return m_domain; }
    QString LanRoot() const { return m_lanRoot; }
    qint32 LoggedOnUsers() const { return m_loggedOnUsers; }
    qint32 PlatformId() const { return m_platformId; }
    qint32 VerMajor() const { return m_verMajor; }
    qint32 VerMinor() const { return m_verMinor; }
    QString LogonDomain() const { return m_logonDomain; }
    QString LogonServer() const { return m_logonServer; }
    QString OtherDomains() const { return m_otherDomains; }
    QString UserName() const { return m_userName; }

    // Reads the facts again; a group that cannot be read keeps its earlier values.
    void Refresh();

private:
    FactsReader m_readFacts;
    QString m_computerName;
    QString m_domain;
    QString m_lanRoot;
    qint32 m_loggedOnUsers = 0;
    qint32 m_platformId = 0;
    qint32 m_verMajor = 0;
    qint32 m_verMinor = 0;
    QString m_logonDomain;
    QString m_logonServer;
    QString m_otherDomains;
    QString m_userName;
};

} // namespace talvo
