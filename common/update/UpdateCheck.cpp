/*
 * Compares a program's version with a downloads list on the tools web site. The check runs either
 * by starting a hook file beside the program or in the foreground with message boxes. In the
 * foreground, getLatestVersion splits the home page into site and path, fetches the site's list,
 * finds the program's entry and reads the version in its next cell. Both versions are padded by
 * PadVersionString so they compare as texts, and tellOutcome picks one of three messages. Each
 * step runs in a MessageBoxRoutine, so a failure shows a box and the later steps still run.
 */
#include "common/update/UpdateCheck.h"

#include "platform/Failure.h"
#include "common/registry/RegistryAPI.h"
#include "platform/DesktopOpener.h"
#include "platform/HttpClient.h"
#include "platform/MessageBoxService.h"
#include "platform/ProcessLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>

namespace talvo {
namespace {

using platform::MessageAnswer;
using platform::MessageBoxRequest;
using platform::MessageBoxService;
using platform::MessageButtons;

const QString defaultToolsSite = QStringLiteral("https://tools.ardentel.example");
const QString homePagePath = QStringLiteral("/Applications/Talvo/RSV/RSV.html");
const QString downloadsListPath = QStringLiteral("/SiteList/AllDownloads/AllDownloads.XML");
const QString updateHookFile = QStringLiteral("test.bat");
const QString userAgent = QStringLiteral("HTTP Generic");

constexpr int minimumDocumentLength = 10;
constexpr int minimumVersionLength = 4;
constexpr int paddedPartDigits = 4;
constexpr int invalidArgument = 5;

// The error handling of this module: a failed step is shown in a message box, nothing
// is logged, and the routine goes on with its next step.
class MessageBoxRoutine {
public:
    MessageBoxRoutine(QString prefix, QString procedure)
        : m_prefix(std::move(prefix)), m_procedure(std::move(procedure))
    {
    }

    // Failure is caught before std::exception so that its own number and description are shown;
    // other standard exceptions get the unspecified number.
    void step(const std::function<void()>& action) const
    {
        try {
            action();
        } catch (const Failure& failure) {
            report(failure.number(), failure.description());
        } catch (const std::exception& failure) {
            report(unspecifiedFailureNumber, QString::fromLocal8Bit(failure.what()));
        }
    }

private:
    void report(int number, const QString& description) const
    {
        // The prefix is followed directly by the number, e.g. prefix "Error " and number 5 give
        // "Error 5 (...) in procedure ...".
        MessageBoxService::ask(MessageBoxRequest{
            QStringLiteral("%1%2 (%3) in procedure %4 of Module modUpdateCheck")
                .arg(m_prefix, QString::number(number), description, m_procedure),
            Module::name(), MessageButtons::Ok});
    }

