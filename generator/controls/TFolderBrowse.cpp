#include "generator/controls/TFolderBrowse.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>

namespace kelvora {
namespace {

// While the list completing a typed path is open it holds the pointer, so a click on the
// dialog's confirm button only closed the list, and the user had to click again. A press
// on one of the dialog's buttons outside the list now closes the list and clicks the button.
class ClickThroughCompletion : public QObject {
public:
    ClickThroughCompletion(QFileDialog* dialog, QWidget* popup) : QObject(popup), dialog_(dialog)
    {
        // Qt would otherwise pass the press on without its release, leaving the button down.
        popup->setAttribute(Qt::WA_NoMouseReplay);
        popup->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto* popup = static_cast<QWidget*>(watched);
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (popup->rect().contains(popup->mapFromGlobal(at)))
            return false;
        auto* button = qobject_cast<QAbstractButton*>(QApplication::widgetAt(at));
        if (!button || !button->isEnabled() || !dialog_->isAncestorOf(button))
            return false;
        popup->hide();
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        return true;
    }

private:
    QFileDialog* dialog_;
};

// Qt's dialog refuses a folder that does not exist ("Brak katalogu"), so a new folder's name
// typed for a save led nowhere. This one makes it first: one folder, inside one that exists.
class FolderDialog : public QFileDialog {
public:
    FolderDialog(QWidget* owner, const QString& caption, bool makesTypedFolder)
        : QFileDialog(owner, caption), makesTypedFolder_(makesTypedFolder)
    {}

    void accept() override
    {
        if (makesTypedFolder_)
            MakeTypedFolder();
        QFileDialog::accept();
    }

private:
    void MakeTypedFolder() const
    {
        const QStringList chosen = selectedFiles();
        if (chosen.isEmpty())
            return;
        const QFileInfo typed(chosen.constFirst());
        if (!typed.exists() && !typed.isSymLink() && typed.absoluteDir().exists())
            QDir().mkdir(typed.absoluteFilePath());
    }

    bool makesTypedFolder_;
};

}  // namespace

TFolderBrowse::TFolderBrowse() = default;

TFolderBrowse::TFolderBrowse(AskFunction ask) : ask_(std::move(ask)) {}

bool TFolderBrowse::Execute(QWidget* owner)
{
    const std::optional<QString> chosen =
        ask_ ? ask_(owner, Directory, Title) : AskWithDialog(owner, Directory, Title, MakesTypedFolder);
    if (!chosen || chosen->isEmpty())
        return false;
    Directory = FolderPathOf(*chosen);
    return true;
}

std::optional<QString> TFolderBrowse::AskWithDialog(QWidget* owner, const QString& start, const QString& caption,
                                                   bool makesTypedFolder)
{
    const std::unique_ptr<QFileDialog> dialog = MakeDialog(owner, start, caption, makesTypedFolder);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst();
}

std::unique_ptr<QFileDialog> TFolderBrowse::MakeDialog(QWidget* owner, const QString& start, const QString& caption,
                                                       bool makesTypedFolder)
{
    std::unique_ptr<QFileDialog> dialog = std::make_unique<FolderDialog>(owner, caption, makesTypedFolder);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dialog->setDirectory(start.isEmpty() ? QDir::rootPath() : start);
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); edit && edit->completer())
        new ClickThroughCompletion(dialog.get(), edit->completer()->popup());
    return dialog;
}

QString FolderPathOf(const QString& chosen)
{
    // cleanPath drops trailing separators and "." steps but keeps the root as it is.
    const QString absolute = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    return QDir::toNativeSeparators(absolute);
}

}  // namespace kelvora
