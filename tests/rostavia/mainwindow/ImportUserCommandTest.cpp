/*
 * Tests ImportUserCommand, which asks an import control whether a server supports importing users
 * and, if it does, shows an import window and starts the import there. The fixture builds each
 * window through a factory that counts loads. The factory gives frmImport a grid-refresh callback
 * and a control loader that either throws classNotRegistered or returns a FakeImportControl, which
 * records the isSupported questions and the calls made on it. Message boxes are scripted and read
 * back as "title: text". The computer name is set through a replaced WSInfo. The destructor
 * deletes the window and resets the program state it changed.
 */
#include "rostavia/mainwindow/ImportUserCommand.h"

#include "common/localize/Localize.h"
#include "platform/MessageBoxService.h"
#include "platform/Failure.h"
#include "platform/Registry.h"
#include "platform/controls/ControlLoader.h"
#include "tests/rostavia/querydelete/DemoNetworkFixture.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QPointer>

namespace talvo::rostavia::test {
namespace {

using platform::MessageBoxService;
using TalvoDirImport::tSupportInformation;

// An import control that notes what its host asks of it.
class FakeImportControl : public QWidget, public TalvoDirImport::_adImport {
    Q_OBJECT
    Q_INTERFACES(talvo::TalvoDirImport::_adImport)

public:
    using QWidget::QWidget;

    // Copied from the fixture's answer when the control is created; isSupported returns it.
    bool answer = true;
    QList<tSupportInformation> questions;
    QStringList calls;

    QColor BackColor() const override { return {}; }
    void BackColor(const QColor&) override {}
    qint32 ForeColor() const override { return 0; }
    void ForeColor(qint32) override {}
    bool Enabled() const override { return true; }
    void Enabled(bool) override {}
    QFont Font() const override { return {}; }
    void Font(const QFont&) override {}
    qint16 BackStyle() const override { return 1; }
    void BackStyle(qint16) override {}
    qint16 BorderStyle() const override { return 0; }
    void BorderStyle(qint16) override {}
    void Refresh() override {}
    // Records the server it is told to import from, after any setLanguage, so the order of calls
    // can be checked.
    QVariant ImportUsers(QString& strTalvoServer) override
    {
        calls.append(QStringLiteral("ImportUsers ") + strTalvoServer);
        return {};
    }
    qint16 setLoggingLevel() const override { return 0; }
    void setLoggingLevel(qint16) override {}
    void adImport_Auto_Init() override {}
    qint32 setLanguage() const override { return 0; }
    void setLanguage(qint32 languageId) override { calls.append(QStringLiteral("setLanguage %1").arg(languageId)); }
    QList<QWidget*> Controls() const override { return {}; }
    bool isSupported(tSupportInformation& supportInfo) override
    {
        questions.append(supportInfo);
        return answer;
    }
};

void setComputerName(const QString& name)
{
    // importSupportQuestion compares this name with the server to decide fOnBox, as the first
    // test's cases show.
    programState().replaceWSInfo(std::make_unique<WSInfo>([name] {
        platform::HostFacts facts;
        facts.computerName = name;
        facts.workstationRead = true;
        return facts;
    }));
}

class ImportUserCommandTest : public DemoNetworkFixture {
protected:
    ImportUserCommandTest()
    {
        MessageBoxService::script({});
        setComputerName(QStringLiteral("WORKSTATION"));
        mainWindow.setGeometry(100, 80, 800, 600);
    }

    ~ImportUserCommandTest() override
    {
        // After a load failure the command holds no window, and deleting a null pointer does
        // nothing.
        delete command.window();
        programState().replaceWSInfo({});
        programState().fOnBoxServer = false;
        MessageBoxService::stopScripting();
    }

    // Found among the window's children, so this is valid only after a window was loaded.
    FakeImportControl& control() { return *command.window()->findChild<FakeImportControl*>(); }

    static QStringList messagesShown()
    {
        QStringList texts;
        for (const platform::MessageBoxRequest& shown : MessageBoxService::takeShown())
            texts.append(shown.title + QStringLiteral(": ") + shown.text);
        return texts;
    }

