#include "common/localize/StringTable.h"
#include "rostavia/mainwindow/SubscriberActions.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace talvo {
namespace {

const QString sourceDir = QStringLiteral(TALVO_SOURCE_DIR);

// A message that sends the administrator to the help file, and the section of the
// page that must answer it.
struct HelpPointer {
    const char* deliverable; // whose string table holds the texts
    int number;              // the text that names the help file
    int quoted;              // the text that opens the message, which the section quotes
    const char* section;
};

constexpr HelpPointer helpPointers[] = {
    {"Rostavia", 1129, 1128, "topic16"},           // a Connect command cannot reach the server
    {"Rostavia", 1131, 1130, "topic25"},           // the moved subscriber shows up after replication
    {"Rostavia", 1132, 1132, "topic24"},           // Import User refused
    {"TalvoObjectControl", 1176, 1176, "topic17"}, // the destination cannot take the move
    {"TalvoObjectControl", 1177, 1177, "topic19"}, // the share cannot be written
    {"TalvoObjectControl", 1179, 1179, "topic18"}, // the share cannot be found
    {"TalvoObjectControl", 1236, 1236, "topic20"}, // the mailbox store cannot be reached
    {"TalvoObjectControl", 1238, 1238, "topic23"}, // a subscriber that is never moved
    {"TalvoObjectControl", 1266, 1266, "topic22"}, // the configuration data
    {"TalvoObjectControl", 1268, 1267, "topic22"}, // no version of a server
    {"TalvoObjectControl", 1273, 1058, "topic16"}, // the destination cannot be reached
};

// The section that answers the share message, which is in no string table.
const char* const shareSection = "topic15";

QString readPage()
{
    QFile file(sourceDir + QStringLiteral("/resources/help/Rostavia_ENU.html"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

StringTable stringTable(const QString& deliverable)
{
    return StringTable::readFile(sourceDir + QStringLiteral("/resources/strings/") + deliverable
                                 + QStringLiteral(".tsv"));
}

// The text of the section that the anchor opens, up to the next anchor, as the reader sees it.
std::optional<QString> sectionText(const QString& page, const QString& anchor)
{
    const QString opening = QStringLiteral("<a name=\"%1\">").arg(anchor);
    const qsizetype start = page.indexOf(opening);
    if (start < 0)
        return std::nullopt;
    const qsizetype end = page.indexOf(QStringLiteral("<a name="), start + opening.size());
    QTextDocument section;
    section.setHtml(page.mid(start, end < 0 ? -1 : end - start));
    return section.toPlainText().simplified();
}

// What a message says before it sends the reader on.
QString ownWords(QString message)
{
    static const QRegularExpression pointer(QStringLiteral("[.,]?\\s*(please see|see the help file).*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return message.remove(pointer).simplified();
}

void expectAnswered(const QString& page, const QString& section, const QString& message)
{
    const std::optional<QString> text = sectionText(page, section);
    ASSERT_TRUE(text) << "no section " << section.toStdString();
    const QString quoted = ownWords(message);
    EXPECT_TRUE(text->contains(quoted)) << "the section does not quote: " << quoted.toStdString();
    EXPECT_TRUE(text->contains(QStringLiteral("What it means.")));
    EXPECT_TRUE(text->contains(QStringLiteral("What to do.")));
}

TEST(HelpPageTest, EveryMessageThatNamesTheHelpFileIsAnsweredByASectionOfThePage)
{
    const QString page = readPage();
    ASSERT_FALSE(page.isEmpty());

    for (const HelpPointer& pointer : helpPointers) {
        SCOPED_TRACE(testing::Message() << pointer.deliverable << " text " << pointer.number);
        const StringTable table = stringTable(QLatin1String(pointer.deliverable));
        ASSERT_TRUE(table.text(pointer.number).value_or(QString()).contains(QStringLiteral("help file")));
        expectAnswered(page, QLatin1String(pointer.section), table.text(pointer.quoted).value_or(QString()));
    }
    SCOPED_TRACE("the share message");
    expectAnswered(page, QLatin1String(shareSection), rostavia::SubscriberActions::shareMessage);
}

TEST(HelpPageTest, NoMessageNamesTheHelpFileWithoutASectionForIt)
{
    for (const char* deliverable : {"Rostavia", "TalvoObjectControl", "TalvoDirImport"}) {
        const StringTable table = stringTable(QLatin1String(deliverable));
        ASSERT_FALSE(table.isEmpty()) << deliverable;
        for (int number : table.numbers()) {
            if (!table.text(number)->contains(QStringLiteral("help file"), Qt::CaseInsensitive))
                continue;
            const bool listed =
                std::any_of(std::begin(helpPointers), std::end(helpPointers), [&](const HelpPointer& pointer) {
                    return qstrcmp(pointer.deliverable, deliverable) == 0 && pointer.number == number;
                });
            EXPECT_TRUE(listed) << deliverable << " text " << number << " names the help file";
        }
    }
}

TEST(HelpPageTest, EveryLinkOfThePageLeadsToASectionOfIt)
{
    const QString page = readPage();
    static const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    for (const QRegularExpressionMatch& match : link.globalMatch(page))
        EXPECT_TRUE(page.contains(QStringLiteral("<a name=\"%1\">").arg(match.captured(1))))
            << match.captured(1).toStdString();
}

} // namespace
} // namespace talvo
