#include "generator/controls/CodeEditor.h"

#include "generator/controls/Fonts.h"

#include <QKeyEvent>

#include <algorithm>
#include <QPainter>
#include <QTextBlock>
#include <QTextBlockUserData>

namespace kelvora {

namespace {

constexpr int MarginPadding = 3;

// The bookmarks that sit on one line. Kept in the line's block, so they move with the line
// when text is inserted or removed above it.
class BookmarkData : public QTextBlockUserData {
public:
    // Bit n stands for bookmark n, so bookmarks 1 and 3 on one line give 2 + 8 = 10.
    unsigned mask = 0;
};

unsigned BookmarksOf(const QTextBlock& block)
{
    // The cast is unchecked: blocks of this document must carry no other kind of user data.
    const auto* data = static_cast<const BookmarkData*>(block.userData());
    return data ? data->mask : 0u;
}

// The block comes by value because setUserData is not const; the copy is a handle to the same line
// of the document.
void SetBookmarksOf(QTextBlock block, unsigned mask)
{
    auto* data = static_cast<BookmarkData*>(block.userData());
    if (!data) {
        if (mask == 0)
            return;
        data = new BookmarkData;
        block.setUserData(data);  // the document owns it from now on
    }
    data->mask = mask;
}

QTextBlock FindBookmark(const QTextDocument* document, int bookmark)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (BookmarksOf(block) & (1u << bookmark))
            return block;
    }
    return {};
}

// The digit of a bookmark key with Shift held: keyboards report the shifted symbol
// (US layout: "!" for 1 ... ")" for 0) rather than the digit.
int DigitOfShiftedSymbol(int key)
{
    // The index is the digit, so Key_NumberSign at index 3 gives 3. The table needs an entry for
    // each of the BookmarkCount digits the loop visits.
    static const int symbols[] = {Qt::Key_ParenRight, Qt::Key_Exclam,   Qt::Key_At,          Qt::Key_NumberSign,
                                  Qt::Key_Dollar,     Qt::Key_Percent,  Qt::Key_AsciiCircum, Qt::Key_Ampersand,
                                  Qt::Key_Asterisk,   Qt::Key_ParenLeft};
    for (int digit = 0; digit < CodeEditor::BookmarkCount; ++digit) {
        if (symbols[digit] == key)
            return digit;
    }
    return -1;
}

}  // namespace

// The narrow strip left of the text that shows which lines carry a bookmark.
class BookmarkMargin : public QWidget {
public:
    explicit BookmarkMargin(CodeEditor* editor) : QWidget(editor), editor_(editor) {}

    QSize sizeHint() const override { return {editor_->MarginWidth(), 0}; }

protected:
    // The editor does the painting because the block geometry it needs is protected in
    // QPlainTextEdit.
    void paintEvent(QPaintEvent* event) override { editor_->PaintMargin(event); }

private:
    CodeEditor* editor_;
};

CodeEditor::CodeEditor(QWidget* parent) : QPlainTextEdit(parent), margin_(new BookmarkMargin(this))
{
    // The font comes before FitMargin, which measures the margin in this font's digits.
    ApplyEditorFont();
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(true);
    setWordWrapMode(QTextOption::NoWrap);
    viewport()->setCursor(Qt::IBeamCursor);
    FitMargin();
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::UpdateMargin);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEditor::FitMargin);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CodeEditor::HighlightCurrentLine);
    // No cursor signal has arrived yet, so the first line is highlighted by hand.
    HighlightCurrentLine();
}

void CodeEditor::FitMargin()
{
    // Moves the text's viewport right by the margin's width; the margin widget then fills the
    // strip this leaves free.
    setViewportMargins(MarginWidth(), 0, 0, 0);
    const QRect area = contentsRect();
    margin_->setGeometry(QRect(area.left(), area.top(), MarginWidth(), area.height()));
    margin_->update();
}

// PHP's messages cite lines: the line of the cursor stands out, across the editor's width.
void CodeEditor::HighlightCurrentLine()
{
    QTextEdit::ExtraSelection line;
    line.format.setBackground(QColor(0xFF, 0xF8, 0xD0));
    line.format.setProperty(QTextFormat::FullWidthSelection, true);
    line.cursor = textCursor();
    // textCursor() returns a copy, so the user's selection survives. Without a selection, the
    // full-width property colours just the cursor's line.
    line.cursor.clearSelection();
    // Replaces the whole list of extra selections, which also removes the highlight from the line
    // the cursor left.
    setExtraSelections({line});
    margin_->update();
}

void CodeEditor::ApplyEditorFont()
{
    setFont(EditorFont());
}

DocumentLines CodeEditor::Lines() const
{
    const QTextDocument* text = document();
    if (text->isEmpty())
        return {};
    DocumentLines lines;
    lines.reserve(static_cast<std::size_t>(text->blockCount()));
    lines.ReserveText(static_cast<std::size_t>(text->characterCount()));
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
        lines.push_back(block.text().toUtf8().toStdString());
    return lines;
}

