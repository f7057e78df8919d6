/*
 * Deletes one GlobalSubscriber row on the given connection, with the subscriber id bound as a "?"
 * parameter, inside a bounded Routine step, so a failing statement goes to that routine's error
 * handling.
 */
#include "rostavia/database/GlobalSubscriberDeletion.h"

#include "common/error/ErrorHandler.h"

namespace talvo::rostavia {

void deleteGlobalSubscriber(const QString& subscriberObjectId, db::Connection connection)
{
    Routine routine(QStringLiteral("[mdlTalvoDatabase]deleteGlobalSubscriber"), ErrorForm::Bounded);
    routine.run([&] {
        routine.step([&] {
            connection.execute(
                QStringLiteral("DELETE GlobalSubscriber FROM GlobalSubscriber WHERE SubscriberObjectId = ?"),
                {subscriberObjectId});
        });
    });
}

} // namespace talvo::rostavia
