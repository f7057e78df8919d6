/*
 * Checks ContainedPath::resolve and ContainedPath::safeNamePart. The fixture builds, in a
 * TestFolder, a folder real reached through the link root. It holds files, plain folders and links
 * that lead inside real or out to outside. Each resolve case runs against root and is compared
 * either with the canonical path below real or with nullopt for a refusal. A root that does not
 * exist yet, and the mapping of outside text to one name part, get their own tests.
 */
#include "platform/ContainedPath.h"
#include "tests/support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace talvo::test {
namespace {

using platform::ContainedPath;

// A root folder reached through a link, holding files, folders and links that lead
// inside it and out of it.
class ContainedPathTest : public ::testing::Test {
protected:
    // Links are made after the files, and some point at nothing on purpose: gone.wav names a
    // missing file, and relative.wav's target climbs out of Streams through "..".
    ContainedPathTest()
    {
        folder.write(QStringLiteral("real/a.wav"), "a");
        folder.write(QStringLiteral("real/Streams/b.wav"), "b");
        folder.write(QStringLiteral("outside/secret"), "secret");
        link(QStringLiteral("real"), QStringLiteral("root"));
        link(QStringLiteral("real/Streams/b.wav"), QStringLiteral("real/inner.wav"));
        link(QStringLiteral("real/Streams"), QStringLiteral("real/Recordings"));
        link(QStringLiteral("outside/secret"), QStringLiteral("real/Streams/out.wav"));
        link(QStringLiteral("outside"), QStringLiteral("real/Linked"));
        link(QStringLiteral("outside/missing"), QStringLiteral("real/gone.wav"));
        link(QStringLiteral("real/Streams/../../outside/secret"), QStringLiteral("real/Streams/relative.wav"));
    }

    void link(const QString& target, const QString& name) const
    {
        // ASSERT_TRUE in a void helper only returns from the helper, so the fixture goes on
        // building and the failure is charged to the test.
        ASSERT_TRUE(QFile::link(folder.filePath(target), folder.filePath(name))) << name.toStdString();
    }

    QString real(const QString& below) const
    {
        // canonicalFilePath also resolves any link on the way to the temporary folder, so the
        // expectation is a real path. An empty part gives the root itself, for the empty case.
        const QString root = QFileInfo(folder.filePath(QStringLiteral("real"))).canonicalFilePath();
        return below.isEmpty() ? root : root + QLatin1Char('/') + below;
    }

    TestFolder folder;
};

TEST_F(ContainedPathTest, GivesTheRealPathInsideTheRootAndRefusesEveryWayOut)
{
    const struct {
        const char* relativePath;
        const char* realBelowRoot; // nullptr: refused
    } cases[] = {
        {"a.wav", "a.wav"},
        {"Streams/b.wav", "Streams/b.wav"},
        {"./Streams//b.wav", "Streams/b.wav"},
        {"", ""},
        // Not there yet: to be made.
        {"Streams/new/c.wav", "Streams/new/c.wav"},
        // Links that stay inside lead to what they name.
        {"inner.wav", "Streams/b.wav"},
        {"Recordings/b.wav", "Streams/b.wav"},
        {"Recordings/new.wav", "Streams/new.wav"},
        // The file is a link out, a folder on the way is, or a link whose target is missing.
        {"Streams/out.wav", nullptr},
        {"Streams/relative.wav", nullptr},
        {"Linked", nullptr},
        {"Linked/secret", nullptr},
        {"Linked/new/c.wav", nullptr},
        {"gone.wav", nullptr},
        // The text alone leads out.
        {"../outside/secret", nullptr},
        {"Streams/../a.wav", nullptr},
        {"/etc/passwd", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relativePath);
        const std::optional<QString> resolved =
            ContainedPath::resolve(folder.filePath(QStringLiteral("root")), QString::fromUtf8(c.relativePath));
        if (!c.realBelowRoot)
            EXPECT_EQ(resolved, std::nullopt);
        else
            EXPECT_EQ(resolved, real(QString::fromUtf8(c.realBelowRoot)));
    }
}

TEST_F(ContainedPathTest, ARootNotMadeYetHoldsWhatWillBeMadeBelowIt)
{
    const QString root = folder.filePath(QStringLiteral("later/share"));
    // Nothing there exists to canonicalize, so the expectation is just the cleaned joined text,
    // and ".." is still refused on the text alone.
    EXPECT_EQ(ContainedPath::resolve(root, QStringLiteral("Streams/a.wav")),
              QDir::cleanPath(root + QStringLiteral("/Streams/a.wav")));
    EXPECT_EQ(ContainedPath::resolve(root, QStringLiteral("../a.wav")), std::nullopt);
}

TEST(ContainedPathNames, PartsFromOutsideCannotNameAPath)
{
    // Separators, reserved characters and control characters (tab, newline, NUL) each become an
    // underscore, as does each dot of a leading run. In "___.._outside_pwn" the first two dots and
    // each slash went, while the later dots stayed. Empty text stays empty; letters beyond ASCII,
    // blanks and apostrophes are kept.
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
    for (const auto& c : cases)
        EXPECT_EQ(ContainedPath::safeNamePart(c.text).toStdString(), c.part.toStdString()) << c.text.toStdString();

    // A long name is cut to 120 bytes on disk, between characters.
    const QString longName = QStringLiteral("ü").repeated(100);
    // Each ü takes two UTF-8 bytes: 100 of them are 200 bytes, and 120 bytes hold 60.
    EXPECT_EQ(ContainedPath::safeNamePart(longName), QStringLiteral("ü").repeated(60));
    const QString pairs = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(40); // four bytes each
    // Forty four-byte characters make 160 bytes; 120 bytes hold 30 whole ones, so no surrogate
    // pair is split.
    EXPECT_EQ(ContainedPath::safeNamePart(pairs), QString::fromUtf8("\xF0\x9F\x98\x80").repeated(30));
}

} // namespace
} // namespace talvo::test