void CodeEditor::SetLines(const DocumentLines& lines)
{
    QString all;
    all.reserve(static_cast<qsizetype>(lines.TextBytes() + lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            all += QLatin1Char('\n');
        const std::string_view line = lines[i];
        all += QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    }
    setPlainText(all);
}

std::optional<int> CodeEditor::BookmarkLine(int bookmark) const
{
    // The range check also keeps the shift by bookmark in FindBookmark valid.
    if (bookmark < 0 || bookmark >= BookmarkCount)
        return std::nullopt;
    const QTextBlock block = FindBookmark(document(), bookmark);
    if (!block.isValid())
        return std::nullopt;
    return block.blockNumber();
}

// Keeps a bookmark on one line at most. With bookmark 3 on block 5 and the cursor in block 9,
// block 5 loses the bit and block 9 gains it; a second call in block 9 only clears it. Other
// bookmarks on either line keep their bits.
void CodeEditor::ToggleBookmark(int bookmark)
{
    if (bookmark < 0 || bookmark >= BookmarkCount)
        return;
    const unsigned bit = 1u << bookmark;
    const QTextBlock current = textCursor().block();
    // Read before the old place is cleared: that may be this very line, and the bookmark would
    // then be set again at once.
    const bool onThisLine = (BookmarksOf(current) & bit) != 0;
    if (const QTextBlock old = FindBookmark(document(), bookmark); old.isValid())
        SetBookmarksOf(old, BookmarksOf(old) & ~bit);
    if (!onThisLine)
        SetBookmarksOf(current, BookmarksOf(current) | bit);
    // Changing a block's user data emits no signal that would repaint the margin.
    margin_->update();
}

void CodeEditor::GoToBookmark(int bookmark)
{
    const std::optional<int> line = BookmarkLine(bookmark);
    if (!line)
        return;
    QTextCursor cursor(document()->findBlockByNumber(*line));
    setTextCursor(cursor);
    centerCursor();
}

int CodeEditor::BookmarkDigit(const QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key - Qt::Key_0;
    return DigitOfShiftedSymbol(key);
}

void CodeEditor::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int digit = BookmarkDigit(event);
    // Alt is excluded because some platforms report AltGr as Ctrl+Alt, and characters typed that
    // way must still reach the text.
    if (digit >= 0 && (modifiers & Qt::ControlModifier) && !(modifiers & (Qt::AltModifier | Qt::MetaModifier))) {
        if (modifiers & Qt::ShiftModifier)
            ToggleBookmark(digit);
        else
            GoToBookmark(digit);
        // The key is used up even when the bookmark is not set and the cursor stays put.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

int CodeEditor::BookmarkColumnWidth() const
{
    return fontMetrics().horizontalAdvance(QLatin1Char('9')) + 2 * MarginPadding;
}

// The bookmark's column, then the line numbers, at least three digits wide.
int CodeEditor::MarginWidth() const
{
    // The width grows at 1000 lines, when a fourth digit is needed. With digits 8 pixels wide,
    // three of them give 14 + 24 + 3 = 41 pixels.
    const int digits = std::max(3, static_cast<int>(QString::number(std::max(1, blockCount())).size()));
    return BookmarkColumnWidth() + digits * fontMetrics().horizontalAdvance(QLatin1Char('9')) + MarginPadding;
}

void CodeEditor::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // Only the geometry needs to follow here: the margin's width depends on the font and the line
    // count, not on the editor's size.
    margin_->setGeometry(QRect(area.left(), area.top(), MarginWidth(), area.height()));
}

void CodeEditor::UpdateMargin(const QRect& rect, int dy)
{
    // On scrolling, dy shifts the pixels already painted, so just the uncovered strip is drawn
    // anew; otherwise the changed rows are repainted.
    if (dy != 0)
        margin_->scroll(0, dy);
    else
        margin_->update(0, rect.y(), margin_->width(), rect.height());
}

void CodeEditor::PaintMargin(QPaintEvent* event)
{
    QPainter painter(margin_);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setFont(font());
    const int lineHeight = fontMetrics().height();
    const int bookmarkWidth = BookmarkColumnWidth();
    const int currentLine = textCursor().blockNumber();
    QFont currentFont = font();
    currentFont.setBold(true);
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        // These are viewport coordinates. They serve in the margin unchanged, since both widgets
        // start at the same height.
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        // Blocks run downwards, so once one starts below the area to repaint, the rest do too.
        if (box.top() > event->rect().bottom())
            break;
        if (!block.isVisible())
            continue;
        const bool current = block.blockNumber() == currentLine;
        painter.setFont(current ? currentFont : font());
        painter.setPen(current ? palette().color(QPalette::WindowText) : QColor(0x80, 0x80, 0x80));
        painter.drawText(QRect(bookmarkWidth, static_cast<int>(box.top()), margin_->width() - bookmarkWidth - MarginPadding,
                               lineHeight),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(block.blockNumber() + 1));
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::Highlight));
        const unsigned mask = BookmarksOf(block);
        // Also guards the loop below, which ends only if some bit is set. A mask of 10 stops it at
        // digit 1.
        if (mask == 0)
            continue;
        // Several bookmarks on one line show the lowest digit.
        int digit = 0;
        while (!(mask & (1u << digit)))
            ++digit;
        painter.drawText(QRect(0, static_cast<int>(box.top()), bookmarkWidth, lineHeight), Qt::AlignCenter,
                         QString::number(digit));
    }
}

}  // namespace kelvora
