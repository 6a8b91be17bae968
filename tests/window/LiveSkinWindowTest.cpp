// The live skin from the page "Zapisywanie skórki" against a real OpenSSH server the test
// starts: "otwórz z serwera", what a publish would change ("Co się zmieni") and a live skin
// changed on the server since it was opened.
#include "PublishTestSupport.h"
#include "WindowFixture.h"
#include "generator/controls/CodeEditor.h"
#include "generator/preview/PreviewRunner.h"
#include "generator/window/LiveSkinDialogBoxes.h"
#include "generator/window/ServerGallery.h"
#include "generator/words/LiveSkinWords.h"
#include "publishing/PublishingService.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QListWidget>
#include <QRegularExpression>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

using namespace kelvora;
using namespace kelvora::testing;

namespace {

// Stands in for the person during a connection. Each host key is accepted, and no password or
// passphrase is offered, so signing in depends on the key file OpenWindow sets.
class TrustingDialogs : public PublishDialogs {
public:
    bool TrustNewHost(QWidget*, const QString&, const QString&, const QString&) override
    {
        ++hostQuestions;
        // The hook runs while the operation still waits for this answer, which lets a test look at
        // the window, or cancel, in the middle of connecting. The answer is yes even then.
        if (duringHostQuestion)
            duringHostQuestion();
        return true;
    }
    std::optional<QString> Password(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<QString> Passphrase(QWidget*, const QString&) override { return std::nullopt; }
    bool ConfirmRollBack(QWidget*, const QString&) override { return true; }
    std::optional<QString> ZipFileName(QWidget*, const QString&) override { return std::nullopt; }

    int hostQuestions = 0;
    // Empty unless a test sets it, hence the check before the call: calling an empty std::function
    // throws.
    std::function<void()> duringHostQuestion;
};

// Remembers no address between windows, so a test sees only the one OpenWindow or the test itself
// types in.
class NoAddressStore : public PublishAddressStore {
public:
    QString Load() override { return {}; }
    void Save(const QString&) override {}
};

// A line as the skin's own end: CR LF.
const std::string kServerNote = "<?php /* the colleague's note, made on the server */ ?>";
// The note as it stands in the file, with its line end. The session holds lines without their
// ends, so those are compared with kServerNote and the file's bytes with this one. It must stay
// below kServerNote, from which it is initialised.
const std::string kServerEdit = kServerNote + "\r\n";

}  // namespace

// Drives the real window against a server of its own for each test, with fakes in place of the
// dialogs. A test usually publishes a skin from outside first, then calls OpenWindow, clicks
// through ClickAndWait, and compares three things: the window's fields, what the fakes recorded
// and the files in the server's live folder. Opening the window is left to the tests because the
// server's contents, and the choice of known hosts file, have to be settled before it.
class LiveSkinWindowTest : public QObject {
    Q_OBJECT

private:
    // The known hosts file decides whether the server is already known: the site's own file serves
    // the ordinary tests, while a different one brings up the question about a new host.
    void OpenWindow(const std::filesystem::path& knownHosts)
    {
        WindowServices services;
        auto errors = std::make_unique<FakeErrorBox>();
        auto questions = std::make_unique<FakeQuestions>();
        auto picker = std::make_unique<FakeFolderPicker>();
        auto dialogs = std::make_unique<TrustingDialogs>();
        auto live = std::make_unique<FakeLiveSkinDialogs>();
        // The plain pointers are taken before the moves below, which leave the local unique_ptrs
        // empty.
        errors_ = errors.get();
        questions_ = questions.get();
        picker_ = picker.get();
        dialogs_ = dialogs.get();
        live_ = live.get();
        services.errorBox = std::move(errors);
        services.questions = std::move(questions);
        services.folderPicker = std::move(picker);
        services.publish.dialogs = std::move(dialogs);
        services.publish.live = std::move(live);
        services.publish.address = std::make_unique<NoAddressStore>();
        services.publish.knownHostsFile = QString::fromStdString(knownHosts.string());
        services.publish.keyFile = QString::fromStdString(site_->server.UserKey().string());
        // Keeps the keys in the SSH agent of whoever runs the test out of it; only the test
        // server's own user key is used.
        services.publish.useAgent = false;
        window_ = std::make_unique<TForm4>(std::move(services));
        // Fills the pages that would otherwise wait until first shown, so that Find reaches fields
        // on any of them.
        window_->BuildAllPages();
        window_->show();
        // The address is taken as it is now. A test that changes the site's target later has to
        // set this field again itself.
        Find<QLineEdit>(QStringLiteral("publishAddress"))->setText(QString::fromStdString(site_->Address()));
    }
    // Gives null when no child has both this name and this type. The default type is enough for a
    // click, while reading a value needs the real one.
    template <typename Widget = QWidget> Widget* Find(const QString& name)
    {
        return window_->findChild<Widget*>(name);
    }
    void ClickAndWait(const QString& name)
    {
        // The signal is given by name because the panel is found as a plain QWidget. The spy has
        // to exist before the click that starts the work.
        QSignalSpy ended(Find(QStringLiteral("publishPanel")), SIGNAL(finished()));
        QTest::mouseClick(Find(name), Qt::LeftButton);
        // A wait of over 20 seconds fails the test, but QVERIFY returns only from this helper, so
        // the caller's next lines still run.
        QVERIFY(ended.wait(20000));
    }
    QString Status() { return Find<QLabel>(QStringLiteral("publishStatus"))->text(); }
    // A skin published from outside the window, as another program or person would.
    void PublishFromOutside(const std::vector<std::string>& settings)
    {
        // Publishes without going through the window, whose session therefore learns nothing of
        // it.
        test::ScriptedQuestions questions;
        (void)ProgramPublishing().Publish(test::SkinWith(settings), site_->target, site_->options, questions);
    }
    // Puts the line in front of the live index.php. The server's files lie on this machine's disk,
    // so no connection is needed; the caller supplies the line end.
    void EditOnServer(const std::string& line)
    {
        const std::filesystem::path index = site_->Live() / "index.php";
        // The old contents are read in full before WriteBytes is entered, as arguments are
        // evaluated before the call, so reading and writing the same path does not clash.
        test::WriteBytes(index, line + test::ReadBytes(index));
    }

