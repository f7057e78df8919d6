#pragma once

#include "common/util/Dictionary.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace talvo {

namespace platform {
class SingleInstance;
}

// The switches found in a command line.
struct CommandLineSwitches {
    // Switch names in lower case, each with its value text (empty when it has none).
    Dictionary table;
    // The first switch given twice, as it was typed; reading stopped there.
    std::optional<QString> repeatedSwitch;
};

// Reads the switches of a command line: "/" or "-" starts a switch wherever it stands,
// a blank or tab ends its name and then its value, double quotes keep blanks in a value.
CommandLineSwitches parseCommandLine(const QString& commandLine);

// The arguments as one command line, an argument holding blanks or tabs in double quotes.
QString commandLineOf(const QStringList& arguments);

// The switches of the command line. A switch given twice is refused with a message and
// the process ends at once.
Dictionary GetCommandLine(const QString& commandLine);
// The switches the process was started with.
Dictionary GetCommandLine();

// The arguments the process was started with as they were typed, less the program
// itself. Qt takes its own options (-reverse, -style and the like) out of the
// application's arguments; these still hold them.
QStringList typedArguments();

// Opens a report (fUseBrowser) in the registered browser, or an address or a file in
// the desktop's handler; false when no browser or handler could be started for it.
bool LaunchInternetExplorer(const QString& strPath, bool fUseBrowser);

// What LaunchInternetExplorer does, with the registered browser command kept for the
// life of the object once it has been found.
class BrowserLauncher {
public:
    bool launch(const QString& strPath, bool fUseBrowser);

private:
    struct BrowserCommand {
        QString program;
        QStringList arguments;
    };
    static BrowserCommand registeredBrowser();

    BrowserCommand m_browserCommand;
};

// Called when an earlier instance of the program runs: asks it to come to the front and
// ends this process when it answers. When it does not, this instance goes on under the
// program title "unwanted instance".
void activatePrevInstance(platform::SingleInstance& instance);

// A new report file in the reports folder: the name made safe (it may come from a
// server's rows), "_", the local time as yyyymmdd_hhnnss and ".htm".
QString getReportFileName(const QString& strReportsFolder, const QString& strName);

// Replaces the item under the key, or adds the pair when the key is new.
void setDictItem(Dictionary& dictionary, const QString& strKey, const QVariant& vItem);

// A new GUID in braces and upper case, 38 characters.
QString newGuid();

} // namespace talvo
