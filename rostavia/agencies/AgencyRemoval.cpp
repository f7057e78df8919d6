/*
 * Checks whether an agency can be removed, removes it and reports the result to the administrator.
 * check and removeAgency each run inside a Routine whose special handler stores the failure text
 * and returns false. removeAgency deletes objects in a fixed order, with each step first recording
 * which object it works on so that a failure can name it. Once the Agency row is gone, a later
 * failure puts the row back through putBackAgencyRow, naming only what is still on the server.
 * reportAgencyRemoval turns the outcome into a critical or exclamation message box.
 */
#include "rostavia/agencies/AgencyRemoval.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/splash/frmSplash.h"
#include "rostavia/agencies/AgencyLists.h"
#include "rostavia/agencies/AgencyMessages.h"

#include <tuple>

namespace talvo::rostavia {
namespace {

// Ids of localized texts, loaded with myLoadString. Several of them are filled in with arg.
constexpr int removeAgencyTitle = 1155;
constexpr int deletingAgency = 1210;
constexpr int notRemovedCompletely = 1336;
constexpr int deletingFailed = 1337;
constexpr int agencyStaysListed = 1338;
constexpr int removedUnconfirmed = 1339;
constexpr int subscribersUncounted = 1340;
constexpr int noAgencyOfName = 1341;
constexpr int severalAgenciesOfName = 1342;
constexpr int classOfServiceObject = 1360;
constexpr int templateObject = 1361;
constexpr int listObject = 1362;
constexpr int agencyObject = 1363;
constexpr int agencyRangesObject = 1365;
constexpr int partsUnlisted = 1366;

} // namespace

AgencyRemovalCheck AgencyRemoval::check(const QString& name)
{
    AgencyRemovalCheck found;
    Routine routine(agencyTag(QStringLiteral("countAgencySubscribers")), ErrorForm::BoundedWithStep);
    QString failure;
    // Status is not set on a failed step, so it keeps its default Unreadable, and the reason is
    // built after run from the stored description.
    routine.setSpecialHandler([&](const Failure& met) {
        failure = met.description();
        return false;
    });
    routine.run([&] {
        QList<AgencyRecord> agencies;
        if (!routine.step([&] { agencies = agenciesNamed(m_conn, name); }))
            return;
        // Both zero and several matches give NotFound. For example, three agencies named X give
        // the several-agencies text filled with 3 and X.
        if (agencies.size() != 1) {
            found.status = AgencyRemovalCheck::Status::NotFound;
            found.reason = agencies.isEmpty() ? myLoadString(noAgencyOfName).arg(name)
                                              : myLoadString(severalAgenciesOfName).arg(agencies.size()).arg(name);
            return;
        }
        found.agency = agencies.first();
        if (!routine.step([&] { found.subscribers = countAgencySubscribers(m_conn, found.agency); }))
            return;
        found.status = found.subscribers > 0 ? AgencyRemovalCheck::Status::HasSubscribers
                                             : AgencyRemovalCheck::Status::Removable;
    });
    // Status can only still be Unreadable here if a step failed before any status was set.
    if (found.status == AgencyRemovalCheck::Status::Unreadable)
        found.reason = myLoadString(subscribersUncounted).arg(name, failure);
    return found;
}

AgencyRemovalOutcome AgencyRemoval::removeAgency(const AgencyRecord& agency)
{
    const QString& name = agency.textName;
    splash().splashOn(myLoadString(deletingAgency) + name + QStringLiteral("..."));

    AgencyRemovalOutcome outcome;
    AgencyLists lists(m_conn);
    // The Agency row as it would be put back: each id is cleared once its object is gone.
    AgencyRecord remaining = agency;
    // The name of the object the current step works on, read by the special handler to word the
    // failure.
    QString object;
    Routine routine(agencyTag(QStringLiteral("removeAgency")), ErrorForm::BoundedWithStep);
    routine.setSpecialHandler([&](const Failure& met) {
        outcome.failure = myLoadString(deletingFailed).arg(object, met.description());
        return false;
    });
    routine.run([&] {
        routine.log().log(QStringLiteral("Removing Agency: ") + name + QLatin1Char(' ') + agency.agencyObjectId,
                          LogLevel::VerInfo, routine.tag());
        routine.log().log(QStringLiteral("Admin COS: ") + agency.administratorCos + QStringLiteral(" SubTemplate: ")
                              + agency.administratorTemplate + QStringLiteral(" Client COS: ") + agency.clientCos
                              + QStringLiteral(" SubTemplate: ") + agency.clientTemplate,
                          LogLevel::VerInfo, routine.tag());
        // object is set before the step runs, so a failure is reported under that object's name.
        // The step's result drives the && chains, which stop at the first step that fails.
        const auto remove = [&](const QString& what, const std::function<void()>& action) {
            object = what;
            return routine.step(action);
        };
        const auto removeList = [&](const QString& side, const QString& templateId) {
            return remove(myLoadString(listObject).arg(agencyAlias(name, side)),
                          [&] { lists.deleteAgencyDL(name, side, templateId); });
        };
        // The id is cleared only after deleteRows returns, so remaining keeps the id of any object
        // whose deletion failed.
        const auto removeObject = [&](int objectText, const QString& side, const QString& table,
                                      const QString& keyColumn, QString& id) {
            return remove(myLoadString(objectText).arg(agencyAlias(name, side)), [&] {
                deleteRows(m_conn, table, keyColumn, id);
                id.clear();
            });
        };
        const auto removeSide = [&](const QString& side, QString& cosId, QString& templateId) {
            return removeObject(templateObject, side, QStringLiteral("SubscriberTemplate"),
                                QStringLiteral("SubscriberTemplateObjectId"), templateId)
                   && removeObject(classOfServiceObject, side, QStringLiteral("Cos"), QStringLiteral("CosObjectId"),
                                   cosId);
        };

        // A list is named only by its template's default-list row, which goes with it.
        const bool agencyRowRemoved =
            remove(myLoadString(agencyRangesObject).arg(name),
                   [&] {
                       deleteRows(m_conn, QStringLiteral("AgencyExtensionRange"), QStringLiteral("AgencyObjectId"),
                                  agency.agencyObjectId);
                   })
            && removeList(clientSide, agency.clientTemplate) && removeList(adminSide, agency.administratorTemplate)
            && remove(myLoadString(agencyObject).arg(name), [&] {
                   deleteRows(m_conn, QStringLiteral("Agency"), QStringLiteral("AgencyObjectId"),
                              agency.agencyObjectId);
               });
        // If a step before the Agency row fails, the row is untouched: removed stays false,
        // nothing is put back and leftBehind stays empty.
        if (!agencyRowRemoved)
            return;
        // The client side goes first. A failed step stops the rest, including the whole admin
        // side.
        outcome.removed = removeSide(clientSide, remaining.clientCos, remaining.clientTemplate)
                          && removeSide(adminSide, remaining.administratorCos, remaining.administratorTemplate);
        // remaining now names only what survives. For example, if the client template was deleted
        // but deleting the client class of service failed, the row goes back with an empty
        // clientTemplate, the clientCos id and both admin ids.
        if (!outcome.removed)
            outcome.leftBehind = putBackAgencyRow(remaining);
    });
    // Read even when the removal stopped early, so waits left unconfirmed by deleted lists are
    // still reported.
    outcome.unconfirmedDirectoryUpdates = lists.unconfirmedDirectoryUpdates();
    splash().splashOff();
    return outcome;
}

QStringList AgencyRemoval::putBackAgencyRow(const AgencyRecord& remaining)
{
    try {
        runStopping(agencyTag(QStringLiteral("putBackAgencyRow")), [&] { insertAgency(m_conn, remaining); });
        // An empty list tells the caller the agency is listed again.
        return {};
    } catch (const Failure&) {
        QStringList unlisted;
        // Each id still set names an object left unlisted, labelled with its side's alias. For
        // example, after the client template was deleted, the client class of service and both
        // admin objects are listed.
        for (const auto& [side, cosId, templateId] :
             {std::tuple{clientSide, remaining.clientCos, remaining.clientTemplate},
              std::tuple{adminSide, remaining.administratorCos, remaining.administratorTemplate}}) {
            const QString alias = agencyAlias(remaining.textName, side);
            if (!templateId.isEmpty())
                unlisted.append(myLoadString(templateObject).arg(alias));
            if (!cosId.isEmpty())
                unlisted.append(myLoadString(classOfServiceObject).arg(alias));
        }
        return unlisted;
    }
}

void reportAgencyRemoval(const AgencyRemovalOutcome& outcome, const QString& name)
{
    const QString title = myLoadString(removeAgencyTitle);
    // A removal that did not finish gets a critical box: the failure, then either that the agency
    // stays listed or what was left unlisted. A finished removal with unconfirmed changes gets an
    // exclamation box with their count, and one with none shows nothing.
    if (!outcome.removed)
        tellAdministrator(myLoadString(notRemovedCompletely).arg(name) + paragraphBreak + outcome.failure
                              + paragraphBreak
                              + (outcome.leftBehind.isEmpty()
                                     ? myLoadString(agencyStaysListed)
                                     : myLoadString(partsUnlisted).arg(outcome.leftBehind.join(QStringLiteral(", ")))),
                          title, platform::MessageIcon::Critical);
    else if (outcome.unconfirmedDirectoryUpdates > 0)
        tellAdministrator(myLoadString(removedUnconfirmed).arg(name).arg(outcome.unconfirmedDirectoryUpdates), title,
                          platform::MessageIcon::Exclamation);
}

} // namespace talvo::rostavia