    test::TestFolder* folder_ = nullptr;
    test::PublishedSite* site_ = nullptr;
    std::unique_ptr<TForm4> window_;
    // This and the other fakes' pointers are borrowed: the objects belong to the services handed
    // to the window, so they may be used only between OpenWindow and cleanup.
    FakeErrorBox* errors_ = nullptr;
    FakeQuestions* questions_ = nullptr;
    FakeFolderPicker* picker_ = nullptr;
    TrustingDialogs* dialogs_ = nullptr;
    FakeLiveSkinDialogs* live_ = nullptr;

private slots:
    // Qt Test calls this before each test function, so no test sees a skin or an edit left by
    // another.
    void init()
    {
        folder_ = new test::TestFolder;
        site_ = new test::PublishedSite(folder_->Path());
    }
    void cleanup()
    {
        // The window goes first, since it may still be using the server; then the site, whose
        // files are in the folder; then the folder. The order is the reverse of how they were
        // made.
        window_.reset();
        delete site_;
        delete folder_;
    }

    // Published, edited on the server, opened from it and saved locally: byte for byte; then
    // published again with a new value, keeping the server's edit.
    void opensTheLiveSkinKeepingItsEditsAndPublishesItBack()
    {
        PublishFromOutside({"PageBg=#102030", "SkinName=my_skin"});
        EditOnServer(kServerEdit);
        OpenWindow(site_->options.knownHosts);
        // Work of one's own is asked about before it is dropped; "Anuluj" keeps it.
        Find<QLineEdit>(QStringLiteral("PageBg"))->setText(QStringLiteral("#ABCDEF"));
        // With "Anuluj" the open still ends in finished(), which ClickAndWait relies on, and the
        // typed colour stays.
        questions_->saveAnswer = SaveAnswer::Cancel;
        ClickAndWait(QStringLiteral("openFromServer"));
        QCOMPARE(questions_->saveQuestions.size(), 1);
        QCOMPARE(Find<QLineEdit>(QStringLiteral("PageBg"))->text(), QStringLiteral("#ABCDEF"));

        // The same click again, now dropping the work: the count of questions goes from 1 to 2 and
        // PageBg from the typed #ABCDEF to the published #102030.
        questions_->saveAnswer = SaveAnswer::Discard;
        ClickAndWait(QStringLiteral("openFromServer"));
        QCOMPARE(errors_->errors, QStringList());
        QCOMPARE(questions_->saveQuestions.size(), 2);
        QCOMPARE(Find<QLineEdit>(QStringLiteral("PageBg"))->text(), QStringLiteral("#102030"));
        QCOMPARE(window_->Session().Document(DocumentId::Index).lines.front(), kServerNote);
        QCOMPARE(Status(), QStringLiteral("Odczytano skórkę „my_skin” z serwera."));
        QCOMPARE(Find<QLabel>(QStringLiteral("skinResult"))->text(),
                 QStringLiteral("Otwarto ") + QString::fromStdString(site_->Address()));
        // Nothing is unsaved: what the window holds is what the server has.
        QVERIFY(!window_->Session().Modified());

        const std::filesystem::path saved = folder_->Path() / "saved";
        std::filesystem::create_directories(saved);
        picker_->answer = QString::fromStdString(saved.string());
        QTest::mouseClick(Find(QStringLiteral("saveSkin")), Qt::LeftButton);
        QCOMPARE(errors_->errors, QStringList());
        // The saved folder is held against the live one, server's edit included, so a line end
        // changed on the way through the session would show here.
        QCOMPARE(test::FilesUnder(saved), test::FilesUnder(site_->Live()));

        // "Co się zmieni" shows the new value in the style sheet before anything is sent.
        Find<QLineEdit>(QStringLiteral("PageBg"))->setText(QStringLiteral("#405060"));
        // Taken before the publish that is turned down, to prove that asking for the changes wrote
        // nothing to the live folder.
        const auto before = test::FilesUnder(site_->Live());
        live_->confirm = false;
        ClickAndWait(QStringLiteral("publishSkin"));
        QCOMPARE(live_->shownChanges.size(), std::size_t {1});
        QCOMPARE(test::FilesUnder(site_->Live()), before);
        QVERIFY2(Status().contains(QStringLiteral("Co się zmieni")), qPrintable(Status()));

        live_->confirm = true;
        ClickAndWait(QStringLiteral("publishSkin"));
        QCOMPARE(errors_->errors, QStringList());
        QVERIFY2(Status().startsWith(QStringLiteral("Opublikowano.")), qPrintable(Status()));
        const std::string index = test::ReadBytes(site_->Live() / "index.php");
        // The new colour must come together with the colleague's line, which exists only on the
        // server and in the session opened from it, not in anything generated from settings.
        QVERIFY(index.starts_with(kServerEdit));
        QVERIFY(test::ReadBytes(site_->Live() / "style.css").find("#405060") != std::string::npos);

        // The session's own publish is no change of someone else's: the next one goes through.
        Find<QLineEdit>(QStringLiteral("PageBg"))->setText(QStringLiteral("#506070"));
        ClickAndWait(QStringLiteral("publishSkin"));
        QVERIFY2(Status().startsWith(QStringLiteral("Opublikowano.")), qPrintable(Status()));
        // Had the window gone on comparing the server with the version first opened, its own
        // publish would now look like someone else's change and raise this question.
        QCOMPARE(live_->changedQuestions, QStringList());
    }

