/*
 * Tests the update check against a small HTTP server on the loopback interface. configureSite
 * writes a site address to the registry, and rostaviaHomePage builds the home page on that site.
 * The foreground check fetches the downloads list from the same site, finds the entry for the home
 * page, compares zero-padded versions and shows exactly one message box. Message boxes are
 * scripted through MessageBoxService and read back with takeShown, and the desktop opener is
 * replaced by a handler that records targets. The background check shows nothing and instead
 * starts a hook script found in the module's folder, which the hook tests install and read back
 * through a file.
 */
#include "common/update/UpdateCheck.h"

#include "common/module/Module.h"
#include "common/registry/RegistryAPI.h"
#include "platform/DesktopOpener.h"
#include "platform/MessageBoxService.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace talvo {
namespace {

using platform::MessageAnswer;
using platform::MessageBoxRequest;
using platform::MessageBoxService;
using platform::MessageButtons;
using platform::MessageIcon;

// The only path the local site answers with 200; any other path gets a 404.
const QString downloadsListPath = QStringLiteral("/SiteList/AllDownloads/AllDownloads.XML");
// Appended to the site address to form the home page; entries in the downloads list are matched
// against it.
const QString homePagePath = QStringLiteral("/Applications/Talvo/RSV/RSV.html");

// A site on the local port: scheme, host and port, as long as they happen to be.
QString siteAddressOnPort(quint16 port)
{
    // No trailing slash, so callers append paths that start with one.
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// A tools web site on the loopback interface that serves one downloads list.
class LocalToolsSite {
public:
    // Port 0 lets the system pick a free port, which address() then reports. Each accepted socket
    // answers on its own readyRead.
    explicit LocalToolsSite(QByteArray downloadsList) : m_downloadsList(std::move(downloadsList))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        // One newConnection signal can stand for several queued connections, so the loop drains
        // them all.
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
    }

    QString address() const { return siteAddressOnPort(m_server.serverPort()); }
    int requests() const { return m_requests; }

private:
    // Bytes are collected until the blank line that ends the headers; the second blank-separated
    // field of the request line is the path, e.g. "GET /x HTTP/1.1" gives "/x". One buffer serves
    // every socket, so requests are expected one at a time.
    void answer(QTcpSocket* socket)
    {
        m_request += socket->readAll();
        if (!m_request.contains("\r\n\r\n"))
            return;
        const QByteArray path = m_request.split(' ').value(1);
        m_request.clear();
        // Counted only once the headers are complete, and counted whether the path is known or
        // not.
        ++m_requests;

        const bool known = path == downloadsListPath.toUtf8();
        const QByteArray body = known ? m_downloadsList : QByteArrayLiteral("Not found");
        // Content-Length plus Connection: close lets the client know where the body ends; the
        // socket deletes itself once disconnected.
        socket->write((known ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                      + QByteArray("Content-Type: text/xml\r\nConnection: close\r\nContent-Length: ")
                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer m_server;
    QByteArray m_downloadsList;
    QByteArray m_request;
    int m_requests = 0;
};

// An address where nothing answers: a port that was free a moment ago.
QString deadSiteAddress()
{
    // The probe server closes when the function returns, leaving the port with no listener, so
    // connections to it are refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return siteAddressOnPort(probe.serverPort());
}

// A downloads list with another tool before this program, whose version cell holds `cell`.
QByteArray downloadsListWith(const QByteArray& cell)
{
    // The first row belongs to another tool with a higher version, so matching it by mistake would
    // report a newer version. The second row spells the path and suffix in another case and opens
    // its version cell with an upper-case tag, so matching must ignore case.
    return "<?xml version=\"1.0\"?>\r\n<table>\r\n"
           "<row><cell>^/Applications/Talvo/OTH/OTH.html^ifram_a</cell><cell>9.9.9</cell></row>\r\n"
           "<row><cell>^/applications/talvo/rsv/RSV.HTML^IFRAM_A</cell><CELL>"
           + cell + "</cell><cell>Rostavia</cell></row>\r\n</table>\r\n";
}

// Only the leading texts of the three outcomes; the cases check the full text where it is known.
const QString unableText = QStringLiteral(
    "Unable to contact application home page to check for version.  You can access the home page and check for "
    "updated versions of all Marro Talvo tools by going to ");
const QString newerText = QStringLiteral("An updated version of this tool is available on ");
const QString upToDateText = QStringLiteral("You have the most up to date version of this tool installed");

class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts with no scripted answers and an empty list of shown boxes.
        MessageBoxService::script({});
        // Records each target opened and returns openSucceeds, so a test can make opening the home
        // page fail.
        platform::DesktopOpener::setHandler([this](const platform::DesktopOpener::Request& request) {
            opened.append(request.target);
            return openSucceeds;
        });
    }

    void TearDown() override
    {
        MessageBoxService::stopScripting();
        platform::DesktopOpener::setHandler({});
    }

    // Makes `site` the configured tools web site; returns the home page on it.
    QString configureSite(const QString& site)
    {
        // The registry key and value from which the site address is read; writing them changes
        // what rostaviaHomePage returns.
        const QString key = QStringLiteral("Software\\Ardentel\\Rostavia");
        createRegistryKey(HKEY_LOCAL_MACHINE, key);
        setRegistryValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("ToolsSiteAddress"), REG_SZ, site);
        return rostaviaHomePage();
    }

    test::TestFolder folder;
    // Keeps the local site off any proxy that the environment names.
    const test::ScopedEnvironmentVariable noProxy{"no_proxy", "127.0.0.1"};
    QStringList opened;
    bool openSucceeds = true;
};

TEST_F(UpdateCheckTest, TheHomePageIsOnTheConfiguredSite)
{
    // With nothing configured a built-in default site is used; a configured address, port
    // included, replaces it whole.
    EXPECT_EQ(toolsSiteAddress(), QStringLiteral("https://tools.ardentel.example"));
    EXPECT_EQ(rostaviaHomePage(), QStringLiteral("https://tools.ardentel.example") + homePagePath);

    EXPECT_EQ(configureSite(QStringLiteral("https://updates.example.invalid:8443")),
              QStringLiteral("https://updates.example.invalid:8443") + homePagePath);
}

TEST_F(UpdateCheckTest, ComparesTheLatestVersionOnTheDownloadsListWithItsOwn)
{
    const struct {
        const char* name;
        std::optional<QByteArray> downloadsList; // no list: no site answers
        QString expectedText;
    } cases[] = {
        {"longer last part", downloadsListWith("2.2.10"), newerText},
        {"fourth part", downloadsListWith("2.2.5.1"), newerText},
        {"equal", downloadsListWith("2.2.5"), upToDateText},
        {"older", downloadsListWith("2.2.4"), upToDateText},
        {"too short", downloadsListWith("2.3"), unableText},
        {"letter first", downloadsListWith("v2.2.10"), unableText},
        {"entry missing", QByteArray("<table><row><cell>^/Applications/Talvo/OTH/OTH.html^ifram_a</cell>"
                                     "<cell>9.9.9</cell></row></table>"),
         unableText},
        {"no cell after entry", QByteArray("<table>^/Applications/Talvo/RSV/RSV.html^ifram_a</table>"), unableText},
        {"no site", std::nullopt, unableText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Left empty for the "no site" case, which then points at an address where nothing
        // listens.
        std::optional<LocalToolsSite> site;
        if (c.downloadsList)
            site.emplace(*c.downloadsList);
        const QString siteAddress = site ? site->address() : deadSiteAddress();
        const QString homePage = configureSite(siteAddress);

        // The third argument stands in for the program's own version, so every case compares
        // against 2.2.5.
        checkForUpdatedVersion_Foreground(homePage, QString(), QStringLiteral("2.2.5"));

        const QList<MessageBoxRequest> shown = MessageBoxService::takeShown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].text.startsWith(c.expectedText)) << shown[0].text.toStdString();
        EXPECT_EQ(shown[0].icon, MessageIcon::None);
        // The "newer" message names the site address, not the home page, and asks OK or Cancel;
        // the other outcomes show a plain OK box titled with the module's name.
        if (c.expectedText == newerText) {
            EXPECT_EQ(shown[0].text,
                      newerText + siteAddress + ".  Click OK to open the application home page now");
            EXPECT_EQ(shown[0].title, QStringLiteral("Updated version is available"));
            EXPECT_EQ(shown[0].buttons, MessageButtons::OkCancel);
        } else {
            EXPECT_EQ(shown[0].title, Module::name());
            EXPECT_EQ(shown[0].buttons, MessageButtons::Ok);
        }
        if (c.expectedText == unableText) {
            EXPECT_EQ(shown[0].text, unableText + siteAddress);
        }
    }
}

