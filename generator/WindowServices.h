#pragma once

#include "generator/PublishServices.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kelvora {

// The colour dialog the main window shares between all its colour fields.
class ColourDialogService {
public:
    virtual ~ColourDialogService() = default;

    // Shows the dialog modally over owner. Returns the accepted colour as a value with red
    // in its low byte, green in the middle byte and blue in the high byte, or nothing when
    // the user cancelled.
    virtual std::optional<std::uint32_t> Execute(QWidget* owner) = 0;
    // The same, telling tried of each colour the person passes through on the way, for a
    // preview that follows the choice; the dialog stands clear of keepClear (global
    // coordinates) where the screen has room. A dialog that cannot tell calls Execute alone.
    virtual std::optional<std::uint32_t> ExecuteFollowing(QWidget* owner,
                                                          const std::function<void(std::uint32_t)>& tried,
                                                          const QRect& keepClear = {})
    {
        (void)tried;
        (void)keepClear;
        return Execute(owner);
    }
};

// The folder picker of the save command: folders of the file system only.
class FolderPicker {
public:
    virtual ~FolderPicker() = default;

    // On the way in, the folder the picker starts on when not empty; on the way out, the
    // folder chosen. A cancelled picker leaves it unchanged.
    QString Directory;
    // The prompt shown in the picker; empty shows none.
    QString Title;
    // Whether a folder's name typed into the picker that does not exist yet is made and chosen,
    // as the save's picker does; the picker of a folder to open takes only folders that exist.
    bool MakesTypedFolder = false;

    // Shows the picker modally over owner; true only when a folder was chosen.
    virtual bool Execute(QWidget* owner) = 0;
};

// The file dialog of the settings files, which the command-line tool reads too.
class SettingsFileDialog {
public:
    virtual ~SettingsFileDialog() = default;

    // Asks modally over owner for a settings file to read, starting in the folder or on the
    // file of start (may be empty); nothing when the user cancelled.
    virtual std::optional<QString> OpenFileName(QWidget* owner, const QString& start) = 0;
    // The same for a file to write; the file need not exist.
    virtual std::optional<QString> SaveFileName(QWidget* owner, const QString& start) = 0;
};

// Shows an error that escaped a command.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;

    // text is the error's own text; the box adds the full stop where it belongs.
    virtual void ShowError(const QString& text) = 0;
};

// The header's banner browser as the main window sees it.
class BannerView {
public:
    virtual ~BannerView() = default;

    // The widget placed at the header's right end, 470 by 62 pixels.
    virtual QWidget* Widget() = 0;
    // Starts loading a page in the background.
    virtual void Navigate(const QUrl& url) = 0;
};

// The browser of the page "Podgląd": a view that runs no script of the page and loads
// nothing from outside the preview's own skin folder.
class PreviewBrowser : public QObject {
    Q_OBJECT

public:
    ~PreviewBrowser() override = default;

    // The view's widget, a child of the parent it was made in.
    virtual QWidget* Widget() = 0;
    // Shows a page whose pictures and style sheet lie in skinFolder; returns at once.
    virtual void ShowPage(const QString& html, const QString& skinFolder) = 0;

signals:
    // On the window thread each time a page has loaded; ok is false when it failed.
    void loaded(bool ok);
};

// The answers to the question whether to save changes before they would be lost.
enum class SaveAnswer { Save, Discard, Cancel };

// Asks the user a question that a yes or a no answers.
class QuestionAsker {
public:
    virtual ~QuestionAsker() = default;

    // Shows the question modally over owner; true for yes.
    virtual bool Ask(QWidget* owner, const QString& question) = 0;
    // Shows the question with the buttons "Zapisz", "Nie zapisuj" and "Anuluj".
    virtual SaveAnswer AskToSave(QWidget* owner, const QString& question) = 0;
    // Shows the question whether to replace someone else's files, with the buttons "Zastąp"
    // and "Anuluj", cancel the default and Escape's; true for replace.
    virtual bool AskToReplace(QWidget* owner, const QString& question) = 0;
};

// Everything the main window takes from outside, so tests can replace the modal dialogs
// and the browser with fakes. An empty member means the real one.
struct WindowServices {
    std::unique_ptr<ColourDialogService> colourDialog;
    std::unique_ptr<FolderPicker> folderPicker;
    std::unique_ptr<SettingsFileDialog> settingsFileDialog;
    std::unique_ptr<ErrorReporter> errorBox;
    // Makes the banner browser; it reports a failed page adjustment through the reporter.
    std::function<std::unique_ptr<BannerView>(QWidget* parent, ErrorReporter& errors)> makeBanner;
    std::unique_ptr<QuestionAsker> questions;
    // Makes the preview's browser when the page "Podgląd" is first shown, for pages inside
    // folder; it may give none, when there is no browser. Without it the window makes no
    // previews.
    std::function<std::unique_ptr<PreviewBrowser>(QWidget* parent, const QString& folder)> makePreviewBrowser;
    PublishServices publish;
};

}  // namespace kelvora
