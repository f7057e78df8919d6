/*
 * Builds the XML report of one object after its move step. The root records a failure, or
 * otherwise the multi-switch note, and any directory sync problem. Then the object link, wizard
 * data, changes and not-copied settings are appended, each in its own routine step.
 */
#include "objectcontrol/move/MoveReport.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "objectcontrol/move/MoveSupport.h"
#include "objectcontrol/wizard/ActionTexts.h"
#include "objectcontrol/wizard/ReportDocument.h"
#include "objectcontrol/wizard/WizardRun.h"

namespace talvo::objectcontrol {
namespace {

using K = WizardKeys;

constexpr int dualSwitchWarning = 1240;

// A missing MoveFailure counts as moved. The link then uses the moved object id and the
// destination system; otherwise it uses the original id and the source system.
QString objectLink(const WizardContext& context)
{
    const bool moved = !context.holds(K::MoveFailure);
    return generateHREF(
        context.value(K::ObjectName), moved ? context.value(K::moved_ObjectId) : context.value(K::ObjectId),
        moved ? context.value(K::DestinationSystem) : context.value(K::SourceSystem), context.value(K::ObjectIdType));
}

} // namespace

std::shared_ptr<xml::XmlDocument> generateMoveObjectReportData(const WizardRun& run)
{
    Routine routine(moveTag("generateMoveObjectReportData"), ErrorForm::Unbounded);
    ReportDocument report(run, QStringLiteral("MoveObject"), QStringLiteral("Moved Object Report"));
    const WizardContext& context = run.context;
    routine.run([&] {
        xml::XmlNode root = report.root();
        // Failure and the multi-switch Notes exclude each other: the note is added only for a
        // moved object.
        if (context.holds(K::MoveFailure))
            root.setAttribute(QStringLiteral("Failure"), context.value(K::MoveFailure));
        else if (context.value(K::DestinationSystemMultiSwitch))
            routine.step([&] { root.setAttribute(QStringLiteral("Notes"), myLoadString(dualSwitchWarning)); });
        // Set independently of the failure, so a report may carry both.
        if (context.holds(K::DirectorySyncProblem))
            root.setAttribute(QStringLiteral("DirectorySync"), context.value(K::DirectorySyncProblem));
        // Separate steps, so a failure in one part does not keep the later parts out of the
        // report.
        routine.step([&] { report.appendObject(objectLink(context)); });
        routine.step([&] { report.appendWizardData(); });
        routine.step([&] { report.appendChanges(); });
        routine.step([&] { report.appendNotCopied(); });
    });
    // The document is returned even when a step failed, holding whatever was built.
    return report.document();
}

} // namespace talvo::objectcontrol