    QWidget mainWindow;
    int windowsLoaded = 0;
    int gridRefreshes = 0;
    bool controlLoads = true;
    bool answer = true;
    classRSV node;
    // Each load adds to windowsLoaded. controlLoads and answer are read when the control is made,
    // so tests set them before the first click.
    ImportUserCommand command{[this] {
        ++windowsLoaded;
        return new frmImport(&mainWindow, [this] { ++gridRefreshes; }, [this](QWidget* window) -> QWidget* {
            if (!controlLoads)
                throw Failure(platform::ControlLoader::classNotRegistered, QStringLiteral("Class not registered"));
            auto* fake = new FakeImportControl(window);
            fake->answer = answer;
            return fake;
        });
    }};
};

TEST_F(ImportUserCommandTest, TheQuestionNamesTheServerItsMessageStoreAndOnThisComputerItsVersion)
{
    const QString versionKey = QStringLiteral("Software\\Ardentel");
    platform::Registry::createKey(platform::Hive::LocalMachine, versionKey);
    platform::Registry::writeValue(platform::Hive::LocalMachine, versionKey, QStringLiteral("Version Number"),
                                   platform::RegistryValue::dword(0x00030001));
    // fOnBoxServer is true, yet only the case whose computer name equals the server exactly counts
    // as on the box.
    programState().fOnBoxServer = true;
    struct Case {
        QString computer;
        QString server;
        bool onBox;
        QString version;
        MAILSTORETYPE mailstore;
    };
    const Case cases[] = {
        {"WORKSTATION", "TALVO1", false, "", MAILSTORETYPE::Exchange2000},
        {"TALVO1", "TALVO1", true, "3.1(0.0)", MAILSTORETYPE::Exchange2000},
        // Another letter case is another computer.
        {"talvo1", "TALVO1", false, "", MAILSTORETYPE::Exchange2000},
        // The selected server's own store, not the connected one's.
        {"WORKSTATION", "TALVO3", false, "", MAILSTORETYPE::Exchange55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.computer + QLatin1Char('/') + c.server).toStdString());
        setComputerName(c.computer);
        const tSupportInformation question = importSupportQuestion(c.server);
        EXPECT_EQ(question.strTalvoServer, c.server);
        EXPECT_EQ(question.fOnBox, c.onBox);
        EXPECT_EQ(question.TalvoVer.sVersion, c.version);
        // The version is read from the registry only when on the box: 0x00030001 gives major 3 and
        // "3.1(0.0)". Otherwise the version is empty with major 0.
        EXPECT_EQ(question.TalvoVer.nMajor, c.onBox ? 3 : 0);
        EXPECT_EQ(question.nMailstoreType, c.mailstore);
    }
}

TEST_F(ImportUserCommandTest, ASupportedServerOpensTheImportWindowOnIt)
{
    command.mnuImportUser_Click(talvo1, node);

    ASSERT_NE(command.window(), nullptr);
    EXPECT_TRUE(command.window()->isVisible());
    EXPECT_TRUE(node.fImportAllowed());
    ASSERT_EQ(control().questions.size(), 1);
    EXPECT_EQ(control().questions[0].strTalvoServer, talvo1);
    // The control is given the current language before ImportUsers is called on the selected
    // server.
    EXPECT_EQ(control().calls, (QStringList{QStringLiteral("setLanguage %1").arg(nLanguageId()),
                                            QStringLiteral("ImportUsers TALVO1")}));
    EXPECT_TRUE(messagesShown().isEmpty());
    EXPECT_TRUE(newLogText().contains(QStringLiteral("Starting Import Control.  Server: TALVO1")));

    // Again while the window is open: the same window and control start again.
    command.mnuImportUser_Click(talvo1, node);
    EXPECT_EQ(windowsLoaded, 1);
    // The second click adds another setLanguage and ImportUsers pair, so there are 2 + 2 = 4 calls
    // and no second window.
    EXPECT_EQ(control().calls.size(), 4);
}

TEST_F(ImportUserCommandTest, ARefusalIsToldAndTheCommandIsNoLongerOfferedOnTheNode)
{
    answer = false;
    command.mnuImportUser_Click(talvo1, node);

    EXPECT_EQ(messagesShown(), QStringList{QStringLiteral(
                                   "Import User not supported.: Import User is not allowed for this server.  Please see "
                                   "the help file for the requirements to import users.")});
    // The window stays loaded but hidden, and the control received no call because it refused.
    EXPECT_FALSE(node.fImportAllowed());
    ASSERT_NE(command.window(), nullptr);
    EXPECT_FALSE(command.window()->isVisible());
    EXPECT_TRUE(control().calls.isEmpty());
    command.mnuImportUser_Click(talvo1, node);
    EXPECT_EQ(windowsLoaded, 1) << "the hidden window is asked again";
}

TEST_F(ImportUserCommandTest, AnImportControlThatCannotBeLoadedIsTold)
{
    controlLoads = false;
    command.mnuImportUser_Click(talvo1, node);

    EXPECT_EQ(messagesShown(),
              QStringList{QStringLiteral("Import User not supported.: The import control TalvoDirImport could not be "
                                         "loaded, so no user can be imported.  See the log file.")});
    EXPECT_TRUE(node.fImportAllowed()) << "nothing was learnt of the server";
    EXPECT_EQ(command.window(), nullptr);
}

TEST_F(ImportUserCommandTest, TheWindowOpensOverTheMainWindowAndClosingItRefreshesTheGrid)
{
    command.mnuImportUser_Click(talvo1, node);
    QPointer<frmImport> window = command.window();
    ASSERT_NE(window, nullptr);
    // Positions are in twips, 1440 to the inch. At 96 dpi 1200 twips are 80 pixels, so the window
    // lands at (180, 160) with a size of 640 by 480.
    const int twips1200 = qRound(1200 * window->logicalDpiX() / 1440.0);
    EXPECT_EQ(window->geometry(), QRect(100 + twips1200, 80 + twips1200, 640, 480));
    // At 96 dpi the 60-twip margin is 4 pixels and the 350-twip bottom band rounds to 23 pixels,
    // so the control is 632 by 449.
    const int margin = qRound(60 * window->logicalDpiX() / 1440.0);
    const int bottom = qRound(350 * window->logicalDpiX() / 1440.0);
    EXPECT_EQ(control().geometry(), QRect(margin, margin, 640 - 2 * margin, 480 - 2 * margin - bottom));

    window->close();
    // Closing schedules the window's deletion; delivering the deferred deletes destroys it, so the
    // QPointer turns null, and the refresh callback must have run once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(gridRefreshes, 1);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(command.window(), nullptr);
}

} // namespace
} // namespace talvo::rostavia::test

#include "ImportUserCommandTest.moc"
