#include "platform/database/Driver.h"

#include "platform/database/OdbcSession.h"

#include <QHash>

namespace talvo::db {
namespace {

// The ODBC driver is part of the layer; others register themselves.
QHash<QString, std::shared_ptr<Driver>>& drivers()
{
    static QHash<QString, std::shared_ptr<Driver>> registered{
        {QStringLiteral("odbc"), std::make_shared<odbc::Driver>()}};
    return registered;
}

} // namespace

Session::~Session() = default;
Driver::~Driver() = default;

void DriverRegistry::add(const QString& name, std::shared_ptr<Driver> driver)
{
    drivers().insert(name.toLower(), std::move(driver));
}

std::shared_ptr<Driver> DriverRegistry::find(const QString& name)
{
    return drivers().value(name.toLower());
}

} // namespace talvo::db
