#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

namespace talvo::server {

// The tickets a statement reads: every GUID among its quoted texts and values, in
// canonical text; none when the statement does not read DirectorySyncTicket.
std::optional<QSet<QString>> ticketsReadBy(const QString& statement, const QList<QVariant>& values);

} // namespace talvo::server
