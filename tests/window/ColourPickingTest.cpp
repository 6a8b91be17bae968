// The 51 colour triggers: which control opens the colour dialog, what the field shows after
// a pick, and which one preview property follows the picked colour.
#include "WindowFixture.h"
#include "generator/words/SettingCaptions.h"

#include "generator/pages/Preview.h"
#include "settings/ColourText.h"
#include "settings/SettingTable.h"

#include <QAbstractButton>
#include <QLabel>

#include <map>
#include <utility>

using namespace kelvora;
using kelvora::testing::WindowUnderTest;

Q_DECLARE_METATYPE(kelvora::PreviewProperty)

namespace {

// One row of the table below. Both names are object names the window is searched by, and two rows
// may share an element as long as their properties differ.
struct PreviewCase {
    const char* setting;
    const char* element;
    PreviewProperty property;
};

// The 19 previews: the element that stands for each setting and the property that follows.
constexpr PreviewCase kPreviews[] = {
    {"LeftBlockTitleBg", "leftTitleStrip", PreviewProperty::Fill},
    {"LeftBlockTextBg", "leftBodyBox", PreviewProperty::Fill},
    {"RightBlockTitleBg", "rightTitleStrip", PreviewProperty::Fill},
    {"RightBlockTextBg", "rightBodyBox", PreviewProperty::Fill},
    {"MainBlockTitleBg", "mainTitleStrip", PreviewProperty::Fill},
    {"MainBlockTextBg", "mainBodyBox", PreviewProperty::Fill},
    {"NewsTitleBg", "newsTitleStrip", PreviewProperty::Fill},
    {"NewsTextBg", "newsBodyBox", PreviewProperty::Fill},
    {"NewsPosterBg", "newsPosterBar", PreviewProperty::Fill},
    {"CalendarTitleText", "calendarMonth", PreviewProperty::TextColour},
    {"CalendarWeekdayBg", "calendarWeekdays", PreviewProperty::BackgroundColour},
    {"CalendarWeekdayText", "calendarWeekdays", PreviewProperty::TextColour},
    {"CalendarTodayBg", "calendarToday", PreviewProperty::BackgroundColour},
    {"CalendarTodayText", "calendarToday", PreviewProperty::TextColour},
    {"CalendarDayText", "calendarDays", PreviewProperty::TextColour},
    {"TextAreaText", "sampleTextArea", PreviewProperty::TextColour},
    {"TextAreaBg", "sampleTextArea", PreviewProperty::BackgroundColour},
    {"InputText", "sampleInput", PreviewProperty::TextColour},
    {"InputBg", "sampleInput", PreviewProperty::BackgroundColour},
};

// Gives null for a setting without a preview, which the pick test takes to mean that no preview
// may change.
const PreviewCase* PreviewOf(std::string_view setting)
{
    for (const PreviewCase& preview : kPreviews) {
        if (setting == preview.setting)
            return &preview;
    }
    return nullptr;
}

// Every preview property the window shows, so a test can tell which of them changed.
using PreviewColours = std::map<std::pair<QString, PreviewProperty>, QColor>;

// Reads the colours from the live window, so a test calls it before and after an action and
// compares the two maps whole. The key pairs element with property, which keeps the background and
// the text of "calendarWeekdays" as two entries.
PreviewColours AllPreviewColours(const WindowUnderTest& ui)
{
    PreviewColours colours;
    for (const PreviewCase& preview : kPreviews) {
        const QString element = QString::fromUtf8(preview.element);
        colours[{element, preview.property}] = PreviewColour({ui.Find(element), preview.property});
    }
    return colours;
}

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The control a user clicks to pick the colour of a setting.
QWidget* TriggerOf(const WindowUnderTest& ui, const SettingInfo& info)
{
    // On this page the field only takes text and a button beside it picks: LeftBlockTitleBg is
    // picked through "pick_LeftBlockTitleBg". On the other pages the field is its own trigger, so
    // InputBg gives the widget "InputBg".
    if (CaptionOf(info.id).page == SettingPage::Colours)
        return ui.Find(QStringLiteral("pick_") + Utf8(info.name));
    return ui.Find(Utf8(info.name));
}

}  // namespace

