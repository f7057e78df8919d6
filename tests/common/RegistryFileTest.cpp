/*
 * Tests the file-backed registry, in which each hive is a text file in registry export form below
 * a root folder. Keys and values are created, read, listed and deleted through static Registry
 * calls, and the bytes on disk are checked directly. The fixture gives each test its own
 * TestFolder, in whose registry subfolder the root is expected. It also collects only "[Registry]"
 * texts from Notices, so tests can count and read warnings about unreadable lines. Other cases
 * cover case-blind matching, keeping unreadable lines through rewrites, other encodings, parsing
 * again only after the file changes, and writers running at the same time.
 */
#include "platform/Notices.h"
#include "platform/Registry.h"

#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <thread>

namespace talvo::platform {
namespace {

const QString rostaviaKey = QStringLiteral("Software\\Ardentel\\Rostavia");

class RegistryFileTest : public ::testing::Test {
protected:
    // Returns the raw bytes of a hive's file, or an empty array when it cannot be opened, so a
    // missing file makes a comparison fail rather than throw.
    static QByteArray hiveText(Hive hive)
    {
        QFile file(Registry::hiveFilePath(hive));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    test::TestFolder folder;
    // What the registry told the logs.
    QStringList notices;
    // Declared after notices, so it is destroyed first and its callback never appends to a list
    // already gone; texts from any other source are dropped, so the counts in later tests hold
    // registry notices only.
    const Notices::Subscription listening{
        [this](const QString& source, const QString& text) {
            if (source == QStringLiteral("[Registry]"))
                notices.append(text);
        }};
};

TEST_F(RegistryFileTest, KeepsEachHiveInItsOwnFileBelowTheConfiguredRoot)
{
    EXPECT_EQ(Registry::rootFolder(), folder.filePath(QStringLiteral("registry")));
    // The handles 0x80000000 to 0x80000002 map to the three hives in that order, and the next
    // value maps to none.
    EXPECT_EQ(Registry::hiveOfHandle(0x80000000u), Hive::ClassesRoot);
    EXPECT_EQ(Registry::hiveOfHandle(0x80000001u), Hive::CurrentUser);
    EXPECT_EQ(Registry::hiveOfHandle(0x80000002u), Hive::LocalMachine);
    EXPECT_EQ(Registry::hiveOfHandle(0x80000003u), std::nullopt);

    // Creating a key is what brings the hive's file into being, named after the hive.
    ASSERT_TRUE(Registry::createKey(Hive::ClassesRoot, QStringLiteral("htmlfile")));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("registry/HKEY_CLASSES_ROOT.reg"))));
    // The same key name in the other hives stays absent, because hives share nothing.
    EXPECT_FALSE(Registry::keyExists(Hive::LocalMachine, QStringLiteral("htmlfile")));
    EXPECT_FALSE(Registry::keyExists(Hive::CurrentUser, QStringLiteral("htmlfile")));
}

TEST_F(RegistryFileTest, WritesValuesAsRegistryExportText)
{
    ASSERT_TRUE(Registry::createKey(Hive::LocalMachine, rostaviaKey));
    // A null value name addresses the key's default value, which the file shows as @.
    ASSERT_TRUE(Registry::writeValue(Hive::LocalMachine, rostaviaKey, QString(), RegistryValue::text(QStringLiteral("default"))));
    ASSERT_TRUE(Registry::writeValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("TalvoServer"),
                                     RegistryValue::text(QStringLiteral("say \"hi\"\\\nnext line, café"))));
    ASSERT_TRUE(Registry::writeValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("Count"), RegistryValue::dword(10)));
    ASSERT_TRUE(Registry::writeValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("Blob"),
                                     RegistryValue::binary(QByteArray::fromHex("01ff"))));
    ASSERT_TRUE(Registry::writeValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("Empty"), RegistryValue::binary({})));

    // Every ancestor key gets its own header, and headers are parted by a blank line. Values
    // follow their key in write order. In text, quotes and backslashes are escaped, a newline
    // becomes \n and non-ASCII stays as it is. A dword is eight lowercase hex digits (10 is
    // 0000000a), binary is comma-separated hex bytes, and empty binary is a bare hex:.
    EXPECT_EQ(hiveText(Hive::LocalMachine).toStdString(),
              "[Software]\n"
              "\n"
              "[Software\\Ardentel]\n"
              "\n"
              "[Software\\Ardentel\\Rostavia]\n"
              "@=\"default\"\n"
              "\"TalvoServer\"=\"say \\\"hi\\\"\\\\\\nnext line, café\"\n"
              "\"Count\"=dword:0000000a\n"
              "\"Blob\"=hex:01,ff\n"
              "\"Empty\"=hex:\n");
}

