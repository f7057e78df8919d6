/*
 * Tests two helpers that build paths from outside input. safeFileNamePart turns any text into a
 * single name part, replacing characters that could form a path and cutting the length on disk.
 * fileInFolder gives the full path of a name in a folder's canonical path, and nothing for a link,
 * an empty or climbing name, or a missing folder.
 */
#include "common/util/SafeFileName.h"

#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(SafeFileNameTest, NamePartsFromOutsideCannotNameAPath)
{
    const struct {
        QString text;
        QString part;
    } cases[] = {
        {QStringLiteral("jsmith"), QStringLiteral("jsmith")},
        {QString(), QString()},
        {QStringLiteral("../../outside/pwn"), QStringLiteral("___.._outside_pwn")},
        {QStringLiteral(".."), QStringLiteral("__")},
        {QStringLiteral(".hidden.name"), QStringLiteral("_hidden.name")},
        {QStringLiteral("a\\b:c*d?e\"f<g>h|i"), QStringLiteral("a_b_c_d_e_f_g_h_i")},
        {QStringLiteral("tab\tline\nnul") + QChar(0) + QStringLiteral("end"), QStringLiteral("tab_line_nul_end")},
        {QStringLiteral("Müller O'Neil"), QStringLiteral("Müller O'Neil")},
    };
    // Separators, characters such as : * ? " < > | and control characters each become _, and so do
    // leading dots, so .. becomes __ and ../.. cannot climb. Letters beyond ASCII, spaces and
    // apostrophes stay.
    for (const auto& c : cases)
        EXPECT_EQ(safeFileNamePart(c.text).toStdString(), c.part.toStdString()) << c.text.toStdString();

    // A long name is cut to 120 bytes on disk, between characters.
    const QString longName = QStringLiteral("ü").repeated(100);
    // 100 ü make 200 UTF-8 bytes, and the cut keeps 60 two-byte characters, 120 bytes.
    EXPECT_EQ(safeFileNamePart(longName), QStringLiteral("ü").repeated(60));
    const QString pairs = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(40); // four bytes each
    // 40 four-byte characters make 160 bytes, and 30 of them are exactly 120, so no character is
    // split.
    EXPECT_EQ(safeFileNamePart(pairs), QString::fromUtf8("\xF0\x9F\x98\x80").repeated(30));
}

TEST(SafeFileNameTest, AFileInAFolderIsNeverALinkNorElsewhere)
{
    const test::TestFolder folder;
    const QString reports = folder.filePath(QStringLiteral("REPORTS"));
    QDir().mkpath(reports);
    const QString outside = folder.write(QStringLiteral("outside/secret.htm"), "keep");
    // Plants a link to a file outside, a dangling link, and a link standing for the folder itself.
    QFile::link(outside, QDir(reports).filePath(QStringLiteral("planted.htm")));
    QFile::link(folder.filePath(QStringLiteral("outside/none.htm")), QDir(reports).filePath(QStringLiteral("dangling.htm")));
    QFile::link(reports, folder.filePath(QStringLiteral("linked-reports")));
    const QString realReports = QDir(reports).canonicalPath();

    EXPECT_EQ(fileInFolder(reports, QStringLiteral("a_1.htm")), QDir(realReports).filePath(QStringLiteral("a_1.htm")));
    EXPECT_EQ(fileInFolder(folder.filePath(QStringLiteral("linked-reports")), QStringLiteral("a_1.htm")),
              QDir(realReports).filePath(QStringLiteral("a_1.htm")))
        << "the folder's own link is resolved";
    // Links, even dangling ones, names that leave the folder, and empty names all give nothing.
    for (const QString& refused : {QStringLiteral("planted.htm"), QStringLiteral("dangling.htm"),
                                   QStringLiteral("../outside/x.htm"), QStringLiteral(".."), QString()})
        EXPECT_FALSE(fileInFolder(reports, refused)) << refused.toStdString();
    // A folder that does not exist gives nothing.
    EXPECT_FALSE(fileInFolder(folder.filePath(QStringLiteral("missing")), QStringLiteral("a_1.htm")));
}

} // namespace
} // namespace talvo
