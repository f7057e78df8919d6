#pragma once

#include "common/util/Dictionary.h"
#include "importcontrol/database/UserInfoKeys.h"
#include "platform/database/Connection.h"

#include <QString>

namespace talvo::importcontrol {

// Makes the directory user a full subscriber of the import server, from the template whose
// alias the dictionary holds. In one transaction the server creates the subscriber with a
// new directory-synchronisation ticket (left in the dictionary), its call handler becomes
// deletable with an alternate contact rule that never expires, and it joins its template's
// default public lists (a list it cannot join fails the import like any other step). After
// the commit the import waits for the synchronisation and checks that the subscriber
// received its directory id; when it did not, the subscriber is removed again. The bridge
// values go to the server only with bridgeNetworking. Progress shows in panel 2 of the
// control's status bar, which is empty again afterwards.
//
// True when the subscriber was created and linked to its directory user; when the server
// did not confirm the synchronisation, the administrator is warned that the directory may
// not show it yet. False otherwise, once the administrator has been told what became of
// it: nothing kept (rolled back), or created and then removed again, or left on the server
// because the removal failed.
bool createSubscriber(Dictionary& dictUserInfo, db::Connection& conn, bool bridgeNetworking);

} // namespace talvo::importcontrol
