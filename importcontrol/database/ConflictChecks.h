#pragma once

#include "platform/database/Connection.h"

#include <QString>
#include <QStringList>

// The checks behind the Import Subscriber dialog: whether the values typed for a new
// subscriber are still free on the import server. They only read, with every value bound.
namespace talvo::importcontrol {

// What a check found: the names of the objects that use the value already, in the order
// found (an object without a name gives an empty entry). A check that could not run to
// its end is incomplete, whatever it found so far: the value is then not known to be free.
struct ConflictCheck {
    bool complete = false;
    QStringList holders;

    bool isFree() const { return complete && holders.isEmpty(); }
};

// The objects of the import server's dialing domain that use the extension: call handlers
// that are not a subscriber's own, interview handlers, public lists, directory handlers,
// subscribers and locations, then every other holder in the extension table. Subscribers,
// locations and other holders count when their dialing domain is the server's (any case);
// on a server without a dialing domain, when their location is one of the server's own.
// With stopAtFirst the check ends at the first holder found.
ConflictCheck verifyUniqueExtension(const QString& extension, const db::Connection& conn, bool stopAtFirst);

// The subscriber that has both bridge values already; at most one name. Two empty values
// are free without a query; an empty value matches only an empty one.
ConflictCheck verifyUniqueLegacyMailboxNodeId(const QString& legacyMailbox, const QString& nodeSerialNumber,
                                              const db::Connection& conn);

} // namespace talvo::importcontrol
