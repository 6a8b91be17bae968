// Previews made in the background by real PHP processes: a newer request ends the one
// still running, a run that never ends is killed, and the window is never made to wait.
#include "generator/preview/PreviewRunner.h"
#include "generation/GenerationRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <vector>

using namespace kelvora;

namespace {

// Runs the real generation with default settings, so each test starts from a full set of documents
// and changes only the ones it cares about. The log is dropped on return.
SkinDocumentSet Documents()
{
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(SkinSettings(), documents, log);
    return documents;
}

// The documents with index.php replaced by a page of PHP.
SkinDocumentSet WithIndex(const std::string& php)
{
    SkinDocumentSet documents = Documents();
    // The whole list of lines is replaced by this one element; the other documents stay as
    // generated.
    documents[DocumentId::Index].lines = {php};
    return documents;
}

// How many processes work in folder or below it, as the system tells.
int ProcessesIn(const QString& folder)
{
    int count = 0;
    // The folder must exist, as canonicalFilePath gives an empty string otherwise. The path is
    // resolved because the cwd links of the system are resolved too. The slash added on both sides
    // lets the folder itself match but not a neighbour: /tmp/ab/ does not start with /tmp/a/.
    const QString prefix = QFileInfo(folder).canonicalFilePath() + u'/';
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        // Entries of /proc that are no process have no cwd link, and those of other users may be
        // unreadable; both give an empty target and are skipped.
        const QString cwd = QFileInfo(QStringLiteral("/proc/") + pid + QStringLiteral("/cwd")).symLinkTarget();
        if (!cwd.isEmpty() && (cwd + u'/').startsWith(prefix))
            ++count;
    }
    return count;
}

// Keeps the outcomes in the order they arrive. The connection captures this, so a recorder has to
// stay where it was made; a copy would receive nothing.
struct Recorder {
    explicit Recorder(PreviewRunner& runner)
    {
        QObject::connect(&runner, &PreviewRunner::rendered,
                         [this](const PreviewOutcome& outcome) { outcomes.push_back(outcome); });
    }
    std::vector<PreviewOutcome> outcomes;
};

}  // namespace

