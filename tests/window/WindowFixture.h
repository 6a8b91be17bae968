#pragma once

#include "generator/WindowServices.h"
#include "generator/window/TForm4.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>
#include <functional>
#include <optional>
#include <vector>

namespace kelvora::testing {

// A colour dialog that answers from a script and counts how often it was opened.
class FakeColourDialog : public ColourDialogService {
public:
    std::optional<std::uint32_t> Execute(QWidget* owner) override
    {
        owners.push_back(owner);
        if (answers.empty())
            return std::nullopt;
        const std::optional<std::uint32_t> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // Tells tried of each colour of tries, then runs whileOpen, then answers as Execute does.
    std::optional<std::uint32_t> ExecuteFollowing(QWidget* owner, const std::function<void(std::uint32_t)>& tried,
                                                  const QRect& keepClear) override
    {
        keptClear.push_back(keepClear);
        for (std::uint32_t colour : tries)
            tried(colour);
        if (whileOpen)
            whileOpen();
        return Execute(owner);
    }

    std::deque<std::optional<std::uint32_t>> answers;  // nothing: the user cancels
    std::vector<QWidget*> owners;
    std::vector<QRect> keptClear;
    std::vector<std::uint32_t> tries;
    std::function<void()> whileOpen;
};

// A folder picker that answers with a scripted folder and records how it was asked.
class FakeFolderPicker : public FolderPicker {
public:
    bool Execute(QWidget*) override
    {
        directoriesOnEntry.push_back(Directory);
        titlesOnEntry.push_back(Title);
        if (!answer)
            return false;
        Directory = *answer;
        return true;
    }

    std::optional<QString> answer;  // nothing: the user cancels
    QStringList directoriesOnEntry;
    QStringList titlesOnEntry;
};

// A settings file dialog that answers with a scripted file and records where it started.
class FakeSettingsFileDialog : public SettingsFileDialog {
public:
    std::optional<QString> OpenFileName(QWidget*, const QString& start) override
    {
        startsOnOpen.push_back(start);
        return answer;
    }
    std::optional<QString> SaveFileName(QWidget*, const QString& start) override
    {
        startsOnSave.push_back(start);
        return answer;
    }

    std::optional<QString> answer;  // nothing: the user cancels
    QStringList startsOnOpen;
    QStringList startsOnSave;
};

// An error box that keeps the texts instead of showing them.
class FakeErrorBox : public ErrorReporter {
public:
    void ShowError(const QString& text) override { errors.push_back(text); }

    QStringList errors;
};

// A question box that answers from a script and keeps the questions.
class FakeQuestions : public QuestionAsker {
public:
    bool Ask(QWidget*, const QString& question) override
    {
        questions.push_back(question);
        return answer;
    }
    SaveAnswer AskToSave(QWidget*, const QString& question) override
    {
        saveQuestions.push_back(question);
        return saveAnswer;
    }

    // The question of replacing someone else's files is a question too, answered by answer.
    bool AskToReplace(QWidget* owner, const QString& question) override
    {
        replaceQuestions.push_back(question);
        return Ask(owner, question);
    }

    bool answer = false;
    QStringList questions;
    SaveAnswer saveAnswer = SaveAnswer::Discard;
    QStringList saveQuestions;
    QStringList replaceQuestions;
};

// The questions of a publish over the live skin, answered from a script; what "Co się zmieni"
// was shown is kept.
class FakeLiveSkinDialogs : public LiveSkinDialogs {
public:
    bool ConfirmChanges(QWidget*, const PublishChanges& changes) override
    {
        shownChanges.push_back(changes);
        return confirm;
    }
    bool OpenChangedLive(QWidget*, const QString& question) override
    {
        changedQuestions.push_back(question);
        return openChanged;
    }

    bool confirm = true;
    bool openChanged = false;
    std::vector<PublishChanges> shownChanges;
    QStringList changedQuestions;
};

// The preview's browser without an engine: it keeps every page it is given and reports each
// as loaded from the event loop, as a browser does.
class FakePreviewBrowser : public PreviewBrowser {
public:
    explicit FakePreviewBrowser(QWidget* parent) : widget(new QWidget(parent)) {}

    QWidget* Widget() override { return widget; }
    void ShowPage(const QString& html, const QString& skinFolder) override
    {
        pages.push_back(html);
        folders.push_back(skinFolder);
        QTimer::singleShot(0, widget, [this] { emit loaded(true); });
    }
    QString LastPage() const { return pages.isEmpty() ? QString() : pages.back(); }

