#pragma once

#include "platform/database/Connection.h"
#include "rostavia/agencies/PendingRanges.h"

#include <QList>
#include <QString>

#include <optional>

namespace talvo::rostavia {

// An extension range stored for an agency.
struct StoredRange {
    QString objectId;
    qint64 first = 0;
    qint64 last = 0;
};

// One of an agency's clients.
struct AgencyClient {
    QString subscriberObjectId;
    QString alias;
    QString displayName;
    QString extension;
};

// A closed interval of extensions, both ends included.
struct ExtensionInterval {
    qint64 first = 0;
    qint64 last = 0;

    bool meets(const ExtensionInterval& other) const { return first <= other.last && other.first <= last; }
};

// The number an extension's digits spell; nullopt for text that is not all digits or
// too long to be an extension.
std::optional<qint64> extensionNumber(const QString& digits);

// Whether an interval of extensions is free for an agency.
struct RangeAvailability {
    enum class Status {
        Free,
        Taken,   // an extension in use or a stored or pending range meets it
        Unknown, // it could not be checked: reason says why
    };
    Status status = Status::Unknown;
    QString reason;
};

// What came of applying the pending ranges of an existing agency.
struct RangeChangesOutcome {
    bool agencyFound = false;
    // Ranges whose change could not be written.
    int failed = 0;
};

// An agency's extension ranges on the server: reading them, the clients they hold, whether
// a new interval is free, and writing the pending changes of the agency dialog. Extensions
// are compared as the numbers their digits spell, never as text.
class AgencyExtensionRanges {
public:
    explicit AgencyExtensionRanges(db::Connection conn) : m_conn(std::move(conn)) {}

    // The agency's stored ranges in ascending order of their first extension. Raises a
    // failure when they cannot be read.
    QList<StoredRange> getAgencyExtensionRanges(const QString& agencyName);

    // The agency's clients, ordered by extension: all of them, or those whose extension
    // lies in the interval. Only the clients' class of service counts. nullopt when no
    // agency has the name; raises a failure when they cannot be read.
    std::optional<QList<AgencyClient>> getAgencySubscribers(const QString& agencyName,
                                                            std::optional<ExtensionInterval> interval = {});

    // Free means: no extension of a handler, subscriber, list or location in scope, and no
    // stored range of any agency nor pending new range, meets the interval. A range that
    // is being changed passes its id, which leaves its own stored row and every pending
    // new range with that id out of the comparison.
    RangeAvailability checkExtensionRangeAvailability(const ExtensionInterval& interval, const PendingRanges& pending,
                                                      const std::optional<QString>& changedRangeId = std::nullopt);

    // Writes the pending ranges of the agency in their order: new ranges are inserted,
    // changed ends written and removed ranges deleted. A range whose change fails, or
    // whose changed end has no range of the agency to go to, is logged and counted, and
    // the others still go ahead.
    RangeChangesOutcome changeAgency(const QString& agencyName, const PendingRanges& pending);

private:
    db::Connection m_conn;
};

} // namespace talvo::rostavia
