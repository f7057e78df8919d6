#pragma once

#include <QString>

// The failures the layer itself raises (as opposed to a server's), with their usual texts.
namespace talvo::db::fail {

[[noreturn]] void itemNotFound(const QString& name);
[[noreturn]] void noCurrentRecord();
[[noreturn]] void notAllowed(const QString& reason);
[[noreturn]] void objectClosed();
[[noreturn]] void objectOpen();
[[noreturn]] void badArgument(const QString& detail);
[[noreturn]] void wrongType(const QString& detail);

} // namespace talvo::db::fail
