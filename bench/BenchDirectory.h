#pragma once

#include "platform/directory/DirectorySettings.h"
#include "tools/testdirectory/TestDirectory.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QCoreApplication;

// What the directory benchmarks share: a container of the test directory with many
// users, and ldapsearch listing them as the import control's user query does.
namespace talvo::bench {

inline const QString benchContainer = QStringLiteral("OU=Bench,DC=talvo,DC=test");
// The attributes of the import control's user query, besides the path.
inline const QStringList userAttributes{"displayName", "mailNickname",    "givenName",          "sn",
                                        "telephoneNumber", "marroOvluDtmfId", "marroOvluObjectType"};
inline const QString userFilter =
    QStringLiteral("(&(mailNickname=*)(objectCategory=user)(objectCategory=person)(homeMDB=*))");

struct DirectoryBenchOptions {
    int users = 10000;
    int runs = 7;
};

// --users (in the container) and --runs (of each way) from the command line.
DirectoryBenchOptions parseDirectoryBenchOptions(const QCoreApplication& application);

// A temporary folder with the registry of this process and a test directory whose bench
// container holds that many mail-enabled users, every fifth a subscriber.
class BenchDirectoryFolder {
public:
    explicit BenchDirectoryFolder(int users);

    const directory::DirectorySettings& settings() const { return m_directory->settings(); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<testdirectory::TestDirectory> m_directory;
};

// ldapsearch listing the container's users one level deep, in pages of that size, from
// the global catalog; answers its output unless it is discarded.
QByteArray listThroughLdapsearch(const directory::DirectorySettings& settings, int pageSize, bool discardOutput);

} // namespace talvo::bench
