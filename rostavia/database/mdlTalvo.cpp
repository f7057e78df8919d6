/*
 * Reads the installed server version and a server's message-store type from registries. Version
 * and build numbers come as DWORDs from this computer's registry and are decoded into a
 * tTalvoVersion, and versions are compared as zero-padded strings. The message-store type comes
 * from a directory-connector ProgID, read from this computer's registry when the server is this
 * computer, otherwise or when that gives nothing through the server's database with xp_regread,
 * and then matched against a table of known ProgIDs.
 */
#include "rostavia/database/mdlTalvo.h"

#include "common/error/ErrorHandler.h"
#include "common/localize/Localize.h"
#include "common/registry/RegistryAPI.h"
#include "platform/database/Recordset.h"
#include "rostavia/database/mdlTalvoDatabase.h"
#include "rostavia/startup/ProgramState.h"

#include <array>

namespace talvo::rostavia {
namespace {

const QString versionKey = QStringLiteral("Software\\Ardentel\\");
const QString systemParametersKey = QStringLiteral("SOFTWARE\\Ardentel\\SystemParameters\\1.0");
const QString progIdValue = QStringLiteral("DXCProgID");
const QString unknownProgId = QStringLiteral("Unknown");

quint32 registryNumber(const QString& valueName)
{
    // The registry read is given 0 as its default.
    return static_cast<quint32>(getRegistryValue(HKEY_LOCAL_MACHINE, versionKey, valueName, REG_DWORD, 0).toInt());
}

struct ProgIdType {
    QLatin1StringView progId;
    MAILSTORETYPE type;
};

// mailstoreTypeOfProgId compares these without case; a ProgID not listed maps to Unknown.
constexpr std::array progIdTypes{
    ProgIdType{QLatin1StringView("KvDirDomino.KvConnDomino.1"), MAILSTORETYPE::Domino},
    ProgIdType{QLatin1StringView("KvDirAD.KvConnAD.1"), MAILSTORETYPE::Exchange2000},
    ProgIdType{QLatin1StringView("KvDirEx55.KvConnEx55.1"), MAILSTORETYPE::Exchange55},
};

// The server's connection: connTalvo for the connected server, else one of its own.
db::Connection serverConnection(const QString& serverName)
{
    const ProgramState& state = programState();
    // connTalvo is reused only when open and naming the same server, ignoring case.
    if (state.connTalvo.state() == db::ObjectState::Open
        && state.strCurrentServer.compare(serverName, Qt::CaseInsensitive) == 0)
        return state.connTalvo;
    db::Connection own;
    // A server that cannot be opened raises rather than handing back a closed connection.
    if (!openTalvoDBWithoutPicker(own, serverName))
        raiseFailure(db::ErrorNumber::Fail, QStringLiteral("The database of %1 cannot be opened").arg(serverName));
    return own;
}

QString serverProgId(const QString& serverName)
{
    db::Recordset rs = serverConnection(serverName).execute(
        QStringLiteral("EXEC master.dbo.xp_regread @rootkey='HKEY_LOCAL_MACHINE',   "
                       "@key='SOFTWARE\\Ardentel\\SystemParameters\\1.0',  @value_name='DXCProgID'"));
    // The Data field of the first row holds the ProgID value read from the server's registry.
    return rs.fields().item(QStringLiteral("Data")).value().toString();
}

} // namespace

tTalvoVersion getTalvoVersion()
{
    return decodeTalvoVersion(registryNumber(QStringLiteral("Version Number")),
                              registryNumber(QStringLiteral("Build Number")));
}

QString getVersionCompareString(const tTalvoVersion& version)
{
    // Parts are padded to at least three digits: 3 becomes 003; a negative part reads as its
    // unsigned value, so -1 becomes 65535.
    const auto part = [](qint16 number) {
        return QStringLiteral("%1").arg(static_cast<quint16>(number), 3, 10, QLatin1Char('0'));
    };
    return QStringList{part(version.nMajor), part(version.nMinor), part(version.nRev), part(version.nBuild)}.join(
        QLatin1Char('.'));
}

bool isVersionAtLeast(qint16 nMajor, qint16 nMinor, qint16 nRev, qint16 nBuild)
{
    const tTalvoVersion required{nMajor, nMinor, nRev, nBuild, {}};
    return getVersionCompareString(getTalvoVersion()).compare(getVersionCompareString(required)) >= 0;
}

MAILSTORETYPE mailstoreTypeOfProgId(const QString& progId)
{
    for (const ProgIdType& known : progIdTypes)
        if (progId.compare(known.progId, Qt::CaseInsensitive) == 0)
            return known.type;
    return MAILSTORETYPE::Unknown;
}

MAILSTORETYPE getMailstoreType(const QString& serverName)
{
    const QString tag = QStringLiteral("[mdlTalvo]getMailstoreType");
    Routine routine(tag, ErrorForm::Unbounded);
    MAILSTORETYPE type = MAILSTORETYPE::Unknown;
    routine.run([&] {
        QString progId = unknownProgId;
        // Only an exact, case-sensitive name match reads the local registry; any other spelling
        // goes to the database.
        if (serverName == programState().oWSInfo().ComputerName())
            routine.step([&] {
                progId = getRegistryValue(HKEY_LOCAL_MACHINE, systemParametersKey, progIdValue, REG_SZ, unknownProgId)
                             .toString();
            });
        // Also reached when the local registry had no value and returned the Unknown default.
        if (progId == unknownProgId)
            routine.step([&] { progId = serverProgId(serverName); });
        type = mailstoreTypeOfProgId(progId);
        // The log line shows the unmatched ProgID between two loaded texts.
        if (type == MAILSTORETYPE::Unknown)
            routine.log().log(myLoadString(1118) + progId + myLoadString(1119), LogLevel::Error, tag);
    });
    return type;
}

} // namespace talvo::rostavia
