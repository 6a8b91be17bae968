#include "generator/controls/TFolderBrowse.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using kelvora::TFolderBrowse;

// Checks what the folder picker gives the save command: where it starts, its caption, and
// Directory after a choice and after a cancel. The dialog itself is replaced by a script.
class TFolderBrowseTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void startsEmptyAndAsksWithoutPrompt();
    void chosenFolderIsKeptAndStartsTheNext();
    void cancelLeavesDirectoryUnchanged();
    void emptyChoiceCountsAsCancel();
    void titleIsTheCaption();
    void chosenPathIsCleaned_data();
    void chosenPathIsCleaned();

    // The real dialog, shown without a modal loop.
    void dialogOpensAtTheTopTheFirstTime();
    void dialogOpensOnTheFolderChosenLast();
    void typedPathIsConfirmedByOneClick();
    void typedNewFolderIsMadeAndChosen();
    void newFolderButtonMakesAFolder();

private:
    TFolderBrowse MakePicker();
    static void ClickAsAUser(QWidget* widget);

    // What the scripted dialog returns: no value is a cancel, a string is the chosen folder.
    std::optional<QString> answer_;
    QString askedStart_;
    QString askedCaption_;
    int asks_ = 0;
};

void TFolderBrowseTest::init()
{
    answer_.reset();
    // A text that no test expects, so an empty start or caption can only have come from a call of
    // the lambda.
    askedStart_ = QStringLiteral("not asked");
    askedCaption_ = QStringLiteral("not asked");
    asks_ = 0;
}

TFolderBrowse TFolderBrowseTest::MakePicker()
{
    // The lambda reads answer_ when it is called, so a test may set it after making the picker. It
    // captures this, so the picker must not outlive the fixture.
    return TFolderBrowse([this](QWidget*, const QString& start, const QString& caption) {
        ++asks_;
        askedStart_ = start;
        askedCaption_ = caption;
        return answer_;
    });
}

void TFolderBrowseTest::startsEmptyAndAsksWithoutPrompt()
{
    TFolderBrowse picker = MakePicker();
    QVERIFY(picker.Directory.isEmpty());
    QVERIFY(picker.Title.isEmpty());
    // answer_ is still without a value here, so this is a cancel; the test looks only at what was
    // asked.
    picker.Execute(nullptr);
    QCOMPARE(asks_, 1);
    QCOMPARE(askedStart_, QString());
    QCOMPARE(askedCaption_, QString());
}

void TFolderBrowseTest::chosenFolderIsKeptAndStartsTheNext()
{
    TFolderBrowse picker = MakePicker();
    answer_ = QStringLiteral("/tmp/skins");
    QVERIFY(picker.Execute(nullptr));
    QCOMPARE(picker.Directory, QStringLiteral("/tmp/skins"));

    answer_ = QStringLiteral("/tmp/other");
    QVERIFY(picker.Execute(nullptr));
    // The second call has to start at the first choice, which Directory carried over.
    QCOMPARE(askedStart_, QStringLiteral("/tmp/skins"));
    QCOMPARE(picker.Directory, QStringLiteral("/tmp/other"));
}

void TFolderBrowseTest::cancelLeavesDirectoryUnchanged()
{
    TFolderBrowse picker = MakePicker();
    picker.Directory = QStringLiteral("/tmp/skins");
    answer_.reset();
    QVERIFY(!picker.Execute(nullptr));
    QCOMPARE(picker.Directory, QStringLiteral("/tmp/skins"));
}

void TFolderBrowseTest::emptyChoiceCountsAsCancel()
{
    TFolderBrowse picker = MakePicker();
    // Unlike a cancel, the optional does hold a value here, an empty one, and Execute must still
    // return false.
    answer_ = QString();
    QVERIFY(!picker.Execute(nullptr));
    QCOMPARE(picker.Directory, QString());
}

void TFolderBrowseTest::titleIsTheCaption()
{
    TFolderBrowse picker = MakePicker();
    picker.Title = QString::fromUtf8("Wybierz folder skórki");
    picker.Execute(nullptr);
    QCOMPARE(askedCaption_, QString::fromUtf8("Wybierz folder skórki"));
}

void TFolderBrowseTest::chosenPathIsCleaned_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("directory");

    QTest::newRow("plain") << QStringLiteral("/home/user/skin") << QStringLiteral("/home/user/skin");
    QTest::newRow("trailing separator") << QStringLiteral("/home/user/skin/") << QStringLiteral("/home/user/skin");
    // The slash of the root is the whole path, so it must not be dropped as a trailing separator.
    QTest::newRow("root stays") << QStringLiteral("/") << QStringLiteral("/");
    // The single dot falls away and user is undone by the two dots after it, which leaves
    // /home/skin.
    QTest::newRow("dot steps") << QStringLiteral("/home/./user/../skin") << QStringLiteral("/home/skin");
    QTest::newRow("Polish letters") << QString::fromUtf8("/tmp/skórka") << QString::fromUtf8("/tmp/skórka");
    // The expected path depends on the folder the test is started in, so it is worked out at run
    // time.
    QTest::newRow("relative is made full")
        << QStringLiteral("skin") << QDir::current().absoluteFilePath(QStringLiteral("skin"));
}