// Qt Test runs a slot once for each row that the slot of the same name plus "_data" adds. Each
// test builds its own window, so no pick carries over to the next row. The tests steer the dialog
// through answers, what it returns in order, and owners, which grows by one with each opening.
class ColourPickingTest : public QObject {
    Q_OBJECT

private slots:
    void everyTriggerPicksIntoItsFieldAndOnePreview_data()
    {
        QTest::addColumn<QString>("setting");
        int colourSettings = 0;
        for (const SettingInfo& info : SettingTable()) {
            if (info.type != SettingType::Colour)
                continue;
            ++colourSettings;
            // newRow takes a C string, so this relies on the names in the setting table ending in
            // a null character.
            QTest::newRow(info.name.data()) << Utf8(info.name);
        }
        // A colour setting added to or dropped from the table would otherwise only change the
        // number of rows, and nobody would notice.
        QCOMPARE(colourSettings, 51);
    }
    void everyTriggerPicksIntoItsFieldAndOnePreview()
    {
        QFETCH(QString, setting);
        const SettingInfo& info = InfoOf(*FindSetting(setting.toStdString()));
        WindowUnderTest ui;
        QWidget* trigger = TriggerOf(ui, info);
        QVERIFY(trigger);
        QLineEdit* field = ui.Field(info.name.data());
        const QString before = field->text();
        // Taken before the first click, so one snapshot serves both the cancelled and the accepted
        // pick.
        const PreviewColours previewsBefore = AllPreviewColours(ui);

        // A cancelled dialog changes nothing.
        ui.colourDialog->answers = {std::nullopt};
        ui.Click(trigger);
        QCOMPARE(ui.colourDialog->owners.size(), std::size_t(1));
        QCOMPARE(ui.colourDialog->owners.front(), ui.window.get());
        QCOMPARE(field->text(), before);
        QVERIFY(AllPreviewColours(ui) == previewsBefore);

        // 18, 171 and 239 are 12, AB and EF in hexadecimal. Three different channels would show up
        // a swap of red, green and blue in the field's text.
        ui.colourDialog->answers = {ColourValue(18, 171, 239)};
        ui.Click(trigger);
        // owners keeps the cancelled opening too, hence two.
        QCOMPARE(ui.colourDialog->owners.size(), std::size_t(2));
        QCOMPARE(field->text(), QStringLiteral("#12ABEF"));

        // Only the picked setting's own entry is replaced, so comparing the whole map also proves
        // that the other 18 stayed as they were. Without a preview the map must equal the
        // snapshot.
        PreviewColours expected = previewsBefore;
        if (const PreviewCase* preview = PreviewOf(info.name))
            expected[{QString::fromUtf8(preview->element), preview->property}] = QColor(18, 171, 239);
        QVERIFY(AllPreviewColours(ui) == expected);
    }

