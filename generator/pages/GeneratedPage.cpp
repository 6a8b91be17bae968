/*
 * Shows the session's documents in one editor tab each, and a last tab for saving, opening and
 * publishing the skin. Typing goes from an editor to the session; changes in the session come back
 * through SessionSignals and are written into the editor only where its text differs. A flag marks
 * those writes so that they are not sent back as typing. Requests to save or open leave as
 * signals, and publishing results are noted in the session before they are passed on.
 */
#include "generator/pages/GeneratedPage.h"

#include "generation/DocumentKind.h"
#include "generator/controls/CodeEditor.h"
#include "generator/controls/Utf8.h"
#include "generator/pages/ResultLabel.h"
#include "generator/pages/SessionSignals.h"
#include "generator/window/PublishPanel.h"
#include "session/SkinSession.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

namespace kelvora {
namespace {

// The inner page "Zapisywanie skórki": what stands right of the buttons and under them takes
// the page's whole width, the address field first.
class SavePage : public QWidget {
public:
    explicit SavePage(QWidget* parent) : QWidget(parent) {}

    // Only notes the widget; its width changes at the page's next resize. The pointer is not
    // owned, so the widget must live as long as the page gets resizes.
    void Stretch(QWidget* wide) { wide_.push_back(wide); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Each widget keeps its left edge and ends 8 pixels before the page's right one, but never
        // goes below its minimum width. On a page 900 wide, one at x 378 gets 900 - 378 - 8 = 514.
        for (QWidget* wide : wide_)
            wide->resize(std::max(wide->minimumWidth(), width() - wide->x() - 8), wide->height());
    }

private:
    std::vector<QWidget*> wide_;
};

}  // namespace

GeneratedPage::GeneratedPage(SkinSession& session, SessionSignals& sessionSignals, PublishServices publish,
                             ErrorReporter& errors, QWidget* parent)
    : WindowPage(parent), session_(session), signals_(sessionSignals), publish_(std::move(publish)), errors_(errors)
{}

// Meant to run once: AddSavePage moves publish_ into the panel. The signals are connected last
// because their slots use the editors and the folder field made just before.
void GeneratedPage::Build()
{
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("generatedTabs"));
    tabs_->setAccessibleName(QStringLiteral("Wygenerowane dokumenty"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);
    AddEditors();
    AddSavePage();
    connect(&signals_, &SessionSignals::documentChanged, this, &GeneratedPage::ShowDocument);
    connect(&signals_, &SessionSignals::stateChanged, this, &GeneratedPage::ShowTargetFolder);
}

void GeneratedPage::AddEditors()
{
    // The tabs show the documents in another order than the set holds them.
    std::array<DocumentId, kDocumentCount> tabOrder {};
    // Turns the kinds' tab numbers into a list by position: a kind with editorTab 2 lands in slot
    // 2, the third tab. The numbers must therefore be distinct and below kDocumentCount.
    for (const DocumentKind& kind : DocumentKinds())
        tabOrder[static_cast<std::size_t>(kind.editorTab)] = kind.id;
    for (const DocumentId id : tabOrder) {
        const QString name = Utf8(KindOf(id).fileName);
        auto* editor = new CodeEditor(tabs_);
        editor->setObjectName(QStringLiteral("editor_") + name);
        editor->setAccessibleName(QStringLiteral("Dokument ") + name);
        // The window's undo takes back edits, runs and settings alike, in their order.
        editor->setUndoRedoEnabled(false);
        // Filled before textChanged is connected, so the first text is not recorded as an edit.
        editor->SetLines(session_.Document(id).lines);
        // Indexed by document id, not by tab position; the lookups below rely on it.
        editors_[static_cast<std::size_t>(id)] = editor;
        connect(editor, &QPlainTextEdit::textChanged, this, [this, editor, id] {
            if (!fillingEditors_)
                session_.EditDocument(id, editor->Lines(), StepKind::Typing);
        });
        tabs_->addTab(editor, name);
    }
}

void GeneratedPage::AddSavePage()
{
    auto* savePage = new SavePage(tabs_);
    auto* save = new QPushButton(QStringLiteral("&zapisz skórkę"), savePage);
    save->setObjectName(QStringLiteral("saveSkin"));
    save->setGeometry(8, 8, 177, 25);
    connect(save, &QPushButton::clicked, this, &GeneratedPage::saveRequested);
    auto* open = new QPushButton(QStringLiteral("&otwórz skórkę"), savePage);
    open->setObjectName(QStringLiteral("openSkin"));
    open->setGeometry(193, 8, 177, 25);
    connect(open, &QPushButton::clicked, this, &GeneratedPage::openRequested);
    skinResult_ = new ResultLabel(savePage, QStringLiteral("skinResult"), QRect(378, 12, 490, 17),
                                  QStringLiteral("Wynik zapisu i otwarcia skórki"));
    targetFolder_ = new QLineEdit(savePage);
    targetFolder_->setObjectName(QStringLiteral("TargetFolder"));
    targetFolder_->setAccessibleName(QStringLiteral("Folder skórki"));
    targetFolder_->setGeometry(8, 40, 233, 19);
    ShowTargetFolder();
    // What a save would write now is what goes to the server.
    publishPanel_ = new PublishPanel(savePage, std::move(publish_), errors_, session_);
    publishPanel_->move(8, 76);
    connect(publishPanel_, &PublishPanel::told, this, [this](const PublishEntry& entry, const QString& status) {
        // Noted first, so whoever hears publishTold finds the entry already in the session.
        session_.NotePublish(entry);
        emit publishTold(status);
    });
    connect(publishPanel_, &PublishPanel::liveSkinRead, this, &GeneratedPage::liveSkinRead);
    // The width it was built with becomes the least that Stretch may give it.
    publishPanel_->setMinimumWidth(publishPanel_->width());
    savePage->Stretch(publishPanel_);
    savePage->Stretch(skinResult_);
    tabs_->addTab(savePage, QStringLiteral("Zapisywanie skórki"));
    tabs_->setCurrentWidget(savePage);
}

void GeneratedPage::ShowTargetFolder()
{
    targetFolder_->setText(PathText(session_.TargetFolder()));
}

void GeneratedPage::ShowSkinResult(const QString& result)
{
    // A result that comes before the label is made is dropped.
    if (skinResult_)
        skinResult_->ShowResult(result);
}

void GeneratedPage::ShowDocument(DocumentId id)
{
    CodeEditor* editor = editors_[static_cast<std::size_t>(id)];
    const DocumentLines& lines = session_.Document(id).lines;
    // Equal text is left alone, so a change that began in this editor does not reset its cursor
    // while the user types.
    if (editor->Lines() == lines)
        return;
    // An undone edit leaves the cursor where it was, as far as the text still reaches.
    const int line = editor->textCursor().blockNumber();
    const int column = editor->textCursor().positionInBlock();
    const int scrolled = editor->verticalScrollBar()->value();
    // SetLines fires textChanged; without the flag, text coming from the session would be stored
    // there again as a typing step.
    fillingEditors_ = true;
    editor->SetLines(lines);
    fillingEditors_ = false;
    // Both places are clamped to the new text. From line index 40 in a document now 10 blocks
    // long, the cursor goes to block 9. A block's length counts its line end, so "abc" has length
    // 4 and column 9 becomes 3.
    const QTextBlock block =
        editor->document()->findBlockByNumber(std::min(line, editor->document()->blockCount() - 1));
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + std::min(column, block.length() - 1));
    editor->setTextCursor(cursor);
    // Set after the cursor, since setTextCursor may scroll to bring it into view.
    editor->verticalScrollBar()->setValue(scrolled);
}

void GeneratedPage::ShowDocumentLine(DocumentId document, int line)
{
    Ensure();
    CodeEditor* editor = editors_[static_cast<std::size_t>(document)];
    tabs_->setCurrentWidget(editor);
    const QTextBlock block = editor->document()->findBlockByNumber(std::max(line, 1) - 1);
    if (block.isValid()) {
        QTextCursor cursor(block);
        editor->setTextCursor(cursor);
        editor->centerCursor();
    }
    editor->setFocus(Qt::OtherFocusReason);
}

}  // namespace kelvora