void TFolderBrowseTest::chosenPathIsCleaned()
{
    QFETCH(QString, chosen);
    QFETCH(QString, directory);
    TFolderBrowse picker = MakePicker();
    answer_ = chosen;
    QVERIFY(picker.Execute(nullptr));
    QCOMPARE(picker.Directory, directory);
}

// On a real X server the click goes through the server, which delivers it to the window
// holding the pointer grab (the completion list), as a user's click does; elsewhere Qt's
// simulated click.
void TFolderBrowseTest::ClickAsAUser(QWidget* widget)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        QTest::mouseClick(widget, Qt::LeftButton);
        return;
    }
    // xdotool moves the pointer in screen coordinates, so the centre of the widget is mapped from
    // its own.
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                   QStringLiteral("click"), QStringLiteral("1")});
    // Also false when xdotool cannot be started. A failed check leaves this helper only; the
    // calling test goes on.
    QVERIFY(xdotool.waitForFinished());
    QCOMPARE(xdotool.exitCode(), 0);
}

void TFolderBrowseTest::dialogOpensAtTheTopTheFirstTime()
{
    const auto dialog = TFolderBrowse::MakeDialog(nullptr, QString(), QString());
    // An empty start, which is what Directory holds before the first choice, opens the dialog at
    // the root.
    QCOMPARE(dialog->directory().absolutePath(), QDir::rootPath());
    QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
    QVERIFY(dialog->testOption(QFileDialog::ShowDirsOnly));
}

void TFolderBrowseTest::dialogOpensOnTheFolderChosenLast()
{
    QTemporaryDir folder;
    const auto dialog = TFolderBrowse::MakeDialog(nullptr, folder.path(), QString());
    QCOMPARE(dialog->directory().absolutePath(), folder.path());
}

void TFolderBrowseTest::typedPathIsConfirmedByOneClick()
{
    // Two folders that both complete what is typed, so the completion list is open when
    // the user clicks the confirm button.
    QTemporaryDir top;
    QVERIFY(QDir(top.path()).mkdir(QStringLiteral("skins")));
    QVERIFY(QDir(top.path()).mkdir(QStringLiteral("skins-old")));
    const QString typed = top.path() + QStringLiteral("/skins");

    const auto dialog = TFolderBrowse::MakeDialog(nullptr, QString(), QString());
    dialog->show();
    dialog->activateWindow();
    // Keyboard focus needs an active window, so the typing waits for it.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    // The list appears some time after the typing, as Qt reads folders in the background, so the
    // check is repeated until it holds or times out.
    QTRY_VERIFY(edit->completer() && edit->completer()->popup()->isVisible());

    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* confirm = buttons->button(QDialogButtonBox::Open);
    QVERIFY(confirm);
    // The open list is a popup and gets the click first. This one click has to close the list and
    // also press the button.
    ClickAsAUser(confirm);

    // A click sent through the X server arrives later through the event loop, hence the repeated
    // check.
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // skins-old completes the typed text too, but the result must be the path as typed.
    QCOMPARE(dialog->selectedFiles(), QStringList {typed});
}

// The save's picker: a new folder's name typed into it is made and chosen, where Qt alone
// would say "Brak katalogu" and leave the person to choose the parent instead.
void TFolderBrowseTest::typedNewFolderIsMadeAndChosen()
{
    QTemporaryDir top;
    const QString typed = top.path() + QStringLiteral("/nowa_skorka");
    const auto dialog = TFolderBrowse::MakeDialog(nullptr, top.path(), QString(), true);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("nowa_skorka"));
    // A warning that the folder is not found is kept and closed, so the test goes on.
    QString warning;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            warning = box->text();
            box->reject();
        }
    });
    closer.start(0);
    QTest::keyClick(edit, Qt::Key_Return);
    closer.stop();

    QCOMPARE(warning, QString());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(dialog->selectedFiles(), QStringList {typed});
    QVERIFY(QFileInfo(typed).isDir());
}

void TFolderBrowseTest::newFolderButtonMakesAFolder()
{
    QTemporaryDir top;
    const auto dialog = TFolderBrowse::MakeDialog(nullptr, top.path(), QString(), true);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto* button = dialog->findChild<QToolButton*>(QStringLiteral("newFolderButton"));
    QVERIFY(button);
    QVERIFY(button->isVisible());
    QVERIFY(button->isEnabled());
    QVERIFY(!button->accessibleName().isEmpty() || !button->toolTip().isEmpty());
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(QDir(top.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), qsizetype(1));
}

QTEST_MAIN(TFolderBrowseTest)
#include "TFolderBrowseTest.moc"
