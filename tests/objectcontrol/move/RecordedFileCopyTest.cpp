#include "objectcontrol/interface/StreamFilePaths.h"
#include "objectcontrol/move/ShareFileWrites.h"
#include "tests/objectcontrol/move/MoveFixture.h"
#include "tests/support/TestFolder.h"

#include <functional>
#include <utility>

namespace talvo::objectcontrol::test {
namespace {

using talvo::test::contentOf;

// Another writer on the shares plants links while the move copies Alice's recordings,
// after the copy has checked the recording's paths: nothing is read or written through
// them, nor taken back through them.
class RecordedFileCopyTest : public MoveFixture {
protected:
    RecordedFileCopyTest()
    {
        EXPECT_FALSE(voiceName.isEmpty() || greeting.isEmpty());
        EXPECT_TRUE(QDir().mkpath(outside));
    }
    ~RecordedFileCopyTest() override { setShareFileCopyHook(std::nullopt); }

    // What lies outside the shares, where the links lead: each file with its content.
    QStringList outsideNow() const
    {
        QStringList now;
        for (const QString& name : QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            now.append(name + QLatin1Char(':') + QString::number(qHash(contentOf(outside + QLatin1Char('/') + name))));
        return now;
    }

    // Puts the folder aside and a link to the folder outside the shares in its place.
    void swapForLinkOutside(const QString& folderPath) const
    {
        ASSERT_TRUE(QDir().rename(folderPath, folderPath + QStringLiteral(".away")));
        ASSERT_TRUE(QFile::link(outside, folderPath));
    }
    static void undoSwap(const QString& folderPath)
    {
        EXPECT_TRUE(QFile::remove(folderPath));
        EXPECT_TRUE(QDir().rename(folderPath + QStringLiteral(".away"), folderPath));
    }

    // The file outside the shares, under the name.
    QString writeOutside(const QString& name, const QByteArray& content) const
    {
        return folder.write(QDir(folder.path()).relativeFilePath(outside + QLatin1Char('/') + name), content);
    }

    const QString voiceName =
        valueOf(source, QStringLiteral("SELECT StreamPath FROM Subscriber WHERE Alias = 'asmith'")).toString();
    const QString greeting =
        valueOf(source,
                QStringLiteral("SELECT StreamPath FROM MessagingRule WHERE ParentObjectId = ? AND Alias = 'Standard'"),
                {idOf(talvo1, ObjectKind::PrimaryCallHandler, QStringLiteral("asmith"))})
            .toString();
    const QString outside = folder.filePath(QStringLiteral("outside"));
};

// The progress page, which lets the test look at the shares as each group of recordings
// starts, while the move runs and before anything is taken back.
class WatchedProgress : public ProgressRecorder {
public:
    explicit WatchedProgress(std::function<void()> look) : m_look(std::move(look)) { }

