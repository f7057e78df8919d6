#include "platform/database/Driver.h"

#include <QHash>

namespace talvo::db {
namespace {

QHash<QString, std::shared_ptr<Driver>>& drivers()
{
    static QHash<QString, std::shared_ptr<Driver>> registered;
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
