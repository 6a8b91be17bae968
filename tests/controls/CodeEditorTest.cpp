/*
 * Drives a real, shown CodeEditor with simulated keys and compares what its accessors then report.
 * Qt Test calls init and cleanup around each test function and each data row, so each one starts
 * with a new, focused and empty editor. Most tests load text with SetLines, place the cursor with
 * PutCursorOnLine, send keys, and read back Lines, BookmarkLine or the cursor. Line numbers are
 * zero-based throughout, as in Qt's text blocks. Control+Shift with a digit sets or clears that
 * digit's bookmark, and Control with the digit jumps to it.
 */
#include "generator/controls/CodeEditor.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <QTest>
#include <QTextBlock>

#include <memory>
#include <string>
#include <vector>

using kelvora::CodeEditor;
using Lines = std::vector<std::string>;

// Lets QTest::addColumn and QFETCH carry a Lines value, which they store through Qt's meta type
// system.
Q_DECLARE_METATYPE(Lines)

// Checks the document editor: its lines in and out, the editing keys with undo, and the
// ten bookmarks.
class CodeEditorTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linesRoundTrip_data();
    void linesRoundTrip();
    void emptyEditorHoldsNoLines();
    void typedTextIsRead_data();
    void typedTextIsRead();
    void undoAndRedo();
    void looksLikeACodeEditor();

    void bookmarkSetAndCleared();
    void bookmarkMovesToAnotherLine();
    void jumpGoesToTheBookmarkedLine();
    void jumpToAnUnsetBookmarkDoesNothing();
    void bookmarkFollowsInsertedLines();
    void bookmarksAreTenAndIndependent();
    void bookmarkKeysTypeNothing();

    void marginHasRoomForEveryLineNumber();
    void currentLineIsHighlightedAcrossTheEditor();

private:
    void PutCursorOnLine(int line);
    // Types text as the user would, "\n" being the Return key.
    void Type(const QString& text);

    std::unique_ptr<CodeEditor> editor_;
};

// The window must be exposed before it gets the focus and the keys, or the simulated typing could
// arrive before the editor is ready for it.
void CodeEditorTest::init()
{
    editor_ = std::make_unique<CodeEditor>();
    editor_->resize(400, 300);
    editor_->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor_.get()));
    editor_->setFocus();
}

void CodeEditorTest::cleanup()
{
    editor_.reset();
}

// The new cursor stands at the start of the block, so text typed after this call goes in front of
// the line's own text. The line must exist, since findBlockByNumber gives an invalid block for a
// number out of range.
void CodeEditorTest::PutCursorOnLine(int line)
{
    editor_->setTextCursor(QTextCursor(editor_->document()->findBlockByNumber(line)));
}

void CodeEditorTest::Type(const QString& text)
{
    // A Return is pressed between parts, not after each one. "new\nnew\n" splits into "new", "new"
    // and an empty part, so Return is pressed twice and the last part types nothing.
    const QStringList parts = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            QTest::keyClick(editor_.get(), Qt::Key_Return);
        QTest::keyClicks(editor_.get(), parts[i]);
    }
}

void CodeEditorTest::linesRoundTrip_data()
{
    QTest::addColumn<Lines>("lines");

    QTest::newRow("one line") << Lines {"<?php"};
    QTest::newRow("trailing blanks stay") << Lines {"a  ", "  b\t", " "};
    // The empty lines at the end are where a join and split by line breaks can easily lose or add
    // one, so the row ends in two of them.
    QTest::newRow("empty lines inside and at the end") << Lines {"x", "", "y", "", ""};
    QTest::newRow("one empty line after text") << Lines {"a", ""};
    QTest::newRow("Polish letters") << Lines {"Generuję", "zażółć gęślą jaźń", "ŁÓDŹ"};
    QTest::newRow("bars and quotes") << Lines {"<td class=\"x\">|</td>", "'$a' . \"$b\""};
}

void CodeEditorTest::linesRoundTrip()
{
    QFETCH(Lines, lines);
    editor_->SetLines(lines);
    QCOMPARE(editor_->Lines(), lines);
}