class PreviewRunnerTest : public QObject {
    Q_OBJECT

private slots:
    void aNewerRequestEndsTheOneStillRunning()
    {
        PreviewRunner runner;
        Recorder recorder(runner);
        runner.Render(WithIndex("<?php sleep(30);"), PreviewLayout::Index);
        // The request only starts PHP; the window goes on at once.
        QVERIFY(runner.Busy());
        QVERIFY(recorder.outcomes.empty());
        // Waits until PHP really works in the folder, so that the second request meets a running
        // process and not one still being started.
        QTRY_COMPARE_WITH_TIMEOUT(ProcessesIn(runner.Folder()), 1, 10000);
        runner.Render(WithIndex("<?php echo 'the second';"), PreviewLayout::Index);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.outcomes.size(), std::size_t(1), 20000);
        QVERIFY2(recorder.outcomes[0].html.contains(QStringLiteral("the second")),
                 qPrintable(recorder.outcomes[0].html + recorder.outcomes[0].notice));
        QVERIFY(!runner.Busy());
        // Zero means that both are gone, the killed process as well as the one that ended by
        // itself.
        QTRY_COMPARE_WITH_TIMEOUT(ProcessesIn(runner.Folder()), 0, 10000);
        // The first one, killed, reports nothing, even once its time would be up.
        QTest::qWait(5500);
        QCOMPARE(recorder.outcomes.size(), std::size_t(1));
    }

    void phpStillRunningAfterFiveSecondsIsKilled()
    {
        PreviewRunner runner;
        Recorder recorder(runner);
        runner.Render(WithIndex("<?php sleep(30);"), PreviewLayout::Index);
        // The wait of 15 seconds lies between the limit of five and the sleep of thirty, so an
        // outcome in time can only come from the kill.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.outcomes.size(), std::size_t(1), 15000);
        QVERIFY2(recorder.outcomes[0].notice.contains(QStringLiteral("zatrzymany")),
                 qPrintable(recorder.outcomes[0].notice));
        QVERIFY(recorder.outcomes[0].html.isEmpty());
        QVERIFY(!runner.Busy());
    }

    // Neither output alone goes past the limit, both together do; PHP would end by itself
    // soon after.
    void outputAndErrorsAreLimitedTogether()
    {
        PreviewRunner runner;
        Recorder recorder(runner);
        // The page echoes 12 << 20 = 12,582,912 bytes and then raises 12,000 errors of 1,000
        // characters, at least 12,000,000 bytes more. Only a count over both reaches the limit.
        runner.Render(WithIndex("<?php echo str_repeat('x', 12 << 20);"
                                " for ($i = 0; $i < 12000; ++$i) trigger_error(str_repeat('y', 1000));"
                                " echo 'the end';"),
                      PreviewLayout::Index);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.outcomes.size(), std::size_t(1), 20000);
        const PreviewOutcome& outcome = recorder.outcomes[0];
        QVERIFY2(outcome.notice.contains(QStringLiteral("za dużo")), qPrintable(outcome.notice));
        // A run that is cut gives its notice alone, without the part of the page or the messages
        // read until then.
        QVERIFY(outcome.html.isEmpty());
        QVERIFY(outcome.messages.empty());
        QVERIFY(!runner.Busy());
    }

    void errorsWithoutEndAreCut()
    {
        PreviewRunner runner;
        Recorder recorder(runner);
        runner.Render(WithIndex("<?php for (;;) trigger_error(str_repeat('y', 1000));"), PreviewLayout::Index);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.outcomes.size(), std::size_t(1), 20000);
        QVERIFY2(recorder.outcomes[0].notice.contains(QStringLiteral("za dużo")),
                 qPrintable(recorder.outcomes[0].notice));
        // The loop has no end of its own, so an empty folder shows that the process was ended and
        // not just left unread.
        QTRY_COMPARE_WITH_TIMEOUT(ProcessesIn(runner.Folder()), 0, 10000);
    }

    void aCrashIsToldByItsSignal()
    {
        PreviewRunner runner;
        Recorder recorder(runner);
        // The function calls itself without end through array_map. That is a built-in function, so
        // each level takes native stack until it overflows and the system sends signal 11.
        runner.Render(WithIndex("<?php echo 'begun'; function f() { array_map('f', [1]); } f();"),
                      PreviewLayout::Index);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.outcomes.size(), std::size_t(1), 20000);
        QCOMPARE(recorder.outcomes[0].notice, QStringLiteral("PHP zakończył się sygnałem 11 (Segmentation fault)."));
        // The page printed a word before it crashed, yet no html is expected: half a page is not
        // passed on as a preview.
        QVERIFY(recorder.outcomes[0].html.isEmpty());
    }

    void eachLayoutIsRenderedFromItsOwnDocument()
    {
        SkinDocumentSet documents = Documents();
        documents[DocumentId::Index].lines = {"<?php echo 'index';"};
        documents[DocumentId::Normal].lines = {"<?php echo 'normal';"};
        documents[DocumentId::NoMenu].lines = {"<?php echo 'no_menu';"};
        PreviewRunner runner;
        Recorder recorder(runner);
        for (const auto& [layout, word] :
             {std::pair {PreviewLayout::Index, "index"}, std::pair {PreviewLayout::Normal, "normal"},
              std::pair {PreviewLayout::NoMenu, "no_menu"}}) {
            const std::size_t before = recorder.outcomes.size();
            runner.Render(documents, layout);
            // Each layout is waited for before the next is asked for, because a newer request
            // would end the running one and its outcome would never come.
            QTRY_COMPARE_WITH_TIMEOUT(recorder.outcomes.size(), before + 1, 20000);
            QVERIFY2(recorder.outcomes.back().html.contains(QString::fromLatin1(word)), word);
        }
    }
};

// The runner needs an event loop for its processes but no widgets, so an application without a GUI
// is enough.
QTEST_GUILESS_MAIN(PreviewRunnerTest)
#include "PreviewRunnerTest.moc"
