/*
 * Builds the address of a web administration page for a server. It accepts the server only as a
 * strict, non-empty host, and only then adds the fixed path, the percent-encoded value and the
 * fixed NavWidth argument.
 */
#include "rostavia/mainwindow/WebAdministration.h"

#include <QUrl>

namespace talvo::rostavia {

QString webAdministrationAddress(const QString& server, const QString& page, const QString& key, const QString& value,
                                 const QString& encodedPrefix)
{
    QUrl address;
    address.setScheme(QStringLiteral("http"));
    address.setHost(server, QUrl::StrictMode);
    // A server with a path, a port or characters not allowed in a host fails here, and the result
    // is empty instead of some other address.
    if (server.isEmpty() || address.host().isEmpty() || !address.isValid())
        return {};
    address.setPath(QStringLiteral("/Web/SA/FrameASP/") + page);
    address.setQuery(key + QLatin1Char('=') + encodedPrefix + QString::fromLatin1(QUrl::toPercentEncoding(value))
                         + QStringLiteral("&NavWidth=205"),
                     QUrl::StrictMode);
    return address.toString(QUrl::FullyEncoded);
}

} // namespace talvo::rostavia