    // What "Co się zmieni" is given and shows: the documents' changed lines, the pictures and the
    // version kept.
    void theChangesShowTheDiffPicturesAndTheVersionKept()
    {
        PublishFromOutside({"PageBg=#102030"});
        // One picture on the server is not the program's own, so the publish replaces it.
        const std::filesystem::path replacedPicture = std::filesystem::directory_iterator(site_->Live() / "kv_img")->path();
        // Which picture this is depends on the order the folder is read in, which is not
        // specified; the expected texts below are therefore built from its name.
        test::WriteBytes(replacedPicture, "GIF89a not the program's own");
        OpenWindow(site_->options.knownHosts);
        // Opening it names the picture that is not the program's own.
        ClickAndWait(QStringLiteral("openFromServer"));
        const QString pictureName = QStringLiteral("kv_img/") + QString::fromStdString(replacedPicture.filename().string());
        QCOMPARE(Status(), QStringLiteral("Odczytano skórkę „my_skin” z serwera. Obrazki, których brak na serwerze "
                                          "albo które nie są programowe (publikacja wyśle programowe): ")
                               + pictureName + QLatin1Char('.'));
        Find<QLineEdit>(QStringLiteral("PageBg"))->setText(QStringLiteral("#405060"));
        // Here a run is made by hand before the publish; the test above publishes straight after a
        // changed field.
        QTest::mouseClick(Find(QStringLiteral("start")), Qt::LeftButton);
        live_->confirm = false;
        ClickAndWait(QStringLiteral("publishSkin"));
        QCOMPARE(live_->shownChanges.size(), std::size_t {1});
        // A reference into the fake's own list, so no further publish may be started while it is
        // in use.
        const PublishChanges& changes = live_->shownChanges.front();
        QVERIFY(changes.plan.liveKept);
        const QString html = ChangesHtml(changes);
        QVERIFY2(html.contains(QStringLiteral("style.css – zmienione wiersze")), qPrintable(html));
        // Both colours must appear: #102030 from the line on the server and #405060 from the one
        // to replace it. A view of the new file alone would lack the first.
        QVERIFY2(html.contains(QStringLiteral("#102030")) && html.contains(QStringLiteral("#405060")), qPrintable(html));
        // Exactly one, though the skin has more pictures: those equal to the program's own do not
        // count as replaced.
        QVERIFY2(html.contains(QStringLiteral("Zastąpione (1): ") + pictureName), qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral("zachowana jako .my_skin.previous")), qPrintable(html));
        QVERIFY2(ChangesSummary(changes).contains(QStringLiteral("zmieni dokumenty: ")), qPrintable(ChangesSummary(changes)));
    }