TEST_F(RegistryFileTest, ReadsBackWhatAnotherWriterLeftInTheFile)
{
    // The file opens with a comment line and names only the deepest key, with no headers for its
    // ancestors.
    folder.write(QStringLiteral("registry/HKEY_LOCAL_MACHINE.reg"),
                 "; written by hand\n"
                 "[Software\\Ardentel\\Rostavia]\n"
                 "@=\"default\"\n"
                 "\"TalvoServer\"=\"say \\\"hi\\\"\\\\\\nnext line, café\"\n"
                 "\"Count\"=dword:ffffffff\n"
                 "\"Blob\"=hex:01,ff\n");

    // An ancestor without a header of its own still exists, implied by the path below it.
    EXPECT_TRUE(Registry::keyExists(Hive::LocalMachine, QStringLiteral("Software\\Ardentel")));
    EXPECT_EQ(Registry::readValue(Hive::LocalMachine, rostaviaKey, QString()), RegistryValue::text(QStringLiteral("default")));
    EXPECT_EQ(Registry::readValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("TalvoServer")),
              RegistryValue::text(QStringLiteral("say \"hi\"\\\nnext line, café")));
    // ffffffff reads back as the full unsigned 32-bit maximum.
    EXPECT_EQ(Registry::readValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("Count")), RegistryValue::dword(0xffffffffu));
    EXPECT_EQ(Registry::readValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("Blob")),
              RegistryValue::binary(QByteArray::fromHex("01ff")));
    // An absent value name gives nullopt rather than a default.
    EXPECT_EQ(Registry::readValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("Missing")), std::nullopt);
}

TEST_F(RegistryFileTest, MatchesKeysAndValueNamesWithoutRegardToCaseAndKeepsTheFirstSpelling)
{
    ASSERT_TRUE(Registry::createKey(Hive::LocalMachine, QStringLiteral("Software\\Ardentel\\Rostavia")));
    // This path differs from the first only in the case of their shared part and ends in a
    // backslash. It joins the existing keys instead of adding new ones, and the trailing separator
    // is dropped.
    ASSERT_TRUE(Registry::createKey(Hive::LocalMachine, QStringLiteral("SOFTWARE\\ardentel\\SystemParameters\\1.0\\")));
    ASSERT_TRUE(Registry::writeValue(Hive::LocalMachine, QStringLiteral("software\\ARDENTEL\\rostavia"),
                                     QStringLiteral("TalvoServer"), RegistryValue::text(QStringLiteral("one"))));
    // The same value name in other case overwrites the first value, while the name keeps its first
    // spelling.
    ASSERT_TRUE(Registry::writeValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("TALVOSERVER"),
                                     RegistryValue::text(QStringLiteral("two"))));

    // Listing under a lower-case path gives each child once, in its first spelling.
    EXPECT_EQ(Registry::subKeyNames(Hive::LocalMachine, QStringLiteral("software\\ardentel")),
              (QStringList{QStringLiteral("Rostavia"), QStringLiteral("SystemParameters")}));
    EXPECT_EQ(Registry::valueNames(Hive::LocalMachine, rostaviaKey), QStringList{QStringLiteral("TalvoServer")});
    // Leading and trailing separators and any case still find the key, and the value is the one
    // from the second write.
    EXPECT_EQ(Registry::readValue(Hive::LocalMachine, QStringLiteral("\\SOFTWARE\\Ardentel\\ROSTAVIA\\"),
                                  QStringLiteral("talvoserver")),
              RegistryValue::text(QStringLiteral("two")));
    // The header keeps the first spelling and loses the trailing backslash.
    EXPECT_TRUE(hiveText(Hive::LocalMachine).contains("[Software\\Ardentel\\SystemParameters\\1.0]\n"));
}

