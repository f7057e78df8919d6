#include "objectcontrol/move/SourceSubscriber.h"

#include "common/error/ErrorHandler.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/wizard/WizardRun.h"

#include <QVariant>

#include <utility>

namespace talvo::objectcontrol {

SourceSubscriberState readSourceSubscriber(const WizardRun& run)
{
    const WizardContext& context = run.context;
    // What the move carries to the destination as the wizard read it, by the column
    // that holds it now.
    const std::pair<QString, QVariant> asRead[] = {
        {QStringLiteral("Alias"), context.value(WizardKeys::Alias)},
        {QStringLiteral("FirstName"), context.value(WizardKeys::SubscriberFirstName)},
        {QStringLiteral("LastName"), context.value(WizardKeys::SubscriberLastName)},
        {QStringLiteral("DisplayName"), context.value(WizardKeys::ObjectName)},
        {QStringLiteral("DtmfAccessId"), context.value(WizardKeys::DTMFAccessID)},
    };
    Routine routine(moveTag("readSourceSubscriber"), ErrorForm::Unbounded, Tracing::Untraced);
    SourceSubscriberState state = SourceSubscriberState::Unreadable;
    routine.run([&] {
        routine.step([&] {
            const db::Recordset row = run.sourceConnection.execute(
                QStringLiteral("SELECT Alias, FirstName, LastName, DisplayName, DtmfAccessId FROM vw_Subscriber "
                               "WHERE SubscriberObjectId = ?"),
                {context.value(WizardKeys::ObjectId)});
            if (row.eof()) {
                state = SourceSubscriberState::Gone;
                return;
            }
            state = SourceSubscriberState::AsRead;
            // Null and the empty text count as one.
            for (const auto& [column, value] : asRead)
                if (columnValue(row, column).toString() != value.toString())
                    state = SourceSubscriberState::Changed;
        });
    });
    return state;
}

} // namespace talvo::objectcontrol