    void clickToPickFieldsShowTheirPointer_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("cursor");
        for (const SettingInfo& info : SettingTable()) {
            if (info.type != SettingType::Colour || CaptionOf(info.id).page == SettingPage::Colours)
                continue;
            // The form samples keep the text cursor of a real input, although a click on them
            // picks a colour; the other click-to-pick fields show a hand.
            const Qt::CursorShape cursor =
                CaptionOf(info.id).page == SettingPage::FormObjects ? Qt::IBeamCursor : Qt::PointingHandCursor;
            QTest::newRow(info.name.data()) << Utf8(info.name) << int(cursor);
        }
    }
    void clickToPickFieldsShowTheirPointer()
    {
        QFETCH(QString, setting);
        QFETCH(int, cursor);
        WindowUnderTest ui;
        QCOMPARE(int(ui.Find(setting)->cursor().shape()), cursor);
    }

    // Qt Test pairs this with its test by name, so the two need not stand next to each other.
    void clickIntoAFieldOnKoloryOpensNothing_data()
    {
        QTest::addColumn<QString>("setting");
        for (const SettingInfo& info : SettingTable()) {
            if (info.type == SettingType::Colour && CaptionOf(info.id).page == SettingPage::Colours)
                QTest::newRow(info.name.data()) << Utf8(info.name);
        }
    }
    // From the keyboard a click-to-pick field opens the dialog as a click does; a field on
    // "Kolory", which has its pick button, takes the keys as text.
    void pickKeysOpenTheDialogFromAClickToPickField_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("key");
        // Three settings with three keys give nine rows, named like "PageBg Enter".
        for (const char* setting : {"PageBg", "Uni1Text", "InputBg"}) {
            for (const auto& [name, key] : {std::pair {"Enter", Qt::Key_Return}, std::pair {"Space", Qt::Key_Space},
                                            std::pair {"F4", Qt::Key_F4}})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QString::fromUtf8(setting), QString::fromUtf8(name))))
                    << QString::fromUtf8(setting) << int(key);
        }
    }
    void pickKeysOpenTheDialogFromAClickToPickField()
    {
        QFETCH(QString, setting);
        QFETCH(int, key);
        WindowUnderTest ui;
        QLineEdit* field = ui.Field(setting.toUtf8().constData());
        // The page has to be in front first, because a field on a hidden tab page cannot take the
        // focus.
        ui.ShowPageOf(field);
        field->setFocus();
        ui.colourDialog->answers = {ColourValue(1, 2, 3)};
        QTest::keyClick(field, Qt::Key(key));
        QCOMPARE(ui.colourDialog->owners.size(), std::size_t(1));
        // Each channel is padded to two digits: 1, 2, 3 gives 010203, not 123.
        QCOMPARE(field->text(), QStringLiteral("#010203"));
    }
    void pickKeysTypeIntoAFieldOnKolory()
    {
        WindowUnderTest ui;
        QLineEdit* field = ui.Field("LeftBlockTitleBg");
        ui.ShowPageOf(field);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_F4);
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(ui.colourDialog->owners.empty());
    }

    // The samples on the block previews are drawn in the colour the portal draws text on that
    // background, so a dark design shows them readable; the defaults keep them black.
    void sampleTextsTakeThePortalsTextColourForTheirBackground()
    {
        WindowUnderTest ui;
        // Reads the label's palette at the time of the call, so the same lambda serves before and
        // after each change.
        const auto textOf = [&](const char* sample) {
            return ui.Find<QLabel>(QString::fromUtf8(sample))->palette().color(QPalette::WindowText);
        };
        for (const char* sample : {"leftTitleSample", "leftBodySample", "mainBodySample", "newsBodySample",
                                   "newsPosterSample"})
            QCOMPARE(textOf(sample), QColor(Qt::black));
        // Three settings feed the samples: TitleText the block titles and the news poster,
        // BlockText the side block's body, IndexBodyText the main and news bodies. Each is given
        // in another notation (hexadecimal, rgb() and a colour name), so all three have to be
        // understood. Setting the text is enough here; no pick is needed.
        ui.Field("TitleText")->setText(QStringLiteral("#E0E4EA"));
        ui.Field("BlockText")->setText(QStringLiteral("rgb(200, 201, 202)"));
        ui.Field("IndexBodyText")->setText(QStringLiteral("white"));
        QCOMPARE(textOf("leftTitleSample"), QColor(0xE0, 0xE4, 0xEA));
        QCOMPARE(textOf("rightTitleSample"), QColor(0xE0, 0xE4, 0xEA));
        QCOMPARE(textOf("newsPosterSample"), QColor(0xE0, 0xE4, 0xEA));
        QCOMPARE(textOf("leftBodySample"), QColor(200, 201, 202));
        QCOMPARE(textOf("mainBodySample"), QColor(Qt::white));
        QCOMPARE(textOf("newsBodySample"), QColor(Qt::white));
        // Text that is no colour brings the sample back to black; it does not keep the white of
        // the last readable value.
        ui.Field("IndexBodyText")->setText(QStringLiteral("no colour"));
        QCOMPARE(textOf("mainBodySample"), QColor(Qt::black));
    }

    void clickIntoAFieldOnKoloryOpensNothing()
    {
        QFETCH(QString, setting);
        WindowUnderTest ui;
        // Clicks the field itself, not what TriggerOf gives, which on this page would be the
        // button.
        ui.Click(ui.Find(setting));
        QVERIFY(ui.colourDialog->owners.empty());
    }

    void pickButtonsAreZmAndOnceKolor()
    {
        WindowUnderTest ui;
        for (const SettingInfo& info : SettingTable()) {
            // Outside this page TriggerOf returns the field, and the cast to a button below would
            // give null.
            if (info.type != SettingType::Colour || CaptionOf(info.id).page != SettingPage::Colours)
                continue;
            auto* button = qobject_cast<QAbstractButton*>(TriggerOf(ui, info));
            QVERIFY(button);
            // A single button carries the longer word and is 8 pixels wider for it; the height is
            // the same for both.
            const bool kolor = info.id == SettingId::LeftBlockBorderColor;
            QCOMPARE(button->text(), kolor ? QStringLiteral("Kolor") : QStringLiteral("Zm"));
            QCOMPARE(button->size(), kolor ? QSize(33, 17) : QSize(25, 17));
        }
    }

    void typedColourRepaintsNoPreview_data()
    {
        QTest::addColumn<QString>("setting");
        for (const PreviewCase& preview : kPreviews)
            QTest::newRow(preview.setting) << QString::fromUtf8(preview.setting);
    }
    // Previews follow a pick, not the text of the field, unlike the sample texts, which follow
    // what the field holds. The rows cover fields with a pick button and click-to-pick fields
    // alike.
    void typedColourRepaintsNoPreview()
    {
        QFETCH(QString, setting);
        WindowUnderTest ui;
        QLineEdit* field = ui.Find<QLineEdit>(setting);
        ui.ShowPageOf(field);
        const PreviewColours before = AllPreviewColours(ui);
        field->setFocus();
        // Selects the old value, so that the keys replace it instead of being inserted into it.
        // Real key events are sent, since setText would skip the way a user's typing takes through
        // the field.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("#00FF00"));
        QCOMPARE(field->text(), QStringLiteral("#00FF00"));
        QVERIFY(AllPreviewColours(ui) == before);
        // Matters for the click-to-pick fields, where Enter, Space and F4 do open the dialog:
        // ordinary characters must not.
        QVERIFY(ui.colourDialog->owners.empty());
    }

    void pickReplacesTypedText()
    {
        WindowUnderTest ui;
        QLineEdit* field = ui.Field("LeftBlockTitleBg");
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        // Leaves a colour name in the field, so the pick has to replace text of another notation
        // and length. 128 is 80 in hexadecimal, which gives #FF8000.
        QTest::keyClicks(field, QStringLiteral("red"));
        ui.colourDialog->answers = {ColourValue(255, 128, 0)};
        ui.Click(ui.Find(QStringLiteral("pick_LeftBlockTitleBg")));
        QCOMPARE(field->text(), QStringLiteral("#FF8000"));
    }

    // The weekday row and "16" each carry two previews; a pick changes only its own.
    void twoPreviewsOnOneLabelStayApart_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("label");
        QTest::newRow("weekday row") << QStringLiteral("CalendarWeekdayBg") << QStringLiteral("CalendarWeekdayText")
                                     << QStringLiteral("calendarWeekdays");
        QTest::newRow("today") << QStringLiteral("CalendarTodayBg") << QStringLiteral("CalendarTodayText")
                               << QStringLiteral("calendarToday");
    }
    // Both colours live in one palette of one label, the background as Window and the text as
    // WindowText. A pick that rebuilt the palette from its own colour alone would lose the other
    // one, so both are checked after each click.
    void twoPreviewsOnOneLabelStayApart()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, label);
        WindowUnderTest ui;
        auto* element = ui.Find<QLabel>(label);
        // One answer for each click below, in this order: red for the background, then blue for
        // the text.
        ui.colourDialog->answers = {ColourValue(255, 0, 0), ColourValue(0, 0, 255)};
        ui.Click(ui.Find(first));
        QCOMPARE(element->palette().color(QPalette::Window), QColor(255, 0, 0));
        // White is the default text colour of both labels, so it shows that the background pick
        // left the text alone.
        QCOMPARE(element->palette().color(QPalette::WindowText), QColor(Qt::white));
        ui.Click(ui.Find(second));
        // The red of the first pick has to outlast the second.
        QCOMPARE(element->palette().color(QPalette::Window), QColor(255, 0, 0));
        QCOMPARE(element->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    }
};

// Supplies main() with the application object that widgets need before they are created. The class
// is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(ColourPickingTest)
#include "ColourPickingTest.moc"
