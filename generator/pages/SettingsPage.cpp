/*
 * Builds a settings page from its layout table: the group boxes with their fields, then in some
 * groups a sample of what the settings do. Build takes the groups in order; MakeGroup has the
 * shared SettingFields make the controls, and AddSample picks the sample that the table names. The
 * samples are registered with the Swatches object that SettingFields owns, which is how a changed
 * setting reaches them. Fields come before samples, because the calendar sample moves two of them.
 * Positions are fixed pixels, so the constants here and the layout tables have to agree.
 */
#include "generator/pages/SettingsPage.h"

#include "generator/controls/Fonts.h"
#include "generator/controls/Hints.h"
#include "generator/controls/NumberField.h"
#include "generator/controls/Utf8.h"
#include "generator/pages/Preview.h"
#include "generator/pages/ScrollbarPicture.h"
#include "generator/pages/SettingFields.h"
#include "generator/words/SettingCaptions.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextLayout>

#include <cmath>

namespace kelvora {
namespace {

using Id = SettingId;

// Where the previews of the block groups on "Kolory" stand.
constexpr int kSideBorderTop = 118;
// The preview takes 81 from here, 17 for the strip, 3 for the gap and 61 for the box, and ends at
// 233 in a side group 265 high.
constexpr int kSidePreviewTop = 152;
// Clears the second colour field of the centre groups: it ends at 272, and its pick button runs
// from 276 to 301.
constexpr int kCentreBorderX = 312;
// In the news group the preview ends at 145 and the poster bar at 165, above the poster's colour
// field at 186.
constexpr int kCentrePreviewTop = 64;
// Where the notes and samples of "Form Objects" stand.
constexpr int kFormNoteTop = 148;
// The note above is 28 high and ends at 176, which leaves 8 before the sample.
constexpr int kFormSampleTop = 184;

QLabel* MakeLabel(QWidget* parent, const QString& text, const QPoint& at)
{
    auto* label = new QLabel(text, parent);
    label->move(at);
    // No layout manages these labels, so each has to be given the size of its text here.
    label->adjustSize();
    return label;
}

// A word-wrapped label in a box of its own.
QLabel* MakeNote(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

// Where the word-wrapped day block leaves the gap for "16": the place of the first blank
// after "15", laid out as the label lays out its text.
QPoint TodayGapIn(const QLabel* dayBlock)
{
    const QString text = dayBlock->text();
    // Skips the two digits and one blank, so "16" begins at the second blank after "15". In the
    // calendar's text "15 " is found at 35, which gives 38. The text must contain it: a failed
    // search returns -1, and the gap would become 2, in the first row.
    const int gap = static_cast<int>(text.indexOf(QStringLiteral("15 "))) + 3;
    QTextLayout layout(text, dayBlock->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(dayBlock->font()).leading();
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides where this line breaks, and the next createLine goes on from there, so
        // it must be set before the loop advances. The label needs its final width and font by
        // now.
        line.setLineWidth(dayBlock->width());
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    // A QTextLine refers to its layout's data, so it can be used only while the layout exists.
    const QTextLine line = layout.lineForTextPosition(gap);
    // The line's position is relative to the label. Adding the label's own position turns it into
    // the group's coordinates, in which "16" is placed.
    return dayBlock->pos() + QPoint(qRound(line.cursorToX(gap)), qRound(line.y()));
}

}  // namespace

// Makes no widgets. Until Build has run, FieldOf gives null for this page's settings.
SettingsPage::SettingsPage(const SettingsPageLayout& layout, SettingFields& fields, QWidget* parent)
    : WindowPage(parent), layout_(layout), fields_(fields), swatches_(fields.Previews())
{}

void SettingsPage::Build()
{
    // MakeGroup is evaluated as an argument, so the group's fields exist before its sample is
    // added.
    for (const GroupPlace& place : layout_.groups)
        AddSample(MakeGroup(place), place);
    for (const PageLabel& label : layout_.labels)
        MakeLabel(this, QString::fromUtf8(label.text), label.at);
}

QGroupBox* SettingsPage::MakeGroup(const GroupPlace& place)
{
    // The first field's caption supplies the title, the object name and the hint of the whole
    // group. A group therefore needs at least one field, and putting another one first can rename
    // it.
    const SettingCaption& first = CaptionOf(place.fields.front().id);
    auto* group = new QGroupBox(Utf8(first.group), this);
    group->setObjectName(Utf8(first.group));
    group->setGeometry(place.geometry);
    if (!first.groupHint.empty())
        ApplyHint(group, Utf8(first.groupHint));
    for (const FieldPlace& field : place.fields)
        fields_.MakeField(group, field);
    return group;
}

void SettingsPage::AddSample(QGroupBox* group, const GroupPlace& place)
{
    switch (place.sample) {
    case GroupSample::None:
        return;
    case GroupSample::LeftBlocks:
        // The widths leave 8 at each side: 169 in a group of 185, and 449 in the centre groups of
        // 465.
        return AddBlockPreview(group, kSidePreviewTop, 169, Id::LeftBlockTitleBg, Id::LeftBlockTextBg, false,
                               QStringLiteral("left"));
    case GroupSample::RightBlocks:
        AddUnusedBorderField(group, {8, kSideBorderTop}, QStringLiteral("RightBlockBorderUnused"));
        return AddBlockPreview(group, kSidePreviewTop, 169, Id::RightBlockTitleBg, Id::RightBlockTextBg, false,
                               QStringLiteral("right"));
    case GroupSample::MainBlock:
        // Taking the first field's height keeps the disabled field in line with the colour fields
        // of its row, here at 34.
        AddUnusedBorderField(group, {kCentreBorderX, place.fields.front().y}, QStringLiteral("MainBlockBorderUnused"));
        return AddBlockPreview(group, kCentrePreviewTop, 449, Id::MainBlockTitleBg, Id::MainBlockTextBg, true,
                               QStringLiteral("main"));
    case GroupSample::News:
        AddUnusedBorderField(group, {kCentreBorderX, place.fields.front().y}, QStringLiteral("NewsBorderUnused"));
        AddBlockPreview(group, kCentrePreviewTop, 449, Id::NewsTitleBg, Id::NewsTextBg, true, QStringLiteral("news"));
        return AddNewsPosterBar(group);
    case GroupSample::DocumentBody:
        return AddScrollbarPicture(group, {8, 76});
    case GroupSample::Calendar:
        return AddCalendarSample(group);
    case GroupSample::TextArea:
        return AddTextAreaSample(group);
    case GroupSample::Input:
        return AddInputSample(group);
    case GroupSample::WidthNote:
        return AddWidthNote(group);
    }
}

// Draws a title strip with a text box below it. Each of the two settings is registered twice, for
// the sample text and for the fill of the rectangle behind it. The name is a prefix for the four
// object names: "left" gives leftTitleStrip, leftTitleSample, leftBodyBox and leftBodySample.
void SettingsPage::AddBlockPreview(QGroupBox* group, int top, int width, SettingId titleSetting,
                                   SettingId textSetting, bool titleCentred, const QString& name)
{
    auto* strip = new PreviewRect(group, Qt::white, Qt::white);
    strip->setObjectName(name + QStringLiteral("TitleStrip"));
    strip->setGeometry(8, top, width, 17);
    auto* title = new QLabel(QStringLiteral("Przykład"), strip);
    title->setObjectName(name + QStringLiteral("TitleSample"));
    // Left-aligned text is set in by 4, and the label is 4 narrower so that it still ends with the
    // strip. Centred text needs the full width, as the inset would move its middle by 2.
    title->setGeometry(titleCentred ? QRect(0, 0, width, 17) : QRect(4, 0, width - 4, 17));
    title->setAlignment((titleCentred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    swatches_.AddSampleText(title, titleSetting);
    swatches_.SetPreview(titleSetting, strip, PreviewProperty::Fill);

    auto* body = new PreviewRect(group, Qt::white, Qt::white);
    body->setObjectName(name + QStringLiteral("BodyBox"));
    body->setGeometry(8, top + 20, width, 61);
    // The note is a child of the box, so its place counts from the box's corner: 3 above, 55 of
    // text and 3 below make up the 61.
    QLabel* text = MakeNote(body, QStringLiteral("Kolor tekstu na zakładce czcionki!"), QRect(4, 3, width - 8, 55));
    text->setObjectName(name + QStringLiteral("BodySample"));
    swatches_.AddSampleText(text, textSetting);
    swatches_.SetPreview(textSetting, body, PreviewProperty::Fill);
}

void SettingsPage::AddNewsPosterBar(QGroupBox* group)
{
    auto* bar = new PreviewRect(group, Qt::white, QColor());
    bar->setObjectName(QStringLiteral("newsPosterBar"));
    // The body box ends 81 below the preview's top, so 84 leaves the same gap of 3 as between
    // title strip and box.
    bar->setGeometry(8, kCentrePreviewTop + 84, 449, 17);
    auto* poster = new QLabel(QStringLiteral("Dodał: admin"), bar);
    poster->setObjectName(QStringLiteral("newsPosterSample"));
    poster->setGeometry(4, 0, 200, 17);
    swatches_.AddSampleText(poster, SettingId::NewsPosterBg);
    swatches_.SetPreview(SettingId::NewsPosterBg, bar, PreviewProperty::Fill);
}

void SettingsPage::AddUnusedBorderField(QGroupBox* group, const QPoint& at, const QString& name)
{
    // Shown like the left group's border field, but no setting stands behind it.
    QLabel* label = MakeLabel(group, QStringLiteral("Obramowanie:"), at - QPoint(0, kLabelAbove));
    // Made directly, not through SettingFields: it is not entered among the fields, and nothing
    // stores what it holds.
    auto* field = new NumberField(group);
    field->setObjectName(name);
    field->SetText(QStringLiteral("0"));
    field->setGeometry(QRect(at, QSize(73, kNumberFieldHeight)));
    field->setEnabled(false);
    label->setBuddy(field->Edit());
    // Three groups have such a field; the group's title in the spoken name tells them apart.
    Name(field, group->title() + QStringLiteral(" › Obramowanie"));
}

void SettingsPage::AddScrollbarPicture(QGroupBox* group, const QPoint& at)
{
    MakeLabel(group, QStringLiteral("Suwaki:"), at - QPoint(0, 16));
    auto* picture = new QLabel(group);
    picture->setObjectName(QStringLiteral("scrollbarPicture"));
    // Drawn once and not registered with the swatches, so the scroll bar colours set below it do
    // not change it, as its hint tells the user.
    picture->setPixmap(DrawScrollbarPicture(group->font()));
    picture->setGeometry(QRect(at, QSize(146, 205)));
    ApplyHint(picture,
              QStringLiteral("Podopowiedź|To tylko podpowiedź, koloru tutaj nie będą sie "
                             "zmieniać po zmienie ustawień!"));
}

void SettingsPage::AddCalendarSample(QGroupBox* group)
{
    auto* month = MakeLabel(group, QStringLiteral("Miesiąc"), {8, 16});
    QFont monthFont = group->font();
    monthFont.setPixelSize(19);
    month->setFont(monthFont);
    // MakeLabel measured the text in the group's font. Without measuring again the larger month
    // name could be cut off.
    month->adjustSize();
    month->setObjectName(QStringLiteral("calendarMonth"));
    SetColours(month, Qt::black);
    swatches_.SetPreview(SettingId::CalendarTitleText, month, PreviewProperty::TextColour);

    auto* weekdays = MakeLabel(group, QStringLiteral("Nd Pn Wt Sr Cz Pt So "), {8, 46});
    weekdays->setObjectName(QStringLiteral("calendarWeekdays"));
    SetColours(weekdays, Qt::white, Qt::black);
    swatches_.SetPreview(SettingId::CalendarWeekdayBg, weekdays, PreviewProperty::BackgroundColour);
    swatches_.SetPreview(SettingId::CalendarWeekdayText, weekdays, PreviewProperty::TextColour);

    // The six blanks between 15 and 17 keep a place free for "16", which is a label of its own
    // because two other settings colour it. Changing the text or the box moves that place, and
    // TodayGapIn finds it anew.
    QLabel* days = MakeNote(group,
                            QStringLiteral("  1 2 3 4 5 6 7 8 9 10 11 12 13 14 15      17 18 19 20 "
                                           "21 22 23 24 25 26 27 28 29  30 31"),
                            QRect(8, 66, 99, 65));
    days->setObjectName(QStringLiteral("calendarDays"));
    SetColours(days, Qt::black);
    swatches_.SetPreview(SettingId::CalendarDayText, days, PreviewProperty::TextColour);

    auto* today = new QLabel(QStringLiteral("16"), group);
    today->setObjectName(QStringLiteral("calendarToday"));
    today->setAlignment(Qt::AlignCenter);
    // Reads the text, font, width and position of the day block, so it has to follow the block's
    // creation.
    today->setGeometry(QRect(TodayGapIn(days), QSize(12, 13)));
    // The fields of "16" stand beside its row of the day block.
    fields_.FieldOf(SettingId::CalendarTodayBg)->move(150, today->y() - 3);
    // FieldOf is not null here, since MakeGroup has already made this group's fields. The two
    // offsets keep the fields 22 apart: with "16" at 92 they stand at 89 and 111. On this page the
    // fields open the dialog themselves, so no pick button is left behind.
    fields_.FieldOf(SettingId::CalendarTodayText)->move(150, today->y() + 19);
    SetColours(today, Qt::white, Qt::black);
    swatches_.SetPreview(SettingId::CalendarTodayBg, today, PreviewProperty::BackgroundColour);
    swatches_.SetPreview(SettingId::CalendarTodayText, today, PreviewProperty::TextColour);
}

void SettingsPage::AddTextAreaSample(QGroupBox* group)
{
    MakeNote(group, QStringLiteral("Obramowanie i rozmiar czcionku sa niewidoczne w podgladzie!"),
             QRect(8, kFormNoteTop, 201, 28));
    // A working text field tied to no setting: the user can type into it, and the text is not
    // stored.
    auto* sample = new QPlainTextEdit(group);
    sample->setObjectName(QStringLiteral("sampleTextArea"));
    sample->setAccessibleName(QStringLiteral("Przykład pola TextArea"));
    sample->setFont(VerdanaFont(11));
    sample->setPlainText(QStringLiteral("to jest przykład komponentu \ntextarea"));
    // Tab goes on to the next control, as everywhere on the page: the sample holds no tabs.
    sample->setTabChangesFocus(true);
    sample->setGeometry(8, kFormSampleTop, 185, 89);
    // Only text and background are registered. The border setting has no effect on the sample,
    // which the note above it says.
    swatches_.SetPreview(SettingId::TextAreaText, sample, PreviewProperty::TextColour);
    swatches_.SetPreview(SettingId::TextAreaBg, sample, PreviewProperty::BackgroundColour);
}

void SettingsPage::AddInputSample(QGroupBox* group)
{
    MakeNote(group, QStringLiteral("Obramowanie i rozmiar czcionki są niewidoczne w podglądzie"),
             QRect(8, kFormNoteTop, 217, 28));
    // Made here and not by SettingFields, so it gets neither the validator nor the click-to-pick
    // filter of a setting's field.
    auto* sample = new QLineEdit(QStringLiteral("przykład input'a"), group);
    sample->setObjectName(QStringLiteral("sampleInput"));
    sample->setAccessibleName(QStringLiteral("Przykład pola Input"));
    sample->setGeometry(8, kFormSampleTop, 217, 19);
    swatches_.SetPreview(SettingId::InputText, sample, PreviewProperty::TextColour);
    swatches_.SetPreview(SettingId::InputBg, sample, PreviewProperty::BackgroundColour);
}

void SettingsPage::AddWidthNote(QGroupBox* group)
{
    // The text is fixed and takes no value from the fields. The box is fixed as well, from 56 to
    // 96, so the font set afterwards changes only how the words wrap inside it.
    QLabel* note = MakeNote(group, QStringLiteral("NOTA: Wartości proponowane 760 lub 100%"), QRect(8, 56, 169, 40));
    QFont font = VerdanaFont(11);
    font.setItalic(true);
    note->setFont(font);
}

}  // namespace kelvora
