/*
 * Creates the one ProgramState at first call; its workstation facts and search request are each
 * built on their first access.
 */
#include "rostavia/startup/ProgramState.h"

namespace talvo::rostavia {

WSInfo& ProgramState::oWSInfo()
{
    if (!m_oWSInfo)
        m_oWSInfo = std::make_unique<WSInfo>();
    return *m_oWSInfo;
}

const std::shared_ptr<classRSV>& ProgramState::oSearchRequest()
{
    if (!m_oSearchRequest)
        m_oSearchRequest = std::make_shared<classRSV>();
    return m_oSearchRequest;
}

ProgramState& programState()
{
    static ProgramState state;
    return state;
}

} // namespace talvo::rostavia
