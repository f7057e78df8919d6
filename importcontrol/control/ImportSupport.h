#pragma once

#include "importcontrol/control/TalvoDirImport.h"

#include <optional>

namespace talvo::importcontrol {

// The control's answer to whether users can be imported into a server. Only a server
// behind the Exchange 2000 connector takes imports: from version 4 on always, on the
// server itself never before version 4, and from a workstation when the server's
// subscriber-creation procedure takes a directory-synchronisation ticket. The answer is
// kept with its question: the same question (server name, version text, message-store
// type and whether the caller runs on the server) is answered again without asking the
// server.
class ImportSupport {
public:
    bool isSupported(const TalvoDirImport::tSupportInformation& supportInfo);

private:
    struct StoredAnswer {
        TalvoDirImport::tSupportInformation question;
        bool answer = false;
    };
    std::optional<StoredAnswer> m_stored;
};

} // namespace talvo::importcontrol
