/*
 * Turns a server name and catalog into a ServerTarget. Both names are checked first. The server's
 * own registry key then gives its driver and location; without such a key, the shared ODBC
 * template is filled in. Invalid names, missing or empty required values, and an unreadable
 * registry all throw Failure with Fail.
 */
#include "platform/database/ServerDirectory.h"

#include "platform/Failure.h"
#include "platform/Registry.h"
#include "platform/database/DataTypes.h"

namespace talvo::db {
namespace {

using platform::Hive;
using platform::Registry;

const QString embeddedDriver = QStringLiteral("embedded");
const QString odbcDriver = QStringLiteral("odbc");

bool isPlainName(QStringView name)
{
    if (name.isEmpty())
        return false;
    // QChar::isLetterOrNumber also accepts letters and digits outside ASCII.
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_' && c != u'.')
            return false;
    return true;
}

[[noreturn]] void refuse(const QString& text)
{
    throw Failure(ErrorNumber::Fail, text);
}

QString readText(const QString& key, const QString& valueName)
{
    const auto value = Registry::readValue(Hive::LocalMachine, key, valueName);
    // A missing value and an empty one both read as empty text, so requiredText refuses either.
    return value ? value->toText() : QString();
}

QString requiredText(const QString& key, const QString& valueName, const QString& serverName)
{
    const QString text = readText(key, valueName);
    if (text.isEmpty())
        refuse(QStringLiteral("The entry of server %1 has no \"%2\".").arg(serverName, valueName));
    return text;
}

} // namespace

const QString ServerDirectory::serversKey = QStringLiteral("Software\\Ardentel\\Talvo\\Servers");
// Used when the servers key has no "ODBC Template" value, or an empty one.
const QString ServerDirectory::defaultOdbcTemplate = QStringLiteral(
    "Driver=FreeTDS;Server={server};Port=1433;Database={catalog};Trusted_Connection=Yes;TDS_Version=7.4");

bool ServerDirectory::isValidServerName(const QString& name)
{
    const qsizetype instance = name.indexOf(u'\\');
    if (instance < 0)
        return isPlainName(name);
    // Splits at the first backslash; an empty side fails, and so does a second backslash, because
    // isPlainName rejects it. Example: "db1\main" passes, while "\main" and "a\b\c" do not.
    return isPlainName(QStringView(name).left(instance)) && isPlainName(QStringView(name).mid(instance + 1));
}

ServerTarget ServerDirectory::resolve(const QString& serverName, const QString& catalog)
{
    if (!isValidServerName(serverName))
        refuse(QStringLiteral("\"%1\" is no valid server name.").arg(serverName));
    // An empty catalog is allowed and goes into the template as empty text.
    if (!catalog.isEmpty() && !isPlainName(catalog))
        refuse(QStringLiteral("\"%1\" is no valid database name.").arg(catalog));

    // Unread, every server would count as unregistered and be looked for on the network.
    if (!Registry::hiveIsReadable(Hive::LocalMachine))
        refuse(QStringLiteral("The registry file %1 cannot be read.").arg(Registry::hiveFilePath(Hive::LocalMachine)));

    ServerTarget target{serverName, odbcDriver, {}, catalog};
    const QString serverKey = serversKey + QLatin1Char('\\') + serverName;
    if (!Registry::keyExists(Hive::LocalMachine, serverKey)) {
        QString connection = readText(serversKey, QStringLiteral("ODBC Template"));
        if (connection.isEmpty())
            connection = defaultOdbcTemplate;
        // Placeholders match without regard to case, and both names were checked above. Example:
        // with server db1, "Server={server}" becomes "Server=db1".
        target.location = connection.replace(QLatin1String("{server}"), serverName, Qt::CaseInsensitive)
                              .replace(QLatin1String("{catalog}"), catalog, Qt::CaseInsensitive);
        return target;
    }

    target.driver = requiredText(serverKey, QStringLiteral("Driver"), serverName);
    // A driver other than embedded or odbc is returned as read, with an empty location.
    if (target.driver.compare(embeddedDriver, Qt::CaseInsensitive) == 0)
        target.location = requiredText(serverKey, QStringLiteral("Database"), serverName);
    else if (target.driver.compare(odbcDriver, Qt::CaseInsensitive) == 0)
        target.location = requiredText(serverKey, QStringLiteral("ODBC Connection"), serverName);
    return target;
}

} // namespace talvo::db