    QWidget* widget;
    QStringList pages;
    QStringList folders;
};

// Types text into widget key by key; letters outside ASCII arrive as the key events an
// input method sends, which QTest::keyClicks cannot make.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar character : text) {
        if (character.unicode() < 0x80)
            QTest::keyClick(widget, character.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

// The main window with fakes for its dialogs, shown as a user would see it.
struct WindowUnderTest {
    enum class Preview { Off, On };

    explicit WindowUnderTest(Preview preview = Preview::Off)
    {
        WindowServices services;
        auto asker = std::make_unique<FakeQuestions>();
        questions = asker.get();
        services.questions = std::move(asker);
        if (preview == Preview::On) {
            services.makePreviewBrowser = [this](QWidget* parent, const QString&) -> std::unique_ptr<PreviewBrowser> {
                auto made = std::make_unique<FakePreviewBrowser>(parent);
                browser = made.get();
                return made;
            };
        }
        auto colours = std::make_unique<FakeColourDialog>();
        auto folders = std::make_unique<FakeFolderPicker>();
        auto errors = std::make_unique<FakeErrorBox>();
        auto settingsFiles = std::make_unique<FakeSettingsFileDialog>();
        colourDialog = colours.get();
        folderPicker = folders.get();
        errorBox = errors.get();
        settingsFileDialog = settingsFiles.get();
        services.colourDialog = std::move(colours);
        services.folderPicker = std::move(folders);
        services.settingsFileDialog = std::move(settingsFiles);
        services.errorBox = std::move(errors);
        window = std::make_unique<TForm4>(std::move(services));
        window->show();
        exposed = QTest::qWaitForWindowExposed(window.get());
        // Exposed is not yet active: the window's shortcuts answer only once it is.
        active = exposed && QTest::qWaitForWindowActive(window.get());
    }

    // A control by name; the pages not shown yet are filled first where it is not found.
    template <typename Widget = QWidget> Widget* Find(const QString& name) const
    {
        if (auto* found = window->findChild<Widget*>(name))
            return found;
        window->BuildAllPages();
        return window->findChild<Widget*>(name);
    }
    QLineEdit* Field(const char* settingName) const { return Find<QLineEdit>(QString::fromUtf8(settingName)); }
    QTabWidget* Pages() const { return Find<QTabWidget>(QStringLiteral("pages")); }
    QTabWidget* GeneratedTabs() const { return Find<QTabWidget>(QStringLiteral("generatedTabs")); }

    // Brings the page that holds widget to the front, as the user does before clicking.
    void ShowPageOf(QWidget* widget) const
    {
        for (int page = 0; page < Pages()->count(); ++page) {
            if (Pages()->widget(page)->isAncestorOf(widget))
                Pages()->setCurrentIndex(page);
        }
    }
    void Click(QWidget* widget) const
    {
        ShowPageOf(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    void ClickStart() const { Click(Find(QStringLiteral("start"))); }
    void ClickSave() const { ClickOnSavePage(QStringLiteral("saveSkin")); }
    void ClickOpen() const { ClickOnSavePage(QStringLiteral("openSkin")); }
    // Clicks a button of the inner page "Zapisywanie skórki".
    void ClickOnSavePage(const QString& button) const
    {
        ShowPageOf(Find(button));
        GeneratedTabs()->setCurrentIndex(GeneratedTabs()->count() - 1);
        Click(Find(button));
    }

    // Presses a key on target as the user does with the window in front. The window's own
    // shortcuts answer only while it is the active window, which a box shown meanwhile (the
    // progress of a long reading) takes for a while; false when it never comes back.
    [[nodiscard]] bool PressInFront(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers) const
    {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        QTest::keyClick(target, key, modifiers);
        return true;
    }

    bool exposed = false;
    bool active = false;
    FakeQuestions* questions = nullptr;
    FakePreviewBrowser* browser = nullptr;  // made when the page "Podgląd" is first shown
    FakeColourDialog* colourDialog = nullptr;
    FakeFolderPicker* folderPicker = nullptr;
    FakeErrorBox* errorBox = nullptr;
    FakeSettingsFileDialog* settingsFileDialog = nullptr;
    std::unique_ptr<TForm4> window;
};

}  // namespace kelvora::testing
