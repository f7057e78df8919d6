/*
 * Keeps a copy of the host facts got from the injected reader. The constructor reads them once,
 * and each Refresh copies the workstation group and the user group separately, each only when its
 * read flag is set.
 */
#include "common/workstation/WSInfo.h"

namespace talvo {

WSInfo::WSInfo(FactsReader readFacts)
    : m_readFacts(std::move(readFacts))
{
    Refresh();
}

void WSInfo::Refresh()
{
    const platform::HostFacts facts = m_readFacts();
    if (facts.workstationRead) {
        m_platformId = facts.platformId;
        m_computerName = facts.computerName;
        m_domain = facts.domain;
        m_verMajor = facts.verMajor;
        m_verMinor = facts.verMinor;
        m_lanRoot = facts.lanRoot;
        m_loggedOnUsers = facts.loggedOnUsers;
    }
    if (facts.userRead) {
        m_userName = facts.userName;
        m_logonDomain = facts.logonDomain;
        m_otherDomains = facts.otherDomains;
        m_logonServer = facts.logonServer;
    }
}

} // namespace talvo