TEST_F(RegistryFileTest, WritesOnlyIntoKeysThatExist)
{
    // Writing never creates the key: the write fails and the key stays absent.
    EXPECT_FALSE(Registry::writeValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("TalvoServer"),
                                      RegistryValue::text(QStringLiteral("x"))));
    EXPECT_FALSE(Registry::keyExists(Hive::LocalMachine, rostaviaKey));
    EXPECT_FALSE(Registry::deleteValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("TalvoServer")));
    EXPECT_FALSE(Registry::deleteKey(Hive::LocalMachine, rostaviaKey));
}

TEST_F(RegistryFileTest, DeletesAKeyWithEverythingBelowItAndNothingElse)
{
    const QString controls = QStringLiteral("TalvoObjectControl.Control");
    ASSERT_TRUE(Registry::createKey(Hive::ClassesRoot, controls + QStringLiteral("\\CLSID")));
    // This sibling's name only starts with the deleted key's name, so deletion must match whole
    // path parts, not a text prefix.
    ASSERT_TRUE(Registry::createKey(Hive::ClassesRoot, controls + QStringLiteral("Other")));
    ASSERT_TRUE(Registry::writeValue(Hive::ClassesRoot, controls, QString(), RegistryValue::text(QStringLiteral("x"))));

    // Deletion also ignores case, and the subkey and the default value go with the key.
    EXPECT_TRUE(Registry::deleteKey(Hive::ClassesRoot, controls.toUpper()));

    EXPECT_FALSE(Registry::keyExists(Hive::ClassesRoot, controls));
    EXPECT_FALSE(Registry::keyExists(Hive::ClassesRoot, controls + QStringLiteral("\\CLSID")));
    EXPECT_TRUE(Registry::keyExists(Hive::ClassesRoot, controls + QStringLiteral("Other")));
    // An empty path lists the hive's top-level keys.
    EXPECT_EQ(Registry::subKeyNames(Hive::ClassesRoot, QString()), QStringList{controls + QStringLiteral("Other")});
    EXPECT_FALSE(Registry::deleteKey(Hive::ClassesRoot, QString())) << "the hive itself stays";
}

TEST_F(RegistryFileTest, DeletesSingleValues)
{
    ASSERT_TRUE(Registry::createKey(Hive::LocalMachine, rostaviaKey));
    ASSERT_TRUE(Registry::writeValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("A"), RegistryValue::dword(1)));
    ASSERT_TRUE(Registry::writeValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("B"), RegistryValue::dword(2)));

    // The lower-case name removes only A.
    EXPECT_TRUE(Registry::deleteValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("a")));
    EXPECT_EQ(Registry::valueNames(Hive::LocalMachine, rostaviaKey), QStringList{QStringLiteral("B")});
}

TEST_F(RegistryFileTest, AHiveThatCannotBeReadIsNeitherReadNorWritten)
{
    ASSERT_TRUE(QDir().mkpath(Registry::hiveFilePath(Hive::LocalMachine))); // a folder in the file's place

    // Once the file cannot be read, even the hive's root reports absent and every change is
    // refused, while a hive with no file at all reads as empty.
    EXPECT_FALSE(Registry::hiveIsReadable(Hive::LocalMachine));
    EXPECT_FALSE(Registry::keyExists(Hive::LocalMachine, QString()));
    EXPECT_FALSE(Registry::createKey(Hive::LocalMachine, QStringLiteral("Software\\Other")));
    EXPECT_TRUE(Registry::hiveIsReadable(Hive::CurrentUser)) << "a hive without a file is empty";
}

