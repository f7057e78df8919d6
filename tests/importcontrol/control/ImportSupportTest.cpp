/*
 * Checks when the import support check answers yes and when it has to ask the server, telling the
 * two apart by reading the log. Each case builds a question with question() and calls isSupported
 * on a fresh ImportSupport. It then reads only the log text written since that case began. The
 * later tests change server behaviour through ServerControls to show that a missing creation
 * procedure gives a plain no, and that a remembered answer is reused.
 */
#include "importcontrol/control/ImportSupport.h"

#include "tests/importcontrol/ImportDatabaseFixture.h"

namespace talvo::importcontrol::test {
namespace {

using TalvoDirImport::tSupportInformation;

// Log text written when the check connects to a server, so finding it in a case's slice of the log
// means the server was asked.
const QString probed = QStringLiteral("Connecting to: ");

// Derives the version text from the major number: for example, major 3 gives "3.0(1.0)". Changing
// only nMajor afterwards therefore leaves the text as it was.
tSupportInformation question(const QString& server, MAILSTORETYPE mailstore, qint16 major, bool onBox)
{
    tSupportInformation info;
    info.strTalvoServer = server;
    info.nMailstoreType = mailstore;
    info.TalvoVer.nMajor = major;
    info.TalvoVer.sVersion = QStringLiteral("%1.0(1.0)").arg(major);
    info.fOnBox = onBox;
    return info;
}

using ImportSupportTest = ImportDatabaseFixture;

TEST_F(ImportSupportTest, OnlyTheExchange2000ConnectorTakesImportsAndOnlyAWorkstationBefore4AsksTheServer)
{
    struct Case {
        MAILSTORETYPE mailstore;
        qint16 major;
        bool onBox;
        QString server;
        bool supported;
        bool asksServer;
    };
    // On the box, Exchange 2000 is decided by version alone: 4 gives yes and 3 gives no. On a
    // workstation, a major below 4 goes to the server, where talvo1 answers yes and talvo9 answers
    // no.
    const Case cases[] = {
        {MAILSTORETYPE::Exchange55, 4, false, talvo1, false, false},
        {MAILSTORETYPE::Domino, 0, false, talvo1, false, false},
        {MAILSTORETYPE::Unknown, 0, false, talvo1, false, false},
        {MAILSTORETYPE::Exchange2000, 4, true, talvo9, true, false},
        {MAILSTORETYPE::Exchange2000, 3, true, talvo1, false, false},
        // The server's creation procedure takes a ticket of the GUID type.
        {MAILSTORETYPE::Exchange2000, 0, false, talvo1, true, true},
        {MAILSTORETYPE::Exchange2000, 3, false, talvo9, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.mailstore) << " " << c.major << " " << c.onBox << " "
                                          << c.server.toStdString());
        // Remembers how long the log already is, so mid(logStart) sees only what this case wrote.
        const qsizetype logStart = newLogText().size();
        tSupportInformation info = question(c.server, c.mailstore, c.major, c.onBox);
        EXPECT_EQ(ImportSupport().isSupported(info), c.supported);
        const QString logged = newLogText().mid(logStart);
        EXPECT_EQ(logged.contains(probed), c.asksServer);
        EXPECT_TRUE(logged.contains(QStringLiteral("isSupported returning: ")
                                    + (c.supported ? QStringLiteral("True") : QStringLiteral("False"))));
    }
}

TEST_F(ImportSupportTest, AServerWithoutTheCreationProcedureTakesNoImports)
{
    server::ServerControls::forServer(talvo1).setMissing(QStringLiteral("sp_CreateSubscriber"), true);
    tSupportInformation info = question(talvo1, MAILSTORETYPE::Exchange2000, 3, false);

    EXPECT_FALSE(ImportSupport().isSupported(info));
    // A server without the procedure gives an ordinary no, with no error number logged.
    EXPECT_FALSE(newLogText().contains(QStringLiteral("Err.Number")));
}

TEST_F(ImportSupportTest, TheSameQuestionIsAnsweredAgainWithoutAskingTheServer)
{
    ImportSupport support;
    tSupportInformation info = question(talvo1, MAILSTORETYPE::Exchange2000, 3, false);
    ASSERT_TRUE(support.isSupported(info));
    // From here on the server refuses logins, so any further yes can only come from the remembered
    // answer.
    server::ServerControls::forServer(talvo1).setLoginRefused(true);

    // Other version numbers with the same text are the same question.
    info.TalvoVer.nMajor = 2;
    EXPECT_TRUE(support.isSupported(info));
    EXPECT_EQ(newLogText().count(QStringLiteral("isSupported returning: True")), 2);

    // The server's name in other letters is another question.
    info.strTalvoServer = QStringLiteral("talvo1");
    // A name in other letters needs the server, which now refuses the login, so the answer is no.
    EXPECT_FALSE(support.isSupported(info));
    EXPECT_EQ(info.strTalvoServer, QStringLiteral("talvo1")) << "the record is not changed";
}

} // namespace
} // namespace talvo::importcontrol::test
