/*
 * Tests the registry API that takes HKEY_ root handles and REG_ type codes on top of the
 * file-backed registry. Reads come back as QVariants, with the caller's default when a value is
 * missing or cannot be used. The fixture creates the test key in the local-machine hive before
 * each test, and readServer reads one text value with the default "Unknown". The tests pin the
 * size limits of text and binary reads, how stored bytes are taken as another type, Failure 1001
 * for keys that cannot be made and for unhandled types, and what reaches the log.
 */
#include "common/registry/RegistryAPI.h"

#include "platform/Failure.h"
#include "common/log/classLog.h"
#include "platform/Registry.h"
#include "tests/support/TestFolder.h"

#include <QFile>
#include <QLockFile>

#include <gtest/gtest.h>

namespace talvo {
namespace {

const QString rostaviaKey = QStringLiteral("Software\\Ardentel\\Rostavia");
const QString serverValue = QStringLiteral("TalvoServer");

class RegistryTest : public ::testing::Test {
protected:
    // Each test starts with the key in place, so writes into it can succeed.
    RegistryTest() { createRegistryKey(HKEY_LOCAL_MACHINE, rostaviaKey); }

    static QVariant readServer(int nType = REG_SZ)
    {
        return getRegistryValue(HKEY_LOCAL_MACHINE, rostaviaKey, serverValue, nType, QStringLiteral("Unknown"));
    }

    test::TestFolder folder;
};

struct TextCase {
    const char* name;
    QString stored;     // what is written; a null text writes nothing
    QVariant expected;
};

TEST_F(RegistryTest, ReadsTextWithinItsBufferAndTheDefaultOtherwise)
{
    const QString twoByteLetter = QStringLiteral("é");
    // Text is limited to 1023 UTF-8 bytes plus the null, 1024 in all. 512 copies of é make 1024
    // bytes and fall back to the default, while 511 of them plus x make 1023 bytes and fit.
    const QList<TextCase> cases{
        {"empty text is a value", QStringLiteral(""), QStringLiteral("")},
        {"missing value", QString(), QStringLiteral("Unknown")},
        {"1023 letters fill the buffer with the null", QString(1023, QLatin1Char('x')), QString(1023, QLatin1Char('x'))},
        {"1024 letters do not fit", QString(1024, QLatin1Char('x')), QStringLiteral("Unknown")},
        {"bytes are counted, not letters", twoByteLetter.repeated(512), QStringLiteral("Unknown")},
        {"1023 bytes of two-byte letters fit", twoByteLetter.repeated(511) + QLatin1Char('x'),
         twoByteLetter.repeated(511) + QLatin1Char('x')},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the value first, so a missing-value case is not answered by the previous case's
        // write.
        platform::Registry::deleteValue(platform::Hive::LocalMachine, rostaviaKey, serverValue);
        if (!c.stored.isNull())
            setRegistryValue(HKEY_LOCAL_MACHINE, rostaviaKey, serverValue, REG_SZ, c.stored);
        EXPECT_EQ(readServer(), c.expected);
    }
}

TEST_F(RegistryTest, ReadsEachTypeBackAsItWasWritten)
{
    // A dword of -2 comes back as a signed Int, and the lower-case name given below still finds
    // it.
    setRegistryValue(HKEY_LOCAL_MACHINE, rostaviaKey, QStringLiteral("Build Number"), REG_DWORD, -2);
    setRegistryValue(HKEY_LOCAL_MACHINE, rostaviaKey, QStringLiteral("Blob"), REG_BINARY, QByteArray(4096, '\x7f'));
    setRegistryValue(HKEY_LOCAL_MACHINE, rostaviaKey, QStringLiteral("Too long"), REG_BINARY, QByteArray(4097, '\x7f'));

    const QVariant number = getRegistryValue(HKEY_LOCAL_MACHINE, rostaviaKey, QStringLiteral("build number"), REG_DWORD, 0);
    EXPECT_EQ(number.typeId(), QMetaType::Int);
    EXPECT_EQ(number.toInt(), -2);
    EXPECT_EQ(getRegistryValue(HKEY_LOCAL_MACHINE, rostaviaKey, QStringLiteral("Blob"), REG_BINARY, {}),
              QByteArray(4096, '\x7f'));
    // Binary reads hold at most 4096 bytes, so 4097 bytes fall back to the default 7.
    EXPECT_EQ(getRegistryValue(HKEY_LOCAL_MACHINE, rostaviaKey, QStringLiteral("Too long"), REG_BINARY, 7), 7);
}

TEST_F(RegistryTest, TakesTheStoredBytesAsTheTypeAskedFor)
{
    setRegistryValue(HKEY_LOCAL_MACHINE, rostaviaKey, serverValue, REG_SZ, QStringLiteral("AB"));

    // The text AB reads as three bytes, its null included. As a dword, its bytes taken low byte
    // first give 0x4241.
    EXPECT_EQ(readServer(REG_BINARY), QByteArray("AB\0", 3));
    EXPECT_EQ(readServer(REG_DWORD), 0x4241);
}

TEST_F(RegistryTest, SeesWhatAnotherProcessWrote)
{
    setRegistryValue(HKEY_LOCAL_MACHINE, rostaviaKey, serverValue, REG_SZ, QStringLiteral("first"));
    ASSERT_EQ(readServer(), QStringLiteral("first"));

    // Overwrites the hive file directly, with names in other case, as a separate process would.
    QFile hive(platform::Registry::hiveFilePath(platform::Hive::LocalMachine));
    ASSERT_TRUE(hive.open(QIODevice::WriteOnly | QIODevice::Truncate));
    hive.write("[SOFTWARE\\ARDENTEL\\ROSTAVIA]\n\"talvoserver\"=\"second\"\n");
    hive.close();

    // The read sees the new content, so data held from the earlier write is not used once the file
    // has changed.
    EXPECT_EQ(readServer(), QStringLiteral("second"));
}

TEST_F(RegistryTest, CreatesKeysAndTellsWhetherTheyExistedAlready)
{
    setRegistryValue(HKEY_LOCAL_MACHINE, rostaviaKey, serverValue, REG_SZ, QStringLiteral("kept"));

    // True means the key was there already, and its value stays untouched.
    EXPECT_TRUE(createRegistryKey(HKEY_LOCAL_MACHINE, rostaviaKey));
    EXPECT_EQ(readServer(), QStringLiteral("kept"));
    // False means the key had to be made. Its ancestors were made with it, so the shorter key in
    // other case then exists.
    EXPECT_FALSE(createRegistryKey(HKEY_CLASSES_ROOT, QStringLiteral("htmlfile\\shell\\open\\command")));
    EXPECT_TRUE(createRegistryKey(HKEY_CLASSES_ROOT, QStringLiteral("HTMLFILE\\shell")));
}

TEST_F(RegistryTest, RaisesWhenAKeyCanBeNeitherOpenedNorCreated)
{
    // A file where the registry folder should be leaves nowhere to write.
    folder.write(QStringLiteral("blocked"), "not a folder");
    // The root's parent is a file, so no hive folder can be made.
    qputenv("TALVO_REGISTRY_ROOT", folder.filePath(QStringLiteral("blocked/registry")).toLocal8Bit());

    // A real root handle and an unknown one both raise the same Failure.
    for (const quint32 root : {HKEY_LOCAL_MACHINE, 0x12345678u}) {
        try {
            createRegistryKey(root, rostaviaKey);
            ADD_FAILURE() << "no failure raised for root " << root;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.number(), 1001);
            EXPECT_EQ(failure.description(), QStringLiteral("Unable to create the registry key"));
        }
    }
}

TEST_F(RegistryTest, SkipsWritesUnderMissingKeysAndOfUnhandledTypes)
{
    const QString missingKey = QStringLiteral("Software\\Ardentel\\Missing");
    setRegistryValue(HKEY_LOCAL_MACHINE, missingKey, serverValue, REG_SZ, QStringLiteral("x"));
    // Type 2 is not handled, so nothing is written and the read below gives the default.
    setRegistryValue(HKEY_LOCAL_MACHINE, rostaviaKey, serverValue, 2, QStringLiteral("x"));

    EXPECT_FALSE(platform::Registry::keyExists(platform::Hive::LocalMachine, missingKey));
    EXPECT_EQ(readServer(), QStringLiteral("Unknown"));
    EXPECT_EQ(getRegistryValue(HKEY_LOCAL_MACHINE, missingKey, serverValue, REG_SZ, QStringLiteral("Unknown")),
              QStringLiteral("Unknown"));
}

TEST_F(RegistryTest, RaisesOnReadingAnUnhandledType)
{
    try {
        // Reading with an unhandled type raises rather than returning the default.
        readServer(2);
        FAIL() << "no failure raised";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.number(), 1001);
        EXPECT_EQ(failure.description(), QStringLiteral("Unsupported value type"));
    }
}