    // A change made on the server between the open and the publish is refused, with the
    // question that offers the new live version; yes opens it, after the question about
    // the unsaved work.
    void aChangeOnTheServerSinceTheOpenIsRefused()
    {
        PublishFromOutside({"PageBg=#102030"});
        OpenWindow(site_->options.knownHosts);
        ClickAndWait(QStringLiteral("openFromServer"));
        QCOMPARE(errors_->errors, QStringList());
        // The order matters: the edit comes after the open, so the live index.php no longer
        // matches what the window read.
        EditOnServer(kServerEdit);
        // Taken after the edit, so equality further down means that the colleague's line survived
        // the refused publish.
        const auto edited = test::FilesUnder(site_->Live());

        Find<QLineEdit>(QStringLiteral("PageBg"))->setText(QStringLiteral("#405060"));
        live_->openChanged = false;
        ClickAndWait(QStringLiteral("publishSkin"));
        QCOMPARE(test::FilesUnder(site_->Live()), edited);
        // The refusal comes before "Co się zmieni": no list of changes is shown for a version the
        // window has not seen.
        QCOMPARE(live_->shownChanges.size(), std::size_t {0});
        QCOMPARE(live_->changedQuestions, QStringList {LiveChangedQuestion(site_->target)});
        QVERIFY2(live_->changedQuestions.front().contains(QStringLiteral("Otworzyć z serwera jej nową wersję?")),
                 qPrintable(live_->changedQuestions.front()));
        QCOMPARE(errors_->errors, QStringList());
        // Answering no to the offer leaves the unpublished colour in its field.
        QCOMPARE(Find<QLineEdit>(QStringLiteral("PageBg"))->text(), QStringLiteral("#405060"));

        live_->openChanged = true;
        questions_->saveAnswer = SaveAnswer::Discard;
        // Counted from here, so the check below is about the one question this click adds and not
        // about any asked earlier.
        const qsizetype asked = questions_->saveQuestions.size();
        ClickAndWait(QStringLiteral("publishSkin"));
        QCOMPARE(questions_->saveQuestions.size(), asked + 1);
        // The click on publish ended in an open: the server's files are as they were, and the
        // window took over the note and the colour #102030, losing #405060.
        QCOMPARE(test::FilesUnder(site_->Live()), edited);
        QCOMPARE(window_->Session().Document(DocumentId::Index).lines.front(), kServerNote);
        QCOMPARE(Find<QLineEdit>(QStringLiteral("PageBg"))->text(), QStringLiteral("#102030"));

        // Opened anew, the skin publishes over the version it has seen.
        Find<QLineEdit>(QStringLiteral("PageBg"))->setText(QStringLiteral("#405060"));
        ClickAndWait(QStringLiteral("publishSkin"));
        QVERIFY2(Status().startsWith(QStringLiteral("Opublikowano.")), qPrintable(Status()));
        QVERIFY(test::ReadBytes(site_->Live() / "index.php").starts_with(kServerEdit));
    }

