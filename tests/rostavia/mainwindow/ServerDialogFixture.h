/*
 * Sets up server-dialog tests over the embedded server fixture: two unreachable servers are
 * registered, message boxes are scripted with no answers, and the current server and canceled flag
 * are reset. The destructor unloads the dialog, clears the server picker and stops scripting.
 * rememberedServer reads back the server name stored under the program's registry key.
 */
#pragma once

#include "common/localize/Localize.h"
#include "platform/MessageBoxService.h"
#include "rostavia/database/ServerPicker.h"
#include "rostavia/mainwindow/dlgSelectServer.h"
#include "tests/rostavia/database/TalvoServerFixture.h"

namespace talvo::rostavia::test {

// The reachable embedded server TALVO1 and two registered servers that cannot be
// reached, with message boxes recorded instead of shown.
class ServerDialogFixture : public TalvoServerFixture {
protected:
    static inline const QString rostaviaKey = QStringLiteral("Software\\Ardentel\\Rostavia");

    ServerDialogFixture()
    {
        // One lower-case and one capitalized name, so the listing test checks sorting across
        // letter case.
        registerUnreachableServer(QStringLiteral("zeta"));
        registerUnreachableServer(QStringLiteral("Alpha"));
        platform::MessageBoxService::script({});
        programState().strCurrentServer.clear();
        programState().fDialogCanceled = false;
    }

    ~ServerDialogFixture() override
    {
        unloadServerDialog();
        setServerPicker({});
        platform::MessageBoxService::stopScripting();
    }

    static QString rememberedServer()
    {
        const auto value = platform::Registry::readValue(platform::Hive::LocalMachine, rostaviaKey,
                                                         QStringLiteral("TalvoServer"));
        // An absent value reads as an empty string, which the tests take to mean nothing was
        // remembered.
        return value ? value->toText() : QString();
    }

    static QString text(int number) { return myLoadString(number); }
};

} // namespace talvo::rostavia::test