    void updateStatus(const QString& strStatus, bool fIncrementProgress, std::optional<int> vMaxProgress) override
    {
        ProgressRecorder::updateStatus(strStatus, fIncrementProgress, vMaxProgress);
        m_look();
    }

private:
    std::function<void()> m_look;
};

TEST_F(RecordedFileCopyTest, ALinkPlantedAfterTheCheckIsNeitherWrittenNorReadThrough)
{
    const QString onDestination = *streamFileLocalPath(talvo2, voiceName);
    const QString onSource = *streamFileLocalPath(talvo1, voiceName);
    const QString destinationStreams = QFileInfo(onDestination).absolutePath();
    const QString sourceStreams = QFileInfo(onSource).absolutePath();
    const QString target = writeOutside(QStringLiteral("target"), "outside");
    const QString shownOnDestination = streamFilesSharePath(talvo2) + QLatin1Char('\\') + voiceName;
    const QString shownOnSource = streamFilesSharePath(talvo1) + QLatin1Char('\\') + voiceName;
    // Each case plants its link during the first copy, the voice name's, and takes it away
    // once the move is over.
    const struct {
        const char* name;
        std::function<void()> plant;
        std::function<void()> takeAway;
        QString reason;
    } cases[] = {
        {"a link at the recording's name on the destination",
         [&] { ASSERT_TRUE(QFile::link(target, onDestination)); }, [&] { EXPECT_TRUE(QFile::remove(onDestination)); },
         QStringLiteral("Copying voice name... (Not written through a link on the share: ") + shownOnDestination},
        {"the destination's folder on the way swapped for a link", [&] { swapForLinkOutside(destinationStreams); },
         [&] { undoSwap(destinationStreams); },
         QStringLiteral("Copying voice name... (Not written through a link on the share: ") + shownOnDestination},
        {"a link at the recording's name on the source",
         [&] {
             ASSERT_TRUE(QFile::rename(onSource, onSource + QStringLiteral(".away")));
             ASSERT_TRUE(QFile::link(target, onSource));
         },
         [&] {
             EXPECT_TRUE(QFile::remove(onSource));
             EXPECT_TRUE(QFile::rename(onSource + QStringLiteral(".away"), onSource));
         },
         QStringLiteral("Copying voice name... (Not read through a link on the share: ") + shownOnSource},
        {"the source's folder on the way swapped for a link", [&] { swapForLinkOutside(sourceStreams); },
         [&] { undoSwap(sourceStreams); },
         QStringLiteral("Copying voice name... (Not read through a link on the share: ") + shownOnSource},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run.failedObjects.clear();
        prepare(QStringLiteral("asmith"));
        const QStringList sourceBefore = digestOf(source, talvo1);
        const QStringList destinationBefore = digestOf(destination, talvo2);
        const QStringList outsideBefore = outsideNow();
        bool planted = false;
        setShareFileCopyHook([&] {
            if (!std::exchange(planted, true))
                c.plant();
        });
        bool outsideChanged = false;
        WatchedProgress watched([&] { outsideChanged = outsideChanged || outsideNow() != outsideBefore; });

        EXPECT_TRUE(MoveEngine(removal.function()).processObject(run, watched).reachedEnd);

        setShareFileCopyHook(std::nullopt);
        EXPECT_FALSE(outsideChanged);
        EXPECT_EQ(outsideNow(), outsideBefore);
        const QString failure = run.context.value(K::MoveFailure);
        EXPECT_TRUE(failure.contains(c.reason)) << failure.toStdString();
        c.takeAway();
        // Taken back whole: neither share holds anything of the move.
        EXPECT_EQ(digestOf(source, talvo1), sourceBefore);
        EXPECT_EQ(digestOf(destination, talvo2), destinationBefore);
    }
}

// The source keeps Alice, so the move is taken back after its folder of recordings on
// the destination was swapped for a link to a folder that holds files of the names the
// take-back uses: the earlier voice name returns, and the copied greeting goes, in the
// folder the move wrote to.
TEST_F(RecordedFileCopyTest, ATakeBackPutsBackAndRemovesInTheFolderItWroteNotThroughALinkPlantedSince)
{
    const QString voiceNameFile = *streamFileLocalPath(talvo2, voiceName);
    const QString destinationStreams = QFileInfo(voiceNameFile).absolutePath();
    const QString greetingName = QFileInfo(*streamFileLocalPath(talvo2, greeting)).fileName();
    folder.write(QDir(folder.path()).relativeFilePath(voiceNameFile), "earlier");
    prepare(QStringLiteral("asmith"));
    const QStringList destinationBefore = digestOf(destination, talvo2);
    QStringList outsideBefore;
    removal.behaviour = SourceRemovalDouble::Behaviour::Refuses;
    removal.beforeRemoval = [&](WizardRun&) {
        const QStringList kept = QDir(destinationStreams).entryList({QStringLiteral("*.kept-*")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        swapForLinkOutside(destinationStreams);
        for (const QString& name : {QFileInfo(voiceNameFile).fileName(), kept.first(), greetingName})
            writeOutside(name, name.toUtf8());
        outsideBefore = outsideNow();
    };

    moveOne();

    EXPECT_EQ(outsideBefore.size(), 3);
    EXPECT_EQ(outsideNow(), outsideBefore);
    undoSwap(destinationStreams);
    EXPECT_EQ(digestOf(destination, talvo2), destinationBefore);
    EXPECT_EQ(contentOf(voiceNameFile), QByteArray("earlier"));
    const QString failure = run.context.value(K::MoveFailure);
    EXPECT_TRUE(failure.endsWith(QLatin1String("the source refused."))) << failure.toStdString();
}

} // namespace
} // namespace talvo::objectcontrol::test