TEST_F(RegistryFileTest, ReadsHiveFilesAsOtherToolsWriteThem)
{
    // Emits the text as raw UTF-16 code units in host byte order, byte-order mark included, the
    // way another tool might save a hive.
    const auto utf16 = [](const QString& text) {
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"CR LF line ends", "[Software\\Ardentel\\Rostavia]\r\n\"TalvoServer\"=\"café\"\r\n"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF[Software\\Ardentel\\Rostavia]\n\"TalvoServer\"=\"café\"\n"},
        {"UTF-16 with its byte-order mark",
         utf16(QStringLiteral("\uFEFF[Software\\Ardentel\\Rostavia]\r\n\"TalvoServer\"=\"café\"\r\n"))},
        {"trailing NULs",
         QByteArray("[Software\\Ardentel\\Rostavia]\n\"TalvoServer\"=\"café\"\n") + QByteArray(4, '\0')},
    };
    // Each case overwrites the same file, so the read must notice the change and decode every form
    // to the same value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(QStringLiteral("registry/HKEY_LOCAL_MACHINE.reg"), c.content);
        EXPECT_EQ(Registry::readValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("TalvoServer")),
                  RegistryValue::text(QStringLiteral("café")));
    }
    // None of these forms may draw a notice: CR LF, byte-order marks and trailing NULs are
    // accepted, not reported as unreadable.
    EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
}

TEST_F(RegistryFileTest, SkipsLinesItCannotReadNamesThemAndKeepsThemThroughWrites)
{
    // Four kinds of unreadable line follow: a string never closed, an unclosed key header, a value
    // under that header, and text that is not valid UTF-8.
    const QByteArray unreadValue = "\"Broken\"=\"never closed";
    const QByteArray unreadKey = "[Software\\Other";
    const QByteArray underUnreadKey = "\"Lost\"=\"under it\"";
    const QByteArray notUtf8 = "\"Latin\"=\"caf\xE9\"";
    folder.write(QStringLiteral("registry/HKEY_LOCAL_MACHINE.reg"),
                 "; kept as it is\n"
                 "[Software\\Ardentel\\Rostavia]\n"
                 "\"TalvoServer\"=\"TALVO1\"\n"
                 + unreadValue + "\n"
                 "\"Count\"=dword:0000000a\n"
                 + unreadKey + "\n"
                 + underUnreadKey + "\n"
                 "[Software\\Ardentel\\Vandrel]\n"
                 + notUtf8 + "\n"
                 "\"Root Path\"=\"/srv/\"\n");

    // Values around the broken line still read: only the bad line is skipped, not its whole key.
    EXPECT_EQ(Registry::readValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("TalvoServer")),
              RegistryValue::text(QStringLiteral("TALVO1")));
    EXPECT_EQ(Registry::readValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("Count")), RegistryValue::dword(10));
    // Only Root Path is listed, because the non-UTF-8 value line is skipped.
    EXPECT_EQ(Registry::valueNames(Hive::LocalMachine, QStringLiteral("Software\\Ardentel\\Vandrel")),
              QStringList{QStringLiteral("Root Path")});
    // The unclosed header defines no key.
    EXPECT_FALSE(Registry::keyExists(Hive::LocalMachine, QStringLiteral("Software\\Other")));
    const QString hive = Registry::hiveFilePath(Hive::LocalMachine);
    ASSERT_EQ(notices.size(), 3) << notices.join(QLatin1Char('\n')).toStdString();
    for (const auto& [index, line] : {std::pair{0, 4}, std::pair{1, 6}, std::pair{2, 9}})
        EXPECT_TRUE(notices.at(index).startsWith(QStringLiteral("%1, line %2: ").arg(hive).arg(line)))
            << notices.at(index).toStdString();

    // One write into a readable key and one delete from the key that held the non-UTF-8 line, so
    // the file is written anew.
    ASSERT_TRUE(Registry::writeValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("New"), RegistryValue::dword(1)));
    ASSERT_TRUE(Registry::deleteValue(Hive::LocalMachine, QStringLiteral("Software\\Ardentel\\Vandrel"),
                                      QStringLiteral("Root Path")));

    // The comment and every skipped line survive, byte for byte, as whole lines of the rewritten
    // file.
    const QList<QByteArray> written = hiveText(Hive::LocalMachine).split('\n');
    for (const QByteArray& kept : {QByteArray("; kept as it is"), unreadValue, unreadKey, underUnreadKey, notUtf8})
        EXPECT_TRUE(written.contains(kept)) << kept.toStdString();
    // The orphaned value stays after its unreadable header, so the order of kept lines holds.
    EXPECT_LT(written.indexOf(unreadKey), written.indexOf(underUnreadKey));
    EXPECT_EQ(Registry::readValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("New")), RegistryValue::dword(1));
    // Even after the rewrite, the unclosed header still defines no key.
    EXPECT_FALSE(Registry::keyExists(Hive::LocalMachine, QStringLiteral("Software\\Other")));
}

