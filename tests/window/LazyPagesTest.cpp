// The pages behind "Kolory" are filled only when first needed, so the window shows sooner:
// a page first shown shows all its controls at their defaults, and a run or a picked colour
// works the same whether or not a page was ever shown.
#include "WindowFixture.h"
#include "generator/words/SettingCaptions.h"

#include "generation/GenerationRun.h"
#include "generator/controls/CodeEditor.h"
#include "generator/controls/NumberField.h"
#include "settings/SettingTable.h"
#include "settings/SkinSettings.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace kelvora;
using kelvora::testing::WindowUnderTest;

namespace {

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What a field shows, whatever its kind, as the settings table writes a default.
QString Shown(QWidget* field)
{
    if (auto* box = qobject_cast<QCheckBox*>(field))
        return box->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    if (auto* number = qobject_cast<NumberField*>(field))
        return number->Text();
    return static_cast<QLineEdit*>(field)->text();
}

// The documents of a run with settings, line by line as the editors hold them.
std::vector<std::vector<std::string>> Generated(const SkinSettings& settings)
{
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(settings, documents, log);
    std::vector<std::vector<std::string>> lines;
    for (const SkinDocument& document : documents.documents)
        lines.push_back(document.lines);
    return lines;
}

std::vector<std::vector<std::string>> InEditors(const WindowUnderTest& ui)
{
    std::vector<std::vector<std::string>> lines;
    for (const SkinDocument& document : SkinDocumentSet().documents)
        lines.push_back(
            ui.Find<CodeEditor>(QStringLiteral("editor_") + QString::fromStdString(document.name))->Lines());
    return lines;
}

}  // namespace

class LazyPagesTest : public QObject {
    Q_OBJECT

private slots:
    void AtStartOnlyTheFrontPageIsFilled()
    {
        WindowUnderTest ui;
        QVERIFY(ui.exposed);
        QTabWidget* pages = ui.window->findChild<QTabWidget*>(QStringLiteral("pages"));
        QCOMPARE(pages->count(), 8);
        QVERIFY(!pages->widget(0)->findChildren<QWidget*>().isEmpty());
        for (int page = 1; page < pages->count(); ++page)
            QVERIFY2(pages->widget(page)->findChildren<QWidget*>().isEmpty(), qPrintable(pages->tabText(page)));
    }

    void APageFirstShownShowsItsControls_data()
    {
        QTest::addColumn<int>("page");
        for (int page = 1; page < 8; ++page)
            QTest::addRow("page %d", page) << page;
    }

    void APageFirstShownShowsItsControls()
    {
        QFETCH(int, page);
        WindowUnderTest ui;
        QTabWidget* pages = ui.window->findChild<QTabWidget*>(QStringLiteral("pages"));
        pages->setCurrentIndex(page);
        QWidget* shown = pages->widget(page);
        QVERIFY(shown->isVisible());
        const QList<QWidget*> children = shown->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QVERIFY(!children.isEmpty());
        for (QWidget* child : children)
            QVERIFY2(child->isVisible(), qPrintable(child->objectName()));
        for (const SettingInfo& info : SettingTable()) {
            if (static_cast<int>(CaptionOf(info.id).page) != page)
                continue;
            auto* field = shown->findChild<QWidget*>(Utf8(info.name));
            QVERIFY2(field && field->isVisible(), info.name.data());
            QCOMPARE(Shown(field), Utf8(info.defaultText));
        }
        // Showing a page leaves the others as they were.
        for (int other = 1; other < pages->count(); ++other)
            if (other != page)
                QVERIFY(pages->widget(other)->findChildren<QWidget*>().isEmpty());
    }

    // Commands work on the skin session, not on the pages: a run, a save and an undo fill no
    // page; "start" brings "Wygenerowano" to the front, which then fills itself.
    void CommandsFillNoPage()
    {
        WindowUnderTest ui;
        QTemporaryDir folder;
        ui.folderPicker->answer = folder.path();
        ui.window->SaveSkinClick();
        ui.window->UndoClick();
        ui.window->RedoClick();
        QTabWidget* pages = ui.window->findChild<QTabWidget*>(QStringLiteral("pages"));
        for (int page = 1; page < pages->count(); ++page)
            QVERIFY2(pages->widget(page)->findChildren<QWidget*>().isEmpty(), qPrintable(pages->tabText(page)));
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("style.css"))).size() > 0);
        QCOMPARE(InEditors(ui), Generated(SkinSettings()));
    }

    void ARunFromAFreshWindowUsesEveryDefault()
    {
        WindowUnderTest ui;
        ui.window->FlatSpeedButton1Click();
        QCOMPARE(ui.errorBox->errors, QStringList());
        QCOMPARE(InEditors(ui), Generated(SkinSettings()));
    }

    void AColourPickedBeforeItsPageWasShown()
    {
        WindowUnderTest ui;
        ui.colourDialog->answers.push_back(0x00FF00);
        ui.window->PickColour(SettingId::PageBg, Preview {});
        ui.window->FlatSpeedButton1Click();

        SkinSettings picked;
        picked.SetFromFieldText(SettingId::PageBg, "#00FF00");
        QCOMPARE(InEditors(ui), Generated(picked));
        QTabWidget* pages = ui.window->findChild<QTabWidget*>(QStringLiteral("pages"));
        pages->setCurrentIndex(static_cast<int>(SettingPage::General));
        QCOMPARE(ui.Field("PageBg")->text(), QStringLiteral("#00FF00"));
        QVERIFY(ui.Field("PageBg")->isVisible());
    }
};

QTEST_MAIN(LazyPagesTest)

#include "LazyPagesTest.moc"