TEST_F(RegistryTest, LogsAWriteThatFails)
{
    // The test expects the registry's write to fail while this lock on the hive is held.
    QLockFile otherWriter(platform::Registry::hiveFilePath(platform::Hive::LocalMachine) + QStringLiteral(".lock"));
    ASSERT_TRUE(otherWriter.lock());

    setRegistryValue(HKEY_LOCAL_MACHINE, rostaviaKey, serverValue, REG_SZ, QStringLiteral("lost"));

    QFile log(oLog().strLogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // Log lines end in CR LF, and the filter keeps only lines carrying setRegistryValue's tag.
    const QStringList lines = text.split(QStringLiteral("\r\n")).filter(QStringLiteral("[RegistryAPI]setRegistryValue)"));
    ASSERT_EQ(lines.size(), 1) << text.toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral("ERROR:(")));
    EXPECT_TRUE(lines.first().endsWith(
        QStringLiteral("Unable to write the registry value \"TalvoServer\" under Software\\Ardentel\\Rostavia")));
}

TEST_F(RegistryTest, ALineOfTheHiveThatCannotBeReadIsLoggedWithItsFileAndLine)
{
    oLog(); // a deliverable's log exists from its start
    const QString hive = platform::Registry::hiveFilePath(platform::Hive::LocalMachine);
    folder.write(QStringLiteral("registry/HKEY_LOCAL_MACHINE.reg"),
                 "[Software\\Ardentel\\Rostavia]\r\n\"TalvoServer\"=TALVO1\r\n\"Other\"=\"x\"\r\n");

    EXPECT_EQ(getRegistryValue(HKEY_LOCAL_MACHINE, rostaviaKey, QStringLiteral("Other"), REG_SZ, QString()),
              QStringLiteral("x"));
    // The broken value reads as missing, while the value after it still reads.
    EXPECT_EQ(readServer(), QStringLiteral("Unknown"));

    QFile log(oLog().strLogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The warning names the hive path and the file's line, in the same form as registry notices.
    const QStringList lines =
        QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n")).filter(hive + QStringLiteral(", line 2: "));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("Warning:(")));
    EXPECT_TRUE(lines.first().contains(QStringLiteral("the line cannot be read")));
}

} // namespace
} // namespace talvo
