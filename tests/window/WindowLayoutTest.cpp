// What the user sees right after start: the frame, the header, the pages in their order,
// every field at its default and every preview in its first look.
#include "WindowFixture.h"
#include "generator/words/SettingCaptions.h"

#include "generation/BuildConstants.h"
#include "generator/controls/CodeEditor.h"
#include "generator/controls/NumberField.h"
#include "generator/pages/Preview.h"
#include "settings/SettingTable.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QToolButton>

using namespace kelvora;
using kelvora::testing::WindowUnderTest;

namespace {

// A string_view need not end in a zero byte, so its length is passed along.
QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A banner that records what the window asked of it.
class FakeBanner : public BannerView {
public:
    // The widget is made as a child of parent, so Qt deletes it together with the parent and this
    // class must not.
    explicit FakeBanner(QWidget* parent) : widget_(new QWidget(parent)) {}
    QWidget* Widget() override { return widget_; }
    void Navigate(const QUrl& url) override { navigated.push_back(url); }

    // Addresses in the order they were asked for; the size tells how often the window navigated.
    std::vector<QUrl> navigated;

private:
    QWidget* widget_;
};

}  // namespace

// Most tests open a fresh WindowUnderTest and compare controls, found by object name, with fixed
// values or with the setting table. Find fills the pages not shown yet, so controls on pages
// behind the front one can be checked too. Object names are thus part of what these tests rely on:
// renaming a control breaks its lookup.
class WindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void frameStartsAtItsPlaceAndMayBeEnlarged()
    {
        WindowUnderTest ui;
        QCOMPARE(ui.window->windowTitle(), QStringLiteral("Kelvora Skin Generator 0.8 RC1"));
        QCOMPARE(ui.window->size(), QSize(886, 594));
        // The start size is also the smallest, so the window can only be made larger.
        QCOMPARE(ui.window->minimumSize(), QSize(886, 594));
        QVERIFY(ui.window->maximumSize().width() > 886 && ui.window->maximumSize().height() > 594);
        QCOMPARE(ui.window->pos(), QPoint(98, 90));
        const Qt::WindowFlags flags = ui.window->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(ui.window->statusBar()->height(), 19);
        // The heights add up to the window's: 73 above the pages, 502 for them and 19 for the
        // status bar make 594.
        QCOMPARE(ui.Pages()->geometry(), QRect(0, 73, 886, 502));
    }

    // Larger, the editors and the preview's view take the room; every other control stays
    // where it was, and back at the start size everything stands exactly as before.
    void enlargedTheEditorsAndThePreviewGrowAndTheRestStays()
    {
        WindowUnderTest ui;
        // All pages must exist before anything is measured, or controls built later would be
        // absent from the first map and present in the second.
        ui.window->BuildAllPages();
        ui.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(ui.window.get()));
        // Maps object names to rectangles in window coordinates, so a control that stays put
        // inside a moved parent still counts as moved. Widgets without a name are left out, as
        // they would all share one key.
        const auto geometries = [&] {
            std::map<QString, QRect> all;
            for (QWidget* widget : ui.window->findChildren<QWidget*>()) {
                if (!widget->objectName().isEmpty())
                    all[widget->objectName()] = QRect(widget->mapTo(widget->window(), QPoint()), widget->size());
            }
            return all;
        };
        // A page of a tab control takes its size when it comes to the front.
        const auto shownSize = [&](const char* name) {
            QWidget* widget = ui.Find(QString::fromUtf8(name));
            ui.ShowPageOf(widget);
            // The editors sit in the inner tab control and need a second switch; previewStack lies
            // outside it, so showing its page is enough.
            if (ui.GeneratedTabs()->isAncestorOf(widget))
                ui.GeneratedTabs()->setCurrentWidget(widget);
            // Lets pending resize and layout events run before the size is read.
            QCoreApplication::processEvents();
            return widget->size();
        };
        const std::vector<const char*> growing {"editor_index.php", "editor_style.css", "previewStack"};
        std::map<std::string, QSize> startSizes;
        for (const char* name : growing)
            startSizes[name] = shownSize(name);
        // Measuring brought other pages to the front. Going back to the first page makes this map
        // comparable with the one taken after the resize.
        ui.Pages()->setCurrentIndex(0);
        const std::map<QString, QRect> atStart = geometries();

        // 300 wider and 200 higher than 886 by 594, so the pages go from 886 by 502 to 1186 by
        // 702.
        ui.window->resize(1186, 794);
        // The new size may arrive with later events, so the comparison is repeated while events
        // are handled until it holds or the time runs out.
        QTRY_COMPARE(ui.Pages()->geometry(), QRect(0, 73, 1186, 702));
        const std::map<QString, QRect> larger = geometries();
        for (const char* stays : {"start", "progress", "PageBg", "LeftBlockTitleBg", "saveSkin", "TargetFolder",
                                  "headerTitle", "WebBrowser1"}) {
            const QString key = QString::fromUtf8(stays);
            // Checked first because at() throws for a missing key; this way the failure names the
            // control.
            QVERIFY2(atStart.contains(key), stays);
            QCOMPARE(larger.at(key), atStart.at(key));
        }
        // The growing controls must take up the whole enlargement, 300 across and 200 down, with
        // none of it lost to margins.
        for (const char* name : growing)
            QCOMPARE(shownSize(name), startSizes[name] + QSize(300, 200));
        // pos() is relative to the parent while atStart holds window coordinates, so the page's
        // own place is subtracted. The control then has to be 300 further right and no lower,
        // which means it follows the right edge.
        QCOMPARE(ui.Find(QStringLiteral("colourCheck"))->pos(), atStart.at(QStringLiteral("colourCheck")).topLeft()
                     - ui.Find(QStringLiteral("previewPage"))->mapTo(ui.window.get(), QPoint()) + QPoint(300, 0));

        // Shrinking again checks that the sizes are worked out from the window's size and do not
        // build up with repeated resizing.
        ui.window->resize(886, 594);
        QTRY_COMPARE(ui.Pages()->geometry(), QRect(0, 73, 886, 502));
        for (const char* name : growing)
            QCOMPARE(shownSize(name), startSizes[name]);
    }

    void headerHoldsIconTitleAndBannerPlace()
    {
        WindowUnderTest ui;
        auto* icon = ui.Find<QLabel>(QStringLiteral("headerIcon"));
        QCOMPARE(icon->geometry(), QRect(0, 16, 32, 32));
        const QImage bundled(QStringLiteral(":/icon/kelvora-skin-generator-32.png"));
        // Without this check, a missing picture could equal an icon that is empty as well.
        QVERIFY(!bundled.isNull());
        // Both images are brought to one pixel format, so that a difference in storage alone does
        // not fail the comparison.
        QCOMPARE(icon->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 bundled.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        auto* title = ui.Find<QLabel>(QStringLiteral("headerTitle"));
        QCOMPARE(title->text(), QStringLiteral("Kelvora Skin Generator"));
        QCOMPARE(title->x(), 40);
        QCOMPARE(title->font().pixelSize(), 27);
        QVERIFY(title->font().bold() && title->font().italic());
        QCOMPARE(title->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
        // right() is the last column the title covers, so below 408 means that it ends before the
        // banner's place begins.
        QVERIFY(title->geometry().right() < 408);
        // The place is there even though this window was given no banner service. It ends at 408 +
        // 470 = 878, 8 short of the window's width.
        QCOMPARE(ui.Find(QStringLiteral("WebBrowser1"))->geometry(), QRect(408, 1, 470, 62));
    }

    void clickOnTitleOrIconAsksForAbout()
    {
        WindowUnderTest ui;
        // The spy keeps counting across both clicks, which is why the second check expects 2.
        QSignalSpy about(ui.window.get(), &TForm4::aboutRequested);
        QTest::mouseClick(ui.Find(QStringLiteral("headerTitle")), Qt::LeftButton);
        QCOMPARE(about.count(), 1);
        QTest::mouseClick(ui.Find(QStringLiteral("headerIcon")), Qt::LeftButton);
        QCOMPARE(about.count(), 2);
    }

    void bannerIsMadeInTheHeaderAndLoadsTheBannerPage()
    {
        // The banner service has to be in place before the window is constructed, so this test
        // builds TForm4 itself instead of using WindowUnderTest.
        FakeBanner* banner = nullptr;
        QWidget* bannerParent = nullptr;
        ErrorReporter* bannerErrors = nullptr;
        WindowServices services;
        services.errorBox = std::make_unique<kelvora::testing::FakeErrorBox>();
        // Taken before the services are moved into the window, since the unique_ptr here is empty
        // afterwards.
        ErrorReporter* windowErrors = services.errorBox.get();
        services.makeBanner = [&](QWidget* parent, ErrorReporter& errors) {
            bannerParent = parent;
            bannerErrors = &errors;
            auto made = std::make_unique<FakeBanner>(parent);
            // A plain pointer is kept because ownership goes to the window with the return. It is
            // valid as long as the window keeps the banner.
            banner = made.get();
            return made;
        };
        TForm4 window(std::move(services));
        QCOMPARE(bannerParent, window.findChild<QWidget*>(QStringLiteral("header")));
        // The banner must report its errors through the same reporter that the window was given.
        QCOMPARE(bannerErrors, windowErrors);
        QCOMPARE(banner->Widget()->geometry(), QRect(408, 1, 470, 62));
        // No event loop has run yet, so the single navigation must have been asked for during
        // construction.
        QCOMPARE(banner->navigated.size(), std::size_t(1));
        QCOMPARE(banner->navigated.front(), QUrl(QString::fromUtf8(build::kBannerPageUrl)));
    }

    void pagesInTheirOrderWithKoloryAndTheSavePageInFront()
    {
        WindowUnderTest ui;
        const QStringList pages {QStringLiteral("Kolory"),       QStringLiteral("Ogólne"),
                                 QStringLiteral("Czcionki"),     QStringLiteral("Form Objects"),
                                 QStringLiteral("Szerokość"),    QStringLiteral("Generowanie Skina"),
                                 QStringLiteral("Wygenerowano"), QStringLiteral("Podgląd")};
        // The count is compared first, so an extra page fails the test even when the listed ones
        // are right.
        QCOMPARE(ui.Pages()->count(), pages.size());
        for (int i = 0; i < pages.size(); ++i)
            QCOMPARE(ui.Pages()->tabText(i), pages[i]);
        QCOMPARE(ui.Pages()->currentIndex(), 0);

        const QStringList inner {QStringLiteral("index.php"),   QStringLiteral("normal.php"),
                                 QStringLiteral("no_menu.php"), QStringLiteral("functions.inc.php"),
                                 QStringLiteral("style.css"),   QStringLiteral("Zapisywanie skórki")};
        QCOMPARE(ui.GeneratedTabs()->count(), inner.size());
        for (int i = 0; i < inner.size(); ++i)
            QCOMPARE(ui.GeneratedTabs()->tabText(i), inner[i]);
        // Index 5 is the last of the six tabs, the save page. The fixture also depends on its
        // being last, as ClickOnSavePage selects count() - 1.
        QCOMPARE(ui.GeneratedTabs()->currentIndex(), 5);
    }

    void everyFieldShowsItsDefaultOnItsPageAndInItsGroup()
    {
        WindowUnderTest ui;
        // The loop follows the setting table, so a setting added there is checked here without a
        // change. It needs a control whose object name is the setting's name.
        for (const SettingInfo& info : SettingTable()) {
            const QString name = Utf8(info.name);
            QWidget* field = ui.Find(name);
            QVERIFY2(field, qPrintable(name));
            // Stays false when no page contains the field, so a control placed outside the pages
            // fails as well as one on the wrong page.
            bool onItsPage = false;
            for (int i = 0; i < ui.Pages()->count(); ++i) {
                if (ui.Pages()->widget(i)->isAncestorOf(field))
                    onItsPage = ui.Pages()->tabText(i) == Utf8(PageCaption(CaptionOf(info.id).page));
            }
            QVERIFY2(onItsPage, qPrintable(name));
            if (!CaptionOf(info.id).group.empty()) {
                // The group box must be the direct parent; a field wrapped in another widget
                // inside the box would fail. Settings with an empty group caption skip this check.
                auto* group = qobject_cast<QGroupBox*>(field->parentWidget());
                QVERIFY2(group && group->title() == Utf8(CaptionOf(info.id).group), qPrintable(name));
            }
            switch (info.type) {
            case SettingType::Colour:
            case SettingType::Text:
                QCOMPARE(qobject_cast<QLineEdit*>(field)->text(), Utf8(info.defaultText));
                break;
            case SettingType::Integer:
                // Number fields are read through their own Text(), because the named control is
                // the NumberField and not the line edit within it.
                QCOMPARE(qobject_cast<NumberField*>(field)->Text(), Utf8(info.defaultText));
                break;
            case SettingType::Flag:
                // Flags are expected to start unticked whatever the table's default text says;
                // that text is not looked at here.
                QVERIFY(!qobject_cast<QCheckBox*>(field)->isChecked());
                QCOMPARE(qobject_cast<QCheckBox*>(field)->text(), QStringLiteral("%"));
                break;
            }
        }
    }

    void previewsStartInTheirFirstLook_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        // A default QColor is invalid, and the test takes that as "do not check this colour".
        const QColor none;
        for (const char* block : {"left", "right", "main", "news"}) {
            for (const char* part : {"TitleStrip", "BodyBox"}) {
                // Joins names such as "left" and "TitleStrip" into "leftTitleStrip"; four blocks
                // with two parts each give eight rows.
                const QString name = QString::fromUtf8(block) + QString::fromUtf8(part);
                QTest::newRow(qPrintable(name)) << name << none << QColor(Qt::white);
            }
        }
        QTest::newRow("poster bar") << QStringLiteral("newsPosterBar") << none << QColor(Qt::white);
        QTest::newRow("month title") << QStringLiteral("calendarMonth") << QColor(Qt::black) << none;
        QTest::newRow("weekday row") << QStringLiteral("calendarWeekdays") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("day block") << QStringLiteral("calendarDays") << QColor(Qt::black) << none;
        QTest::newRow("today") << QStringLiteral("calendarToday") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("sample text area") << QStringLiteral("sampleTextArea") << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("sample input") << QStringLiteral("sampleInput") << QColor(Qt::black) << QColor(Qt::white);
    }
    void previewsStartInTheirFirstLook()
    {
        QFETCH(QString, element);
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        WindowUnderTest ui;
        QWidget* widget = ui.Find(element);
        QVERIFY(widget);
        if (text.isValid())
            QCOMPARE(PreviewColour({widget, PreviewProperty::TextColour}), text);
        if (background.isValid()) {
            // A PreviewRect shows its colour as a fill, the other widgets as a background, so the
            // property to read depends on the widget's type.
            const PreviewProperty property =
                dynamic_cast<PreviewRect*>(widget) ? PreviewProperty::Fill : PreviewProperty::BackgroundColour;
            QCOMPARE(PreviewColour({widget, property}), background);
        }
    }

    void blockPreviewsCarryTheirSampleTexts()
    {
        WindowUnderTest ui;
        QLabel* today = ui.Find<QLabel>(QStringLiteral("calendarToday"));
        QCOMPARE(today->text(), QStringLiteral("16"));
        QCOMPARE(today->size(), QSize(12, 13));
        // The space at the end belongs to the expected text.
        QCOMPARE(ui.Find<QLabel>(QStringLiteral("calendarWeekdays"))->text(), QStringLiteral("Nd Pn Wt Sr Cz Pt So "));
        QCOMPARE(ui.Find(QStringLiteral("calendarDays"))->size(), QSize(99, 65));
        // The title strip and body box of the left block share the width 169, and the main box and
        // the news poster bar share 449.
        QCOMPARE(ui.Find(QStringLiteral("leftTitleStrip"))->size(), QSize(169, 17));
        QCOMPARE(ui.Find(QStringLiteral("leftBodyBox"))->size(), QSize(169, 61));
        QCOMPARE(ui.Find(QStringLiteral("mainBodyBox"))->size(), QSize(449, 61));
        QCOMPARE(ui.Find(QStringLiteral("newsPosterBar"))->size(), QSize(449, 17));
        QCOMPARE(ui.Find(QStringLiteral("sampleTextArea"))->size(), QSize(185, 89));
        QCOMPARE(ui.Find(QStringLiteral("sampleInput"))->size(), QSize(217, 19));
        QCOMPARE(ui.Find(QStringLiteral("scrollbarPicture"))->size(), QSize(146, 205));
        QCOMPARE(ui.Find<QPlainTextEdit>(QStringLiteral("sampleTextArea"))->toPlainText(),
                 QStringLiteral("to jest przykład komponentu \ntextarea"));
        QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("sampleInput"))->text(), QStringLiteral("przykład input'a"));
    }

    void editorsProgressAndTargetFolderStartEmpty()
    {
        WindowUnderTest ui;
        for (const char* document : {"index.php", "normal.php", "no_menu.php", "functions.inc.php", "style.css"}) {
            auto* editor = ui.Find<CodeEditor>(QStringLiteral("editor_") + QString::fromUtf8(document));
            QVERIFY(editor);
            // An untouched editor must give no lines at all, not one empty line. The undo tests
            // rely on this when they compare the editors with an empty SkinDocumentSet.
            QVERIFY(editor->Lines().empty());
        }
        auto* progress = ui.Find<QListWidget>(QStringLiteral("progress"));
        QCOMPARE(progress->count(), 0);
        QCOMPARE(progress->size(), QSize(473, 156));
        // The scroll bar must stay hidden however many entries the list gets.
        QCOMPARE(progress->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("TargetFolder"))->text(), QString());
    }

    // The left group's border and the three border fields without a setting.
    void disabledBorderFieldsAlwaysShowZero_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"LeftBlockBorder", "RightBlockBorderUnused", "MainBlockBorderUnused", "NewsBorderUnused"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }
    void disabledBorderFieldsAlwaysShowZero()
    {
        QFETCH(QString, name);
        WindowUnderTest ui;
        auto* field = ui.Find<NumberField>(name);
        QVERIFY(field);
        // The page is brought to the front so that the clicks below meet a visible control, and
        // being disabled is what stops them.
        ui.ShowPageOf(field);
        QVERIFY(!field->isEnabled());
        QCOMPARE(field->size(), QSize(73, 20));
        // A click, typed digits, the Up key and the arrow buttons are tried in turn, and the text
        // is compared once at the end. Digits that got through would leave something like 57 in
        // place of 0.
        QTest::mouseClick(field->Edit(), Qt::LeftButton);
        QTest::keyClicks(field->Edit(), QStringLiteral("57"));
        QTest::keyClick(field->Edit(), Qt::Key_Up);
        for (QToolButton* arrow : field->findChildren<QToolButton*>())
            QTest::mouseClick(arrow, Qt::LeftButton);
        QCOMPARE(field->Text(), QStringLiteral("0"));
    }
};

// Runs the slots under a QApplication, which the widgets need before the first of them is made.
QTEST_MAIN(WindowLayoutTest)
#include "WindowLayoutTest.moc"
