/*
 * Copies the moved subscriber's own settings from its source row onto the row that its creation
 * made on the destination, then hands that row to the destination's directory synchronisation.
 * Three steps run in order inside one Routine: reading both rows, writing the copy, and filing the
 * ticket. A step that fails stops the steps after it. The columns left out are the ones that
 * identify the subscriber, the ones the creation already set, and the recording.
 */
#include "common/error/ErrorHandler.h"
#include "objectcontrol/move/ColumnCopy.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/move/SettingsSteps.h"
#include "objectcontrol/wizard/WizardRun.h"
#include "platform/database/Guid.h"

namespace talvo::objectcontrol {
namespace {

using K = WizardKeys;

// What identifies the subscriber, what its creation on the destination set, and the
// recording, which follows with the recorded files.
const QStringList excludedColumns{
    QStringLiteral("CallHandlerObjectId"),
    QStringLiteral("ConversationName"),
    QStringLiteral("DisplayName"),
    QStringLiteral("DtmfPin"),
    QStringLiteral("FirstName"),
    QStringLiteral("LastName"),
    QStringLiteral("LocationObjectId"),
    QStringLiteral("RemoteAddress"),
    QStringLiteral("Site"),
    QStringLiteral("SmtpAddress"),
    QStringLiteral("SubscriberType"),
    QStringLiteral("SwitchId"),
    QStringLiteral("TimeLastCall"),
    QStringLiteral("Undeletable"),
    QStringLiteral("LastCallStatus"),
    QStringLiteral("MailboxDn"),
    QStringLiteral("SecurityDescriptor"),
    QStringLiteral("StreamPath"),
    QStringLiteral("AddrType"),
    QStringLiteral("AddressByExtension"),
    QStringLiteral("DtmfAccessId"),
    QStringLiteral("DirectoryId"),
    QStringLiteral("SubscriberObjectId"),
    QStringLiteral("CosObjectId"),
    QStringLiteral("ExitAction"),
    QStringLiteral("ExitObjectid"),
    QStringLiteral("ExitObjectidType"),
    QStringLiteral("ExitConversation"),
};

} // namespace

// Returns true only when all three steps went through; either early return leaves carried false.
bool copySubscriberEntries(WizardRun& run)
{
    const QString tag = moveTag("copySubscriberEntries");
    Routine routine(tag, ErrorForm::Bounded);
    WizardContext& context = run.context;
    bool carried = false;
    routine.run([&] {
        db::Recordset source;
        db::Recordset destination;
        // The source is read through its view by the source id. The destination row is found by
        // the id the creation stored, and is opened for update.
        if (!routine.step([&] {
                source = run.sourceConnection.execute(
                    QStringLiteral("SELECT * FROM vw_Subscriber WHERE SubscriberObjectId = ?"),
                    {context.value(K::ObjectId)});
                destination = rowsForUpdate(QStringLiteral("SELECT * FROM Subscriber WHERE SubscriberObjectId = ?"),
                                            run.destinationConnection, {context.value(K::moved_ObjectId)});
                // If either row is missing, the routine ends here, before anything is written.
                if (source.eof() || destination.eof())
                    raiseFailure(unspecifiedFailureNumber,
                                 QStringLiteral("The subscriber's row is missing on the source or the destination."));
            }))
            return;
        if (!routine.step([&] {
                // An empty class-of-service id leaves the destination's own value. CosObjectId is
                // among the excluded columns, so the copy below cannot overwrite what is set here.
                const QString classOfService = context.value(K::DestinationSystem_COS).strObjectId;
                if (!classOfService.isEmpty())
                    destination.fields().item(QStringLiteral("CosObjectId")).setValue(classOfService);
                ColumnCopy(QStringLiteral("Subscriber"), context, tag)
                    .copy(source, destination, ColumnCopy::columnsExcept(source, excludedColumns), true);
                // The class of service and the copied columns reach the database in this single
                // update.
                destination.update();
            }))
            return;
        carried = routine.step([&] {
            // A fresh ticket is stored in the context first, and the hand-over reads it back from
            // there, so the context and the synchronisation request carry the same text.
            context.set(K::DirectorySyncTicket_CopySubscriberEntries, db::newGuidText());
            handToDirectorySync(run.destinationConnection, context.value(K::moved_ObjectId),
                                context.value(K::DirectorySyncTicket_CopySubscriberEntries));
        });
    });
    return carried;
}

} // namespace talvo::objectcontrol