TEST_F(RegistryFileTest, ParsesAHiveOncePerChangeOfItsFile)
{
    const QString hivePath = QStringLiteral("registry/HKEY_LOCAL_MACHINE.reg");
    // The last line cannot be read, so each parse yields exactly one notice, and the notice count
    // therefore counts parses.
    const QByteArray content = "[Software\\Ardentel\\Rostavia]\n\"TalvoServer\"=\"TALVO1\"\nnot a value\n";
    folder.write(hivePath, content);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Registry::readValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("TalvoServer")));
    EXPECT_TRUE(Registry::keyExists(Hive::LocalMachine, rostaviaKey));
    // Three reads and a key check cost a single parse.
    EXPECT_EQ(notices.size(), 1);

    // Another writer changes the file: it is read anew.
    folder.write(hivePath, content + "\"Count\"=dword:00000001\n");
    // The changed file is parsed again, which adds the second notice.
    EXPECT_EQ(Registry::readValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("Count")), RegistryValue::dword(1));
    EXPECT_EQ(notices.size(), 2);

    // What this process writes it knows without reading it back.
    ASSERT_TRUE(Registry::writeValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("Count"), RegistryValue::dword(2)));
    EXPECT_EQ(Registry::readValue(Hive::LocalMachine, rostaviaKey, QStringLiteral("Count")), RegistryValue::dword(2));
    // The rewritten file still holds the unreadable line, so another parse would have added a
    // third notice.
    EXPECT_EQ(notices.size(), 2);
}

TEST_F(RegistryFileTest, WritersAtTheSameTimeLoseNothing)
{
    ASSERT_TRUE(Registry::createKey(Hive::LocalMachine, rostaviaKey));
    constexpr int valuesPerWriter = 40;
    // Each writer adds 40 names of its own, and return values are ignored, since only the final
    // count matters.
    const auto writeValues = [](const QString& prefix) {
        for (int i = 0; i < valuesPerWriter; ++i)
            Registry::writeValue(Hive::LocalMachine, rostaviaKey, prefix + QString::number(i), RegistryValue::dword(static_cast<quint32>(i)));
    };
    std::thread first(writeValues, QStringLiteral("first"));
    std::thread second(writeValues, QStringLiteral("second"));
    first.join();
    second.join();

    // All 80 names are present: neither writer's rewrite of the file dropped the other's values.
    EXPECT_EQ(Registry::valueNames(Hive::LocalMachine, rostaviaKey).size(), 2 * valuesPerWriter);
}

} // namespace
} // namespace talvo::platform
