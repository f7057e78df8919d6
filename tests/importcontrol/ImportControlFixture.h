#pragma once

#include "importcontrol/control/ControlState.h"
#include "tests/importcontrol/ImportDatabaseFixture.h"
#include "tests/support/EachSignIn.h"
#include "tools/testdirectory/TestDirectory.h"

#include <QFile>
#include <QTextStream>

#include <functional>

namespace talvo::importcontrol::test {

// TALVO1 of the demo network as the import server, open as the control's connection, and
// the test directory beside it (with further contents), whose users asmith and dfox are
// subscribers of TALVO1. The control signs in to the directory as asked.
class ImportControlFixture : public ImportDatabaseFixture {
protected:
    static inline const QString root = QStringLiteral("DC=talvo,DC=test");
    static inline const QString users = QStringLiteral("CN=Users,DC=talvo,DC=test");
    static inline const QString oNeil = QStringLiteral("OU=O'Neil,OU=Sales,DC=talvo,DC=test");

    // Writes the directory's further contents into the test's folder; their LDIF files.
    using Contents = std::function<QStringList(const talvo::test::TestFolder& folder)>;

    explicit ImportControlFixture(const Contents& contents = {},
                                  talvo::test::SignIn signIn = talvo::test::SignIn::Simple)
        : directory(folder.filePath(QStringLiteral("directory")), contents ? contents(folder) : QStringList(), signIn)
    {
        controlState().cnTalvo = importServer;
    }

    ~ImportControlFixture() override { controlState() = ControlState(); }

    static QString gc(const QString& distinguishedName) { return QStringLiteral("GC://") + distinguishedName; }

    // An LDIF file in the folder: the organisational unit with that many mail-enabled
    // users, "User 1" (alias many0001) and on.
    static QString containerWithUsers(const talvo::test::TestFolder& folder, const QString& unit, int count)
    {
        QString ldif;
        QTextStream out(&ldif);
        out << "dn: OU=" << unit << ',' << root << "\nobjectClass: organizationalUnit\nobjectClass: directoryObject\n"
            << "ou: " << unit << "\nobjectCategory: organizationalUnit\n\n";
        for (int n = 1; n <= count; ++n) {
            const QString alias = QStringLiteral("%1%2").arg(unit.toLower()).arg(n, 4, 10, QLatin1Char('0'));
            out << "dn: CN=User " << n << ",OU=" << unit << ',' << root
                << "\nobjectClass: user\nobjectClass: directoryObject\ncn: User " << n << "\nsn: User\ngivenName: "
                << unit << "\ndisplayName: " << unit << " User " << n
                << "\nobjectCategory: person\nobjectCategory: user\nmailNickname: " << alias
                << "\nhomeMDB: CN=Store1,CN=Group1,CN=InformationStore,CN=MAIL01,CN=Servers,CN=Org\n\n";
        }
        return folder.write(QStringLiteral("%1.ldif").arg(unit), ldif.toUtf8());
    }

    testdirectory::TestDirectory directory;
};

} // namespace talvo::importcontrol::test