    QString m_prefix;
    QString m_procedure;
};

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isVersionCharacter(QChar c)
{
    return isAsciiDigit(c) || c == QLatin1Char('.');
}

// A number part gets at least four digits; other parts stay as they are.
QString padVersionPart(const QString& part)
{
    // "7" becomes "0007", "00000" becomes "0000", "12345" keeps its five digits, and a part with a
    // non-digit such as "1a" is returned unchanged.
    if (part.isEmpty() || !std::all_of(part.begin(), part.end(), isAsciiDigit))
        return part;
    QString digits = part;
    // Leading zeros are stripped first so that only significant digits set the width; one zero is
    // kept for an all-zero part.
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    return digits.rightJustified(paddedPartDigits, QLatin1Char('0'));
}

// A home page address cut into the site (scheme and host, with any port) and the page's
// path on it; nothing when the address names no site.
struct HomePage {
    QString site;
    QString path;
};

std::optional<HomePage> splitHomePage(const QString& strHomePage)
{
    const QString schemeEnd = QStringLiteral("://");
    const qsizetype hostStart = strHomePage.indexOf(schemeEnd);
    // No "://", or one at the very start, means there is no scheme and so no site.
    if (hostStart <= 0)
        return std::nullopt;
    const qsizetype pathStart = strHomePage.indexOf(QLatin1Char('/'), hostStart + schemeEnd.size());
    // A slash right after "://" means an empty host.
    if (pathStart == hostStart + schemeEnd.size())
        return std::nullopt;
    if (pathStart < 0)
        return HomePage{strHomePage, QString()};
    return HomePage{strHomePage.left(pathStart), strHomePage.mid(pathStart)};
}

QString entryKey(const QString& path, const QString& strExtra)
{
    const QString key = QStringLiteral("^") + path + QStringLiteral("^ifram_a");
    // strExtra is put in front only when it has two or more characters, the same rule the
    // background hook uses.
    return strExtra.size() >= 2 ? strExtra + key : key;
}

// The digits and dots at the start of the first cell after the program's entry.
QString versionAfterEntry(const QString& document, const QString& key)
{
    const qsizetype entry = document.indexOf(key, 0, Qt::CaseInsensitive);
    if (entry < 0)
        return {};
    const QString cellTag = QStringLiteral("<cell>");
    // The search for the cell starts at the entry, and case is ignored; for example "<cell>2.10.3
    // beta" gives "2.10.3".
    const qsizetype cell = document.indexOf(cellTag, entry, Qt::CaseInsensitive);
    if (cell < 0)
        return {};
    const qsizetype start = cell + cellTag.size();
    qsizetype end = start;
    while (end < document.size() && isVersionCharacter(document.at(end)))
        ++end;
    return document.mid(start, end - start);
}

void tellOutcome(const QString& latest, const QString& own, const QString& strHomePage)
{
    const QString programTitle = Module::name();
    // An empty latest version covers every way getLatestVersion yields nothing, and also the case
    // where its step failed.
    if (latest.isEmpty()) {
        MessageBoxService::ask(MessageBoxRequest{
            QStringLiteral("Unable to contact application home page to check for version.  You can access the home "
                           "page and check for updated versions of all Marro Talvo tools by going to ")
                + toolsSiteAddress(),
            programTitle, MessageButtons::Ok});
    } else if (own < latest) {
        // Padded texts compare part by part as numbers, e.g. "0002.0010" is above "0002.0009"; an
        // empty own version counts as below any latest one.
        const MessageAnswer answer = MessageBoxService::ask(MessageBoxRequest{
            QStringLiteral("An updated version of this tool is available on ") + toolsSiteAddress()
                + QStringLiteral(".  Click OK to open the application home page now"),
            QStringLiteral("Updated version is available"), MessageButtons::OkCancel});
        // Cancel ends quietly. Only an accepted offer whose page cannot be opened raises, and the
        // routine shows that in a further box.
        if (answer == MessageAnswer::Ok && !platform::DesktopOpener::openTarget(strHomePage))
            throw Failure(unspecifiedFailureNumber, QStringLiteral("Unable to open ") + strHomePage);
    } else {
        MessageBoxService::ask(MessageBoxRequest{
            QStringLiteral("You have the most up to date version of this tool installed"), programTitle,
            MessageButtons::Ok});
    }
}

} // namespace

QString toolsSiteAddress()
{
    return getRegistryValue(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Ardentel\\Rostavia"),
                            QStringLiteral("ToolsSiteAddress"), REG_SZ, defaultToolsSite)
        .toString();
}

QString rostaviaHomePage()
{
    return toolsSiteAddress() + homePagePath;
}

void checkForUpdatedVersion_Background(const QString& strHomePage, const QString& strExtra,
                                       const QString& strOwnVersion)
{
    // The hook is looked up only in the program's own folder; without that file nothing runs.
    const QString hook = QDir(Module::folder()).filePath(updateHookFile);
    if (!QFileInfo(hook).isFile())
        return;
    QStringList arguments{strOwnVersion, strHomePage};
    if (strExtra.size() >= 2)
        arguments.append(strExtra);
    // What the hook does, and whether it could be started, is none of the program's business.
    platform::ProcessLauncher::startDetached(hook, arguments);
}

void checkForUpdatedVersion_Foreground(const QString& strHomePage, const QString& strExtra,
                                       const QString& strOwnVersion)
{
    const MessageBoxRoutine routine(QStringLiteral("Error "), QStringLiteral("checkForUpdatedVersion_Foreground"));
    QString latest;
    QString own;
    // The steps share latest and own through their captures; a failed step leaves its value empty,
    // and tellOutcome still runs.
    routine.step([&] { latest = getLatestVersion(strHomePage, strExtra); });
    routine.step([&] { own = PadVersionString(strOwnVersion); });
    routine.step([&] { tellOutcome(latest, own, strHomePage); });
}

QString getLatestVersion(const QString& strHomePage, const QString& strExtra)
{
    const std::optional<HomePage> homePage = splitHomePage(strHomePage);
    if (!homePage)
        return {};
    // Only the site part is used, because the list sits at one fixed path whatever page the home
    // page names.
    const QString document = getUrlText(homePage->site + downloadsListPath, INTERNET_OPEN_TYPE_PRECONFIG);
    // Fewer than ten characters counts as no list, e.g. the empty text of a failed fetch.
    if (document.size() < minimumDocumentLength)
        return {};
    return PadVersionString(versionAfterEntry(document, entryKey(homePage->path, strExtra)));
}

QString getUrlText(const QString& strUrl, qint32 nAccessType)
{
    platform::HttpClient::Request request;
    request.url = QUrl(strUrl);
    request.userAgent = userAgent;
    // Only INTERNET_OPEN_TYPE_DIRECT bypasses the proxy; every other access type uses the system's
    // settings.
    request.proxy = nAccessType == INTERNET_OPEN_TYPE_DIRECT ? platform::HttpClient::Proxy::Direct
                                                             : platform::HttpClient::Proxy::System;
    const platform::HttpClient::Result result = platform::HttpClient::get(request);
    // The body is decoded with the local 8-bit codec; an unsuccessful result gives an empty text
    // instead of a Failure.
    return result.ok ? QString::fromLocal8Bit(result.body) : QString();
}

QString PadVersionString(const QString& strVersion)
{
    // Below four characters nothing is padded and no box is shown, e.g. "1.2" gives an empty text.
    if (strVersion.size() < minimumVersionLength)
        return {};
    const MessageBoxRoutine routine(QStringLiteral("(error):"), QStringLiteral("PadVersionString"));
    QString padded;
    routine.step([&] {
        // A text without a dot, such as "12345", raises inside the routine, so a box is shown and
        // the empty result is returned.
        if (!strVersion.contains(QLatin1Char('.')))
            throw Failure(invalidArgument, QStringLiteral("Version text \"%1\" has no \".\"").arg(strVersion));
        QStringList parts = strVersion.split(QLatin1Char('.'));
        for (QString& part : parts)
            part = padVersionPart(part);
        padded = parts.join(QLatin1Char('.'));
    });
    return padded;
}

} // namespace talvo
