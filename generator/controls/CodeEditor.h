#pragma once

#include "generation/DocumentLines.h"

#include <QPlainTextEdit>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kelvora {

// The plain-text editor of one generated document: its lines in a monospace font, no
// wrapping, numbered in a margin that also shows ten bookmarks, the current line highlighted.
class CodeEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr int BookmarkCount = 10;

    explicit CodeEditor(QWidget* parent = nullptr);

    // The document as UTF-8 lines without line breaks; an empty editor holds no lines.
    DocumentLines Lines() const;
    // Replaces the whole text; no lines empty the editor.
    void SetLines(const DocumentLines& lines);

    // The line (block number) a bookmark is on, or nothing when it is not set.
    std::optional<int> BookmarkLine(int bookmark) const;
    // Sets bookmark on the current line, or clears it when it already is on this line.
    void ToggleBookmark(int bookmark);
    // Moves the cursor to the start of the bookmark's line; nothing when it is not set.
    void GoToBookmark(int bookmark);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class BookmarkMargin;

    void ApplyEditorFont();
    int MarginWidth() const;
    int BookmarkColumnWidth() const;
    void FitMargin();
    void HighlightCurrentLine();
    void UpdateMargin(const QRect& rect, int dy);
    void PaintMargin(QPaintEvent* event);
    // The bookmark digit a Ctrl+digit or Ctrl+Shift+digit key stands for, or -1.
    static int BookmarkDigit(const QKeyEvent* event);

    QWidget* margin_ = nullptr;
};

}  // namespace kelvora