// A Qt text document holds at least one block even when empty, so the block count alone would give
// one empty line. Lines() has to report none, both for a new editor and after SetLines({}) has
// removed earlier text.
void CodeEditorTest::emptyEditorHoldsNoLines()
{
    QCOMPARE(editor_->Lines(), Lines {});

    editor_->SetLines({"a", "b"});
    editor_->SetLines({});
    QCOMPARE(editor_->Lines(), Lines {});
    QVERIFY(editor_->toPlainText().isEmpty());
}

void CodeEditorTest::typedTextIsRead_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Lines>("lines");

    // The Return leaves the cursor on a new, empty line, and that line counts: the result is two
    // entries, not one.
    QTest::newRow("text and a line break") << QStringLiteral("a\n") << Lines {"a", ""};
    QTest::newRow("two lines") << QStringLiteral("ab\ncd") << Lines {"ab", "cd"};
    QTest::newRow("blank at the end") << QStringLiteral("x ") << Lines {"x "};
}

void CodeEditorTest::typedTextIsRead()
{
    QFETCH(QString, typed);
    QFETCH(Lines, lines);
    Type(typed);
    QCOMPARE(editor_->Lines(), lines);
}

void CodeEditorTest::undoAndRedo()
{
    editor_->SetLines({"first"});
    // textCursor() returns a copy, so the move takes effect in the editor only once the copy is
    // handed back with setTextCursor.
    QTextCursor cursor = editor_->textCursor();
    cursor.movePosition(QTextCursor::End);
    editor_->setTextCursor(cursor);

    QTest::keyClicks(editor_.get(), QStringLiteral(" edited"));
    QCOMPARE(editor_->Lines(), Lines {"first edited"});

    // Characters typed in a row merge into one undo step, so a single Control+Z takes back all of
    // " edited". The text loaded by SetLines stays.
    QTest::keyClick(editor_.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor_->Lines(), Lines {"first"});

    QTest::keyClick(editor_.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor_->Lines(), Lines {"first edited"});
}