TEST_F(UpdateCheckTest, OpensTheHomePageOnlyWhenTheAdministratorAgrees)
{
    const LocalToolsSite site(downloadsListWith("9.0.0"));
    const QString homePage = configureSite(site.address());

    // Cancel opens nothing, and OK opens the home page once. When the opener reports failure, an
    // error box follows the prompt, which is why the second shown box is checked.
    MessageBoxService::script({MessageAnswer::Cancel});
    checkForUpdatedVersion_Foreground(homePage, QString());
    EXPECT_TRUE(opened.isEmpty());

    MessageBoxService::script({MessageAnswer::Ok});
    checkForUpdatedVersion_Foreground(homePage, QString());
    EXPECT_EQ(opened, QStringList{homePage});

    // A home page that cannot be opened is reported rather than passed over.
    openSucceeds = false;
    MessageBoxService::script({MessageAnswer::Ok});
    checkForUpdatedVersion_Foreground(homePage, QString());
    const QList<MessageBoxRequest> shown = MessageBoxService::takeShown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].text, QStringLiteral("Error -2147467259 (Unable to open %1) in procedure "
                                            "checkForUpdatedVersion_Foreground of Module modUpdateCheck")
                                 .arg(homePage));
}

TEST_F(UpdateCheckTest, LooksUpTheEntryOfTheExtraKeyWhenOneIsGiven)
{
    // The appended row carries a "Beta^" prefix and version 3.0.1, giving a second entry for the
    // extra key "Beta".
    const LocalToolsSite site(downloadsListWith("2.2.5")
                              + "<row><cell>Beta^/Applications/Talvo/RSV/RSV.html^ifram_a</cell><cell>3.0.1</cell>");
    const QString homePage = configureSite(site.address());

    EXPECT_EQ(getLatestVersion(homePage, QStringLiteral("Beta")), QStringLiteral("0003.0000.0001"));
    // "B" is only part of "Beta", so the entry without a prefix is found and its 2.2.5 is
    // returned; each lookup fetches the list once, two requests in all.
    EXPECT_EQ(getLatestVersion(homePage, QStringLiteral("B")), QStringLiteral("0002.0002.0005"));
    EXPECT_EQ(site.requests(), 2);

    // An address that names no site: nothing is fetched.
    for (const QString& siteless : {homePagePath, QStringLiteral("http:///Applications/Talvo/RSV/RSV.html")})
        EXPECT_EQ(getLatestVersion(siteless, QString()), QString()) << siteless.toStdString();
    EXPECT_EQ(site.requests(), 2);
}

