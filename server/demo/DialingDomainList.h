#pragma once

#include "server/ServerExport.h"

#include <QString>

namespace talvo::server::demo {

// The statement the main program lists the subscribers of a dialing domain with, when
// the server has the global views, bridge networking and type-ten locations: full,
// Internet, Domino, AMIS, Bridge, VPIM and trusted subscribers, and type-ten ones
// whose alias does not begin with "KOBAR_", ordered by alias.
TALVO_SERVER_EXPORT QString dialingDomainSubscriberList(const QString& dialingDomain);

} // namespace talvo::server::demo
