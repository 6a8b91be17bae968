// Every kind of error and warning the core reports has the window's Polish words, never the
// tool's English: a kind added to an enumeration without Polish words fails here.
#include "generator/words/SessionMessages.h"
#include "generator/words/WindowMessages.h"

#include <QTest>

#include <cerrno>

namespace kelvora {
namespace {

// Words of the tool's English messages that no Polish one holds.
const QStringList kEnglishWords {
    QStringLiteral(" is "),      QStringLiteral(" not "),    QStringLiteral("missing"),  QStringLiteral("annot "),
    QStringLiteral(" must "),    QStringLiteral("unknown"),  QStringLiteral("larger"),   QStringLiteral("fixed"),
    QStringLiteral(" holds "),   QStringLiteral("expected"), QStringLiteral("rror"),     QStringLiteral("Stream"),
    QStringLiteral("setting"),   QStringLiteral(" file"),    QStringLiteral(" save"),
    QStringLiteral("byte order"), QStringLiteral("link"),    QStringLiteral("Warning"),  QStringLiteral("unsafe"),
};

// The text is Polish: not empty, no word of the tool's English, and different from it.
void VerifyPolish(const QString& text, const std::string& english = {})
{
    // By default a failed check returns from this helper only, not from the test that called it.
    // The test is marked failed, yet its loop goes on to the next kind.
    QVERIFY2(!text.trimmed().isEmpty(), qPrintable(QString::fromStdString(english)));
    // With english left out this repeats the check for emptiness, so such callers rely on the word
    // list alone.
    QVERIFY2(text != QString::fromStdString(english), qPrintable(text));
    // The match is case-sensitive and finds parts of words: "rror" catches both "Error" and
    // "error". Paths and values quoted in a message are searched too, so test data must hold none
    // of these words.
    for (const QString& word : kEnglishWords)
        QVERIFY2(!text.contains(word), qPrintable(word + QStringLiteral(" in: ") + text));
}

// Counts from 0 to last inclusive, so a last of value 2 gives kinds 0, 1 and 2. The enumeration
// must start at 0 and have no gaps, and the constant passed as last must move when a kind is added
// at the end, or the new kind isn't tried.
template <typename Kind> std::vector<Kind> AllUpTo(Kind last)
{
    std::vector<Kind> kinds;
    for (int i = 0; i <= static_cast<int>(last); ++i)
        kinds.push_back(static_cast<Kind>(i));
    return kinds;
}

}  // namespace

// QTest finds the tests through the meta-object and runs each private slot as one test. Q_OBJECT
// in a .cpp needs the .moc included at the end.
class WindowMessagesTest : public QObject {
    Q_OBJECT

private slots:
    void everyReadingErrorIsPolish()
    {
        for (const ReadProblemKind kind : AllUpTo(kLastReadProblem)) {
            // One problem carries a path, an error number, a byte and a line, so whichever of them
            // a kind puts into words is there.
            const ReadProblem problem {kind, "/tmp/x/index.php", EACCES, 0x81, 3};
            const SkinReadError error("/tmp/x", {problem});
            const QString text = ErrorText(error);
            VerifyPolish(text, error.what());
            // TooLarge has an opening of its own, compared in full below.
            if (kind != ReadProblemKind::TooLarge)
                QVERIFY2(text.startsWith(QStringLiteral("Folder /tmp/x nie jest skórką: ")), qPrintable(text));
        }
        // A skin whose document is over the limit is a skin all the same, only too large.
        const SkinReadError large("/tmp/x", {{ReadProblemKind::TooLarge, "/tmp/x/style.css"}});
        QCOMPARE(ErrorText(large), QStringLiteral("Skórka w folderze /tmp/x jest za duża, by ją otworzyć: dokument "
                                                  "style.css ma ponad 1 MiB, a więcej dokument mieć nie może"));
        // Two problems check the joining: they keep their order, with "; " between them, under a
        // single opening.
        const SkinReadError both("/tmp/x", {{ReadProblemKind::Missing, "/tmp/x/normal.php"},
                                            {ReadProblemKind::ForeignByte, "/tmp/x/style.css", 0, 0x9F, 12}});
        QCOMPARE(ErrorText(both), QStringLiteral("Folder /tmp/x nie jest skórką: brak pliku /tmp/x/normal.php; plik "
                                                 "/tmp/x/style.css nie jest tekstem ISO-8859-2: bajt 0x9F w wierszu 12"));
    }

