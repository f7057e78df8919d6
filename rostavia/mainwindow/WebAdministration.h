#pragma once

#include <QString>

namespace talvo::rostavia {

// The address of a page of a server's web administration,
// "http://<server>/Web/SA/FrameASP/<page>?<key>=<prefix><value>&NavWidth=205". The value
// is percent-encoded; the prefix is taken as already encoded. Empty when the server is
// no valid host name, so that nothing read from a database can change where it leads.
QString webAdministrationAddress(const QString& server, const QString& page, const QString& key, const QString& value,
                                 const QString& encodedPrefix = {});

} // namespace talvo::rostavia