TEST_F(UpdateCheckTest, GetUrlTextGivesTheWholeDocumentOrNothing)
{
    // Runs of blanks inside the document do not end it.
    const QByteArray document = "<table>" + QByteArray(3000, ' ') + "<cell>1.2.3</cell></table>";
    const LocalToolsSite site(document);

    // The whole body comes back even with long blank runs. A 404 yields an empty string rather
    // than the "Not found" body, and so does an unreachable site.
    EXPECT_EQ(getUrlText(site.address() + downloadsListPath, INTERNET_OPEN_TYPE_PRECONFIG),
              QString::fromLatin1(document));
    EXPECT_EQ(getUrlText(site.address() + QStringLiteral("/elsewhere.xml"), INTERNET_OPEN_TYPE_DIRECT), QString());
    EXPECT_EQ(getUrlText(deadSiteAddress() + downloadsListPath, INTERNET_OPEN_TYPE_PRECONFIG), QString());
}

TEST_F(UpdateCheckTest, PadsEveryPartToFourDigits)
{
    const struct {
        const char* version;
        const char* padded;
    } cases[] = {
        {"2.2.5", "0002.0002.0005"},   {"2.2.10", "0002.0002.0010"},   {"2.2.5.1", "0002.0002.0005.0001"},
        {"12345.1.0", "12345.0001.0000"}, {"0010.02.3", "0010.0002.0003"}, {"1.2.", "0001.0002."},
        {"2.3", ""},                   {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PadVersionString(QLatin1String(c.version)), QLatin1String(c.padded)) << c.version;
    // None of these inputs shows a message box, the one-dot case included.
    EXPECT_TRUE(MessageBoxService::takeShown().isEmpty());
}

TEST_F(UpdateCheckTest, PaddingAVersionWithoutDotsReportsAnError)
{
    // A version with no dot at all gives an empty result and reports an error box whose text
    // starts with the error number and ends with the procedure and module names.
    EXPECT_EQ(PadVersionString(QStringLiteral("2025")), QString());

    const QList<MessageBoxRequest> shown = MessageBoxService::takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("(error):5 ("))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.endsWith(QStringLiteral(") in procedure PadVersionString of Module modUpdateCheck")));
}