void CodeEditorTest::looksLikeACodeEditor()
{
    QCOMPARE(editor_->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(editor_->font().pointSize(), 10);
    // The family the editor really draws with, after the machine's font substitution.
    const QFontInfo drawn(editor_->font());
    // QFontInfo describes the font that was matched, while font() repeats what was asked for. The
    // family name is passed along so that a failure shows which font the machine chose.
    QVERIFY2(drawn.fixedPitch(), qPrintable(drawn.family()));
    QVERIFY2(QStringList({QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono")}).contains(drawn.family()),
             qPrintable(drawn.family()));
    // Fixed pitch in fact, not only by the font's word: a narrow and a wide letter take the same width.
    const QFontMetrics metrics(editor_->font());
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("MMMM")));
    QCOMPARE(editor_->viewport()->cursor().shape(), Qt::IBeamCursor);
    QVERIFY(!editor_->isReadOnly());
}

void CodeEditorTest::bookmarkSetAndCleared()
{
    editor_->SetLines({"a", "b", "c"});
    PutCursorOnLine(1);

    QTest::keyClick(editor_.get(), Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor_->BookmarkLine(1), std::optional<int>(1));

    QTest::keyClick(editor_.get(), Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor_->BookmarkLine(1), std::nullopt);
}

void CodeEditorTest::bookmarkMovesToAnotherLine()
{
    editor_->SetLines({"a", "b", "c"});
    PutCursorOnLine(0);
    QTest::keyClick(editor_.get(), Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    PutCursorOnLine(2);
    // The US layout reports Shift+3 as "#".
    QTest::keyClick(editor_.get(), Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor_->BookmarkLine(3), std::optional<int>(2));
}

void CodeEditorTest::jumpGoesToTheBookmarkedLine()
{
    editor_->SetLines({"a", "bbb", "c", "d"});
    PutCursorOnLine(1);
    // The digit 0 is a bookmark of its own, numbered 0, not a tenth one numbered 10.
    QTest::keyClick(editor_.get(), Qt::Key_0, Qt::ControlModifier | Qt::ShiftModifier);
    PutCursorOnLine(3);

    QTest::keyClick(editor_.get(), Qt::Key_0, Qt::ControlModifier);

    QCOMPARE(editor_->textCursor().blockNumber(), 1);
}

void CodeEditorTest::jumpToAnUnsetBookmarkDoesNothing()
{
    editor_->SetLines({"a", "b"});
    PutCursorOnLine(1);
    QTest::keyClick(editor_.get(), Qt::Key_5, Qt::ControlModifier);
    QCOMPARE(editor_->textCursor().blockNumber(), 1);
}

void CodeEditorTest::bookmarkFollowsInsertedLines()
{
    editor_->SetLines({"a", "b", "c"});
    PutCursorOnLine(2);
    QTest::keyClick(editor_.get(), Qt::Key_7, Qt::ControlModifier | Qt::ShiftModifier);

    PutCursorOnLine(0);
    Type(QStringLiteral("new\nnew\n"));
    QCOMPARE(editor_->BookmarkLine(7), std::optional<int>(4));

    QTest::keyClick(editor_.get(), Qt::Key_7, Qt::ControlModifier);
    QCOMPARE(editor_->textCursor().block().text(), QStringLiteral("c"));
}

void CodeEditorTest::bookmarksAreTenAndIndependent()
{
    Lines lines;
    for (int i = 0; i < CodeEditor::BookmarkCount; ++i)
        lines.push_back("line " + std::to_string(i));
    editor_->SetLines(lines);
    for (int digit = 0; digit < CodeEditor::BookmarkCount; ++digit) {
        PutCursorOnLine(9 - digit);
        // Qt numbers Key_0 to Key_9 consecutively, so adding the digit gives its key.
        QTest::keyClick(editor_.get(), Qt::Key(Qt::Key_0 + digit), Qt::ControlModifier | Qt::ShiftModifier);
    }
    // Reading starts only after all the bookmarks are set, so a later one that overwrote an
    // earlier one shows up here.
    for (int digit = 0; digit < CodeEditor::BookmarkCount; ++digit)
        QCOMPARE(editor_->BookmarkLine(digit), std::optional<int>(9 - digit));
}

void CodeEditorTest::bookmarkKeysTypeNothing()
{
    editor_->SetLines({"a"});
    QTest::keyClick(editor_.get(), Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(editor_.get(), Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(editor_->Lines(), Lines {"a"});
}


void CodeEditorTest::marginHasRoomForEveryLineNumber()
{
    const int digit = editor_->fontMetrics().horizontalAdvance(QLatin1Char('9'));
    // The line number margin lies to the left of the viewport, so the viewport's left edge gives
    // the margin's width. The editor is empty here, yet room for three digits is already kept.
    const int threeDigits = editor_->viewport()->geometry().left();
    QVERIFY(threeDigits >= 4 * digit);  // the bookmark's column and three digits
    // The parentheses matter: they make 1000 copies of "x". The number 1000 needs a fourth digit,
    // so the margin grows by exactly one digit's width, and it shrinks back to the three-digit
    // minimum for five lines.
    editor_->SetLines(Lines(1000, "x"));
    QCOMPARE(editor_->viewport()->geometry().left(), threeDigits + digit);
    editor_->SetLines(Lines(5, "x"));
    QCOMPARE(editor_->viewport()->geometry().left(), threeDigits);
}

void CodeEditorTest::currentLineIsHighlightedAcrossTheEditor()
{
    editor_->SetLines({"a", "b", "c"});
    PutCursorOnLine(2);
    const QList<QTextEdit::ExtraSelection> selections = editor_->extraSelections();
    QCOMPARE(selections.size(), 1);
    QCOMPARE(selections.front().cursor.blockNumber(), 2);
    // Without this property the highlight would cover only selected text, not the whole width of
    // the line.
    QVERIFY(selections.front().format.property(QTextFormat::FullWidthSelection).toBool());
    Type(QStringLiteral("\n"));
    QCOMPARE(editor_->extraSelections().front().cursor.blockNumber(), 3);
}

// QTEST_MAIN supplies main with a QApplication. The .moc file has to be included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CodeEditorTest)
#include "CodeEditorTest.moc"