    void everySettingsFileErrorIsPolishAndNamesTheSettingAsTheWindowShowsIt()
    {
        for (const InputFault fault : AllUpTo(kLastInputFault)) {
            // Every fact is filled in whatever the fault, so the loop needs no case for each one.
            InputProblem problem = InputProblem::Of(fault, "PageBgg");
            problem.file = "/tmp/a.json";
            problem.setting = SettingId::LeftBlockTitleBg;
            problem.suggestion = "PageBg";
            problem.value = "string";
            problem.length = 300;
            problem.limit = 64;
            problem.character = 0x1B;
            problem.line = 1;
            problem.column = 5;
            problem.error = EACCES;
            const InputError error(problem, "english");
            const QString text = ErrorText(error);
            VerifyPolish(text);
            // The enumerator's name mustn't reach the user; the exact text below shows the labels
            // that replace it.
            QVERIFY2(!text.contains(QStringLiteral("LeftBlockTitleBg")), qPrintable(text));
        }
        InputProblem tooLong = InputProblem::Of(InputFault::TooLong);
        tooLong.file = "/tmp/a.json";
        tooLong.setting = SettingId::LeftBlockTitleBg;
        tooLong.length = 300;
        tooLong.limit = 64;
        QCOMPARE(InputProblemText(tooLong),
                 QStringLiteral("Plik ustawień „/tmp/a.json”: Kolory › Wygląd bloków - lewe › Tło nagłówka ma 300 "
                                "znaków, a przyjmuje najwyżej 64"));
    }

    void everySaveErrorIsPolishWithTheSameFacts()
    {
        for (const SaveFailure failure : AllUpTo(kLastSaveFailure)) {
            const SaveError error(failure, "/tmp/skin/index.php", "english");
            VerifyPolish(ErrorText(error));
        }
        // The English text given to the error must leave no trace in the Polish one, which is
        // built from the failure and the path.
        QCOMPARE(ErrorText(SaveError(SaveFailure::CannotCreate, "/tmp/skin/index.php", "Cannot create file x")),
                 QStringLiteral("Nie można utworzyć pliku /tmp/skin/index.php"));
        // The wait is given in milliseconds and worded in seconds: 10'000 ms becomes "10 s".
        const FolderBusyError busy("/tmp/skin", std::chrono::milliseconds(10'000));
        QCOMPARE(ErrorText(busy), QStringLiteral("Nie zapisano skórki w folderze /tmp/skin: inny zapis do tego folderu "
                                                 "nie skończył się w ciągu 10 s"));
        VerifyPolish(ErrorText(DocumentTooLargeError("style.css", 2'000'000)));
        VerifyPolish(ErrorText(SettingsWriteError(ENOSPC, "/tmp/a.json")));
        // The what() of a std::system_error includes the text given here, so passing it through
        // would be caught by "annot ".
        VerifyPolish(ErrorText(std::system_error(EROFS, std::generic_category(), "Cannot create")));
    }

    void checkWarningsAndPhpsWordsArePolish()
    {
        // These kinds are listed by hand, so a new one is tried only once it is added here.
        for (const WarningKind kind : {WarningKind::NotAColour, WarningKind::Unsafe})
            VerifyPolish(WarningKindName(kind), std::string(WarningKindText(kind)));
        // PHP's kinds are plain strings, so "Something new" checks that an unfamiliar one gets
        // Polish words too. "Notice" matches nothing in the word list; only the comparison with
        // kind would catch it unchanged.
        for (const char* kind : {"Fatal error", "Recoverable fatal error", "Parse error", "Warning", "Notice",
                                 "Strict Standards", "Deprecated", "Unknown error", "Something new"}) {
            PhpMessage message;
            message.kind = kind;
            VerifyPolish(PhpKindName(message), kind);
        }
    }

    // A conflict stands out in the progress list; the run's other rows do not.
    void conflictsStandOutInTheProgressList()
    {
        RunResult run;
        run.merged = true;
        run.keptEdits = 2;
        run.conflicts = {{DocumentId::Style, 12, {}, {}}};
        run.log = {"Rozpoczynam generowanie skina x", ""};
        const ProgressRows rows = RunRows(run);
        int outstanding = 0;
        for (const ProgressRow& row : rows) {
            // An empty row is allowed, as the log above has an empty line; "-" takes its place
            // because VerifyPolish rejects empty text.
            VerifyPolish(row.text.isEmpty() ? QStringLiteral("-") : row.text);
            if (row.standsOut) {
                ++outstanding;
                QCOMPARE(row.text, QStringLiteral("Konflikt: style.css, linia 12 zostaje zmieniona ręcznie"));
            }
        }
        // Without this count the test would pass if no row stood out, since the comparison in the
        // loop would never run.
        QCOMPARE(outstanding, 1);
    }

    void numbersHaveTheDecimalComma()
    {
        // Ratios keep two decimals even when these are zeros, as 21.0 shows below.
        QCOMPARE(RatioText(4.5), QStringLiteral("4,50:1"));
        QCOMPARE(DecimalText(0.02, 2), QStringLiteral("0,02"));
        QCOMPARE(RatioText(21.0), QStringLiteral("21,00:1"));
    }
};

}  // namespace kelvora

// Starts a QCoreApplication without a GUI, so the tests need no display and can't create widgets.
QTEST_GUILESS_MAIN(kelvora::WindowMessagesTest)
#include "WindowMessagesTest.moc"