    // The gallery lists the theme folder's skins, at most 24; their pictures come only when
    // asked for, one skin at a time through the PHP preview; a double click opens one.
    void theGalleryShowsTheServersSkinsAndOpensOne()
    {
        PublishFromOutside({"PageBg=#102030"});
        // Makes s00 to s25, padded to two digits: i = 5 gives "s05". With my_skin and aaa_notes
        // the theme folder then holds 28 folders, 4 more than the gallery shows.
        for (int i = 0; i < 26; ++i)
            std::filesystem::copy(site_->Live(), site_->theme / QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0')).toStdString(),
                                  std::filesystem::copy_options::recursive);
        // A folder that holds no skin. Its name puts it first in the list, so it is sure to be
        // among the 24 shown.
        std::filesystem::create_directories(site_->theme / "aaa_notes");
        test::WriteBytes(site_->theme / "aaa_notes" / "readme.txt", "no skin");
        OpenWindow(site_->options.knownHosts);
        // The address of the theme folder itself does as well as a skin's in it.
        const QString address = QString::fromStdString(site_->Address());
        // Keeps everything up to and including the last slash: "a/b" becomes "a/".
        Find<QLineEdit>(QStringLiteral("publishAddress"))->setText(address.left(address.lastIndexOf(QLatin1Char('/')) + 1));
        ClickAndWait(QStringLiteral("listServerSkins"));
        QCOMPARE(errors_->errors, QStringList());
        auto* gallery = Find<ServerGallery>(QStringLiteral("serverGallery"));
        QVERIFY(gallery);
        auto* list = gallery->findChild<QListWidget*>(QStringLiteral("serverSkinList"));
        QCOMPARE(list->count(), ServerGallery::kMostSkins);
        QVERIFY2(gallery->findChild<QLabel*>(QStringLiteral("gallerySummary"))->text().endsWith(
                     QStringLiteral(": pokazano 24 pierwszych z 28.")),
                 qPrintable(gallery->findChild<QLabel*>(QStringLiteral("gallerySummary"))->text()));
        // An item's text has the name on its first line; matching the line break too pins down the
        // whole name, not just its beginning.
        QVERIFY(list->item(0)->text().startsWith(QStringLiteral("aaa_notes\n")));
        QCOMPARE(list->item(0)->toolTip(),
                 QStringLiteral("nie jest skórką tego generatora: dokumenty 0 z 5; bez poprzedniej wersji"));
        // The \1 refers back to the first number, so the test asks that as many settings were read
        // as there are, without fixing how many, and a new setting does not break it.
        QVERIFY2(QRegularExpression(QStringLiteral("^skórka tego generatora: odczytane ustawienia: (\\d+) z \\1, bez "
                                                   "ręcznych zmian; bez poprzedniej wersji$"))
                     .match(list->item(1)->toolTip())
                     .hasMatch(),
                 qPrintable(list->item(1)->toolTip()));
        // No PHP before the person asks.
        QVERIFY(!gallery->findChild<PreviewRunner*>());

        QSignalSpy made(gallery, &ServerGallery::picturesMade);
        QTest::mouseClick(gallery->findChild<QPushButton*>(QStringLiteral("showPictures")), Qt::LeftButton);
        QVERIFY(made.wait(60000));
        // 23 and not 24: of the rows shown, aaa_notes has no skin to picture.
        QCOMPARE(gallery->findChild<QLabel*>(QStringLiteral("galleryStatus"))->text(),
                 QStringLiteral("Gotowe obrazki: 23. Podwójne kliknięcie otwiera skórkę."));
        // Counts the different colours in a row's icon, looking at every fourth pixel both ways:
        // an image of 100 x 80 gives 25 x 20 samples. This tells a drawn page from a blank one
        // without fixing how the page looks.
        const auto colours = [&](int row) {
            const QImage image = list->item(row)->icon().pixmap(ServerGallery::kPictureSize).toImage();
            std::set<QRgb> seen;
            for (int y = 0; y < image.height(); y += 4)
                for (int x = 0; x < image.width(); x += 4)
                    seen.insert(image.pixel(x, y));
            return seen.size();
        };
        // The folder without a skin has a picture of one plain colour, while the skin in the next
        // row must show more than three.
        QCOMPARE(colours(0), std::size_t {1});
        QVERIFY(colours(1) > 3);

        QListWidgetItem* chosen = list->item(7);  // after aaa_notes, my_skin and s00 to s04
        // Makes sure that row 7 is the skin meant, so a change in the sorting fails here and not
        // at the address further down.
        QVERIFY(chosen->text().startsWith(QStringLiteral("s05\n")));
        // ClickAndWait does not fit here, since a double click in the list starts the open, not a
        // named button.
        QSignalSpy ended(Find(QStringLiteral("publishPanel")), SIGNAL(finished()));
        // The single click comes first because an item view takes a double click as one only on
        // the item pressed before it. Both go to the viewport, which receives a view's mouse
        // events and in whose coordinates visualItemRect answers.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(chosen).center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(chosen).center());
        QVERIFY(ended.wait(20000));
        QCOMPARE(errors_->errors, QStringList());
        QCOMPARE(Find<QLineEdit>(QStringLiteral("publishAddress"))->text(),
                 address.left(address.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral("s05"));
        QCOMPARE(Find<QLabel>(QStringLiteral("skinResult"))->text(),
                 QStringLiteral("Otwarto ") + Find<QLineEdit>(QStringLiteral("publishAddress"))->text());
        // The opened s05 is a copy of my_skin, so its colour is the one published at the start.
        QCOMPARE(Find<QLineEdit>(QStringLiteral("PageBg"))->text(), QStringLiteral("#102030"));
    }

    // Without PHP the gallery says how to install it instead of pictures.
    void withoutPhpTheGallerySaysHowToInstallIt()
    {
        // The list is put together by hand, as if read from a server, so the gallery can be tested
        // without the main window or a connection.
        ServerSkins skins {site_->target, {}, {}, 1};
        ListedSkin skin;
        skin.name = "my_skin";
        // Keeps the files at the skin's top level, such as "style.css", and leaves out those in a
        // subfolder, such as the pictures under "kv_img/". The files are moved out of a list that
        // is dropped after the loop.
        for (SkinFile& file : test::SkinWith({}))
            if (file.path.find('/') == std::string::npos)
                skin.documents.push_back(std::move(file));
        skins.skins.push_back(std::move(skin));
        // One entry to go with the one skin above; the two lists are filled in step.
        skins.readBacks.push_back({});
        QTemporaryDir emptyPath;
        const QByteArray path = qgetenv("PATH");
        // The search path now names an empty folder, so no php is found even on a machine that has
        // it. The old value was read first, to be put back at the end.
        qputenv("PATH", emptyPath.path().toLocal8Bit());
        {
            // The inner block ends the gallery's life before the search path is put back.
            ServerGallery gallery(nullptr, std::move(skins));
            QSignalSpy made(&gallery, &ServerGallery::picturesMade);
            gallery.ShowPictures();
            // The signal must come even though no picture can be made: it tells that the attempt
            // has ended, and the status text is read only after it.
            QVERIFY(made.wait(20000));
            const QString status = gallery.findChild<QLabel*>(QStringLiteral("galleryStatus"))->text();
            QVERIFY2(status.contains(QStringLiteral("apt-get install php-cli")), qPrintable(status));
        }
        qputenv("PATH", path);
    }

    // The real "Co się zmieni": every control named for a screen reader, and Enter cancels, so
    // nothing goes on a server by a stray key; "opublikuj" goes ahead.
    void theRealChangesWindowCancelsOnEnter()
    {
        PublishChanges changes;
        changes.target = site_->target;
        // The same file with two texts, "a {}" in the plan and "b {}" in the files to publish, so
        // the window has a difference to show.
        changes.plan.files.push_back({"style.css", PublishPlan::Change::Replaced, "a {}\r\n"});
        changes.files.push_back({"style.css", "b {}\r\n"});
        LiveSkinDialogBoxes boxes;
        QStringList unnamed;
        QString shown;
        // Only arranges the look. The zero timer fires once ConfirmChanges runs the dialog's event
        // loop, so this must be called before ConfirmChanges. By then this function has returned,
        // hence confirm is captured by value; what is captured by reference lives in the test
        // itself.
        const auto look = [&](bool confirm) {
            QTimer::singleShot(0, [&, confirm] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                shown = dialog->findChild<QTextBrowser*>(QStringLiteral("changesView"))->toPlainText();
                if (dialog->findChild<QTextBrowser*>(QStringLiteral("changesView"))->accessibleName().isEmpty())
                    unnamed << QStringLiteral("changesView");
                // A button without an accessible name is noted by its visible text, so a failure
                // tells which one it is.
                for (QPushButton* button : dialog->findChildren<QPushButton*>())
                    if (button->accessibleName().isEmpty())
                        unnamed << button->text();
                if (confirm)
                    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("confirmPublish")), Qt::LeftButton);
                else
                    QTest::keyClick(dialog, Qt::Key_Return);
            });
        };
        look(false);
        // Return is sent to the dialog itself and must come back as a no.
        QVERIFY(!boxes.ConfirmChanges(nullptr, changes));
        QVERIFY2(shown.contains(QStringLiteral("b {}")), qPrintable(shown));
        QCOMPARE(unnamed, QStringList());
        look(true);
        QVERIFY(boxes.ConfirmChanges(nullptr, changes));
    }

    // Cancelled while it reads, or refused by the server, an open changes nothing in the window.
    void aCancelledOrFailedOpenChangesNothing()
    {
        PublishFromOutside({"PageBg=#102030"});
        // Not the known hosts file the publish above used, so the server is new to this window and
        // the question about its key comes up, which is where the hook cancels.
        OpenWindow(folder_->Path() / "known_hosts");
        dialogs_->duringHostQuestion = [this] {
            QVERIFY(Find<QPushButton>(QStringLiteral("cancelPublish"))->isEnabled());
            // While one open is under way a second cannot be started, but it can be cancelled.
            QVERIFY(!Find<QPushButton>(QStringLiteral("openFromServer"))->isEnabled());
            QTest::mouseClick(Find(QStringLiteral("cancelPublish")), Qt::LeftButton);
        };
        ClickAndWait(QStringLiteral("openFromServer"));
        QCOMPARE(Status(), QStringLiteral("Otwieranie z serwera anulowane."));
        QCOMPARE(errors_->errors, QStringList());
        QVERIFY(!window_->Session().HasDocuments());
        // A QProgressBar whose minimum and maximum are both 0 shows a busy bar without end; a
        // maximum of 1 means the cancelled open has put it back to rest.
        QCOMPARE(Find<QProgressBar>(QStringLiteral("publishProgress"))->maximum(), 1);

        // Cleared so that the next open runs to the server's own answer even if the host question
        // is asked again.
        dialogs_->duringHostQuestion = nullptr;
        // Changes only the test's idea of the target: Address() now names a folder that was never
        // published, and the field is set anew below because it still holds the old address.
        site_->target.name = "no_such_skin";
        Find<QLineEdit>(QStringLiteral("publishAddress"))->setText(QString::fromStdString(site_->Address()));
        ClickAndWait(QStringLiteral("openFromServer"));
        QCOMPARE(Status(), QStringLiteral("Nie otwarto skórki z serwera."));
        QCOMPARE(errors_->errors.size(), 1);
        QVERIFY2(errors_->errors.front().startsWith(QStringLiteral("Na serwerze nie ma skórki ")),
                 qPrintable(errors_->errors.front()));
        QVERIFY(!window_->Session().HasDocuments());
        // Neither the cancelled nor the refused open put a question about unsaved work.
        QCOMPARE(questions_->saveQuestions, QStringList());
    }
};

// Supplies main, which runs the private slots as tests. The .moc file is included below because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(LiveSkinWindowTest)
#include "LiveSkinWindowTest.moc"