class UpdateHookTest : public UpdateCheckTest {
protected:
    // The background check looks for this file in the module's folder and starts it when present.
    QString hookPath() const { return QDir(Module::folder()).filePath(QStringLiteral("test.bat")); }
    QString argumentsPath() const { return QDir(Module::folder()).filePath(QStringLiteral("arguments.txt")); }

    void TearDown() override
    {
        QFile::remove(hookPath());
        QFile::remove(argumentsPath());
        UpdateCheckTest::TearDown();
    }

    // A hook that writes its arguments to a file, one a line.
    void installRecordingHook() const
    {
        QFile hook(hookPath());
        ASSERT_TRUE(hook.open(QIODevice::WriteOnly));
        // The script writes to a partial file and then renames it, so the reader never sees a
        // half-written file; printf puts one argument on each line.
        hook.write("#!/bin/sh\n"
                   "printf '%s\\n' \"$@\" > \"$0.partial\"\n"
                   "mv \"$0.partial\" \"" + argumentsPath().toLocal8Bit() + "\"\n");
        hook.close();
        // Without the owner's execute bit the hook could not be started.
        hook.setPermissions(hook.permissions() | QFile::ExeOwner);
    }

    // The arguments the hook was started with, once it has written them.
    std::optional<QStringList> recordedArguments() const
    {
        // The hook runs on its own, so the file is polled every 10 ms for up to 10 seconds.
        // Because the file appears only by rename, once it exists it is complete; if it never
        // appears, nothing is returned.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        QFile file(argumentsPath());
        while (!file.exists() && std::chrono::steady_clock::now() < deadline)
            QThread::msleep(10);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

TEST_F(UpdateHookTest, WithoutAHookNothingHappens)
{
    // With no hook file present, no box is shown and no arguments are recorded.
    checkForUpdatedVersion_Background(rostaviaHomePage(), QString());
    EXPECT_TRUE(MessageBoxService::takeShown().isEmpty());
    EXPECT_FALSE(QFile::exists(argumentsPath()));
}

TEST_F(UpdateHookTest, StartsTheHookWithVersionAndHomePageAsArguments)
{
    installRecordingHook();
    const QString homePage = rostaviaHomePage();

    checkForUpdatedVersion_Background(homePage, QStringLiteral("X"));
    EXPECT_EQ(recordedArguments(), (QStringList{Module::versionText(), homePage}));
    // Removed so the next wait sees only the file written by the next run.
    QFile::remove(argumentsPath());

    // The extra argument arrives whole, blanks, quotes and all: no shell reads it.
    const QString extra = QStringLiteral("beta \"channel\"; echo $HOME");
    checkForUpdatedVersion_Background(homePage, extra, QStringLiteral("2.2.5"));
    EXPECT_EQ(recordedArguments(), (QStringList{QStringLiteral("2.2.5"), homePage, extra}));
    // The background check never shows a message box.
    EXPECT_TRUE(MessageBoxService::takeShown().isEmpty());
}

} // namespace
} // namespace talvo
