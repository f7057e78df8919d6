/*
 * Answers, for ImportSupport, whether users can be imported into a server, and keeps the last
 * answer with the question that produced it. isSupported first compares the question with the
 * stored one. Only a new question goes through the rules. Of the new questions, only one for an
 * Exchange 2000 store below version 4, asked away from the server, opens the server's database to
 * inspect sp_CreateSubscriber. The answer is then stored and logged.
 */
#include "importcontrol/control/ImportSupport.h"

#include "common/database/ProcedureCommand.h"
#include "common/error/ErrorHandler.h"
#include "importcontrol/database/ImportServerAccess.h"
#include "platform/database/Command.h"

namespace talvo::importcontrol {
namespace {

using TalvoDirImport::tSupportInformation;

// Compared with the major version number; the version text does not decide this rule.
constexpr qint16 firstVersionWithImports = 4;

// The version is compared by its text, so two questions whose texts differ are treated as
// different even when their major numbers agree.
bool sameQuestion(const tSupportInformation& asked, const tSupportInformation& stored)
{
    return asked.fOnBox == stored.fOnBox && asked.nMailstoreType == stored.nMailstoreType
           && asked.TalvoVer.sVersion == stored.TalvoVer.sVersion && asked.strTalvoServer == stored.strTalvoServer;
}

// Whether the server's sp_CreateSubscriber takes a directory-synchronisation ticket as a
// GUID. A procedure or parameter that is missing is an answer, not an error.
bool createSubscriberTakesTickets(const QString& serverName, Routine& routine)
{
    routine.setSpecialHandler([](const Failure& failure) {
        return failure.number() == db::ErrorNumber::ErrorsInCommand || failure.number() == db::ErrorNumber::ItemNotFound;
    });
    bool takesTickets = false;
    db::Connection connection;
    db::Command command;
    routine.step([&] { openTalvoDB(connection, serverName); });
    // The parameter is read only when the step that builds the command reports success.
    if (routine.step([&] { command = procedureCommand(connection, QStringLiteral("sp_CreateSubscriber")); }))
        routine.step([&] {
            takesTickets = command.parameters().item(QStringLiteral("@DirectorySyncTicket")).type() == db::DataType::Guid;
        });
    // Closes the connection only when it reached the Open state, so a failed open leaves nothing
    // to close.
    routine.step([&] {
        if (connection.state() == db::ObjectState::Open)
            connection.close();
    });
    return takesTickets;
}

} // namespace

bool ImportSupport::isSupported(const tSupportInformation& supportInfo)
{
    Routine routine(QStringLiteral("[adImport]isSupported"), ErrorForm::Bounded);
    bool answer = false;
    routine.run([&] {
        // The stored answer is used only for the same question. Otherwise the rules apply in this
        // order: a store other than Exchange 2000 gives no, version 4 or later gives yes, running
        // on the server gives no, and any other case asks the server.
        if (m_stored && sameQuestion(supportInfo, m_stored->question))
            answer = m_stored->answer;
        else if (supportInfo.nMailstoreType != MAILSTORETYPE::Exchange2000)
            answer = false;
        else if (supportInfo.TalvoVer.nMajor >= firstVersionWithImports)
            answer = true;
        else if (supportInfo.fOnBox)
            answer = false;
        else
            answer = createSubscriberTakesTickets(supportInfo.strTalvoServer, routine);
        // A reused answer is stored again unchanged.
        m_stored = StoredAnswer{supportInfo, answer};
        routine.log().log(QStringLiteral("isSupported returning: ") + (answer ? QStringLiteral("True")
                                                                              : QStringLiteral("False")),
                          LogLevel::VerInfo, routine.tag());
    });
    return answer;
}

} // namespace talvo::importcontrol
