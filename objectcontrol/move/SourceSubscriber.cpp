#include "objectcontrol/move/SourceSubscriber.h"

#include "common/error/ErrorHandler.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/wizard/WizardRun.h"

#include <QVariant>

#include <utility>

namespace talvo::objectcontrol {
namespace {

// The subscriber's row of the source compared with the context; a failure of the source
// is raised.
SourceSubscriberState compareSourceSubscriber(const WizardRun& run, const QString& tableHints)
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
    const db::Recordset row = run.sourceConnection.execute(
        QStringLiteral("SELECT Alias, FirstName, LastName, DisplayName, DtmfAccessId FROM vw_Subscriber%1 "
                       "WHERE SubscriberObjectId = ?")
            .arg(tableHints),
        {context.value(WizardKeys::ObjectId)});
    if (row.eof())
        return SourceSubscriberState::Gone;
    // Null and the empty text count as one.
    for (const auto& [column, value] : asRead)
        if (columnValue(row, column).toString() != value.toString())
            return SourceSubscriberState::Changed;
    return SourceSubscriberState::AsRead;
}

} // namespace

SourceSubscriberState readSourceSubscriber(const WizardRun& run)
{
    Routine routine(moveTag("readSourceSubscriber"), ErrorForm::Unbounded, Tracing::Untraced);
    SourceSubscriberState state = SourceSubscriberState::Unreadable;
    routine.run([&] { routine.step([&] { state = compareSourceSubscriber(run, {}); }); });
    return state;
}

SourceSubscriberState readSourceSubscriberHeld(const WizardRun& run)
{
    // A plain read in a transaction holds nothing on a server that reads committed rows:
    // another administrator's change could commit after it and before the transaction's
    // own writes. The update lock held to the transaction's end makes that change wait.
    return compareSourceSubscriber(run, QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)"));
}

} // namespace talvo::objectcontrol
