// The pages of the main window, one building step per page; the fields come from the
// settings table, placed by the group descriptions below.
#include "generator/window/TForm4.h"

#include "generation/DocumentKind.h"
#include "check/CssColour.h"
#include "check/SkinCheck.h"
#include "generator/controls/CodeEditor.h"
#include "generator/controls/Fonts.h"
#include "generator/controls/Hints.h"
#include "generator/controls/NumberField.h"
#include "generator/controls/ProgressList.h"
#include "generator/controls/SingleLineValidator.h"
#include "generator/controls/Utf8.h"
#include "generator/window/PageLayout.h"
#include "generator/window/PublishPanel.h"
#include "generator/window/SessionMessages.h"
#include "generator/words/SettingCaptions.h"
#include "generator/window/ScrollbarPicture.h"
#include "settings/ValueRules.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace kelvora {
namespace {

using Id = SettingId;

// The tables fields_, previews_ and previewColours_ keep a setting's entry at the numeric value of
// its id, so this cast is the one way into them here.
std::size_t IndexOf(SettingId id)
{
    return static_cast<std::size_t>(id);
}

// Starts from the widget's own palette, so the roles not set here keep their colours. A background
// left out is an invalid QColor, and the widget then goes on showing what lies behind it.
void SetColours(QWidget* widget, const QColor& text, const QColor& background = {})
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    if (background.isValid()) {
        palette.setColor(QPalette::Window, background);
        // A plain label does not paint its Window colour by itself; without this the background
        // would be set but not seen.
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

// The label is sized once, for the font it has now. A caller that changes the font afterwards has
// to call adjustSize again, as AddCalendarSample does for the month.
QLabel* MakeLabel(QWidget* parent, const QString& text, const QPoint& at)
{
    auto* label = new QLabel(text, parent);
    label->move(at);
    label->adjustSize();
    return label;
}

// A word-wrapped label in a box of its own.
QLabel* MakeNote(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // TodayGapIn measures from the label's top left corner, so the day block depends on this
    // alignment.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    return label;
}

// The parent owns the button. The caller connects it, since nothing happens on a click until then.
QPushButton* MakeButton(QWidget* parent, const QString& text, const QRect& geometry, const QString& name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

// On "Kolory" a button beside a colour field picks its colour; elsewhere the field itself.
bool PicksWithButton(SettingPage page)
{
    return page == SettingPage::Colours;
}

// The pointer over a click-to-pick field: a hand, except among the form samples.
Qt::CursorShape PickCursorOf(SettingPage page)
{
    return page == SettingPage::FormObjects ? Qt::IBeamCursor : Qt::PointingHandCursor;
}

// Where the word-wrapped day block leaves the gap for "16": the place of the first blank
// after "15", laid out as the label lays out its text.
QPoint TodayGapIn(const QLabel* dayBlock)
{
    // The label must already have its final text, font and width, because the line breaks are
    // worked out from all three.
    const QString text = dayBlock->text();
    // In the calendar's text "15 " starts at index 35, so the gap is cursor position 38, just past
    // the first blank. The text has to contain "15 ": a search that fails gives -1, and the place
    // would be taken from position 2.
    const int gap = static_cast<int>(text.indexOf(QStringLiteral("15 "))) + 3;
    QTextLayout layout(text, dayBlock->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(dayBlock->font()).leading();
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(dayBlock->width());
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    const QTextLine line = layout.lineForTextPosition(gap);
    // The layout counts from the label's corner. Adding pos() gives the place in the label's
    // parent, where "16" is put as a sibling of the day block.
    return dayBlock->pos() + QPoint(qRound(line.cursorToX(gap)), qRound(line.y()));
}

// Page "Kolory": the four block groups laid out like a portal page.
const GroupPlace kLeftBlocks {{8, 8, 185, 265},
                              {{Id::LeftBlockTitleBg, 8, 34, 140},
                               {Id::LeftBlockTextBg, 8, 76, 140},
                               {Id::LeftBlockBorder, 8, 118, 73},
                               {Id::LeftBlockBorderColor, 85, 118, 49}}};
// A group's rectangle is in page coordinates; its fields give x, y and width inside the group.
const GroupPlace kRightBlocks {{674, 8, 185, 265},
                               {{Id::RightBlockTitleBg, 8, 34, 140}, {Id::RightBlockTextBg, 8, 76, 140}}};
// The columns are 8 pixels apart: the centre starts at 8 + 185 + 8 = 201 and the right at 201 +
// 465 + 8 = 674. Widening one column means moving those after it.
const GroupPlace kMainBlock {{201, 8, 465, 161},
                             {{Id::MainBlockTitleBg, 8, 34, 112}, {Id::MainBlockTextBg, 160, 34, 112}}};
const GroupPlace kNews {
    {201, 176, 465, 217},
    {{Id::NewsTitleBg, 8, 34, 112}, {Id::NewsTextBg, 160, 34, 112}, {Id::NewsPosterBg, 8, 186, 112}}};
// The same height as LeftBlockBorder in kLeftBlocks, so that the right group's unused field stands
// level with it.
constexpr int kSideBorderTop = 118;
constexpr int kSidePreviewTop = 152;
// Continues the step of 152 between the two centre fields: 8, 160, 312.
constexpr int kCentreBorderX = 312;
// The preview takes 81 pixels, up to 145. In the news group the poster bar follows at 148, and the
// poster's colour field stands below that at 186.
constexpr int kCentrePreviewTop = 64;

// Page "Ogólne".
constexpr int kScrollbarRowsTop = 288;
// Row n stands at 288 + n * 23, so the last of the seven, n = 6, is at 426 and fits the group's
// height of 457.
constexpr int kScrollbarRowStep = 23;
const GroupPlace kDocumentBody {
    {8, 8, 249, 457},
    {{Id::PageBg, 8, 34, 225},
     {Id::ScrollbarArrow, 8, kScrollbarRowsTop + 0 * kScrollbarRowStep, 153, LabelPlace::Left, 80},
     {Id::ScrollbarHighlight, 8, kScrollbarRowsTop + 1 * kScrollbarRowStep, 153, LabelPlace::Left, 80},
     {Id::ScrollbarFace, 8, kScrollbarRowsTop + 2 * kScrollbarRowStep, 153, LabelPlace::Left, 80},
     {Id::ScrollbarShadow, 8, kScrollbarRowsTop + 3 * kScrollbarRowStep, 153, LabelPlace::Left, 80},
     {Id::ScrollbarTrack, 8, kScrollbarRowsTop + 4 * kScrollbarRowStep, 153, LabelPlace::Left, 80},
     {Id::Scrollbar3dLight, 8, kScrollbarRowsTop + 5 * kScrollbarRowStep, 153, LabelPlace::Left, 80},
     {Id::ScrollbarDarkShadow, 8, kScrollbarRowsTop + 6 * kScrollbarRowStep, 153, LabelPlace::Left, 80}}};
// The heights 88 and 110 of the two CalendarToday fields are only a start: AddCalendarSample moves
// both beside the "16" once it knows where that falls.
const GroupPlace kCalendar {{264, 8, 313, 169},
                            {{Id::CalendarTitleText, 150, 20, 76},
                             {Id::CalendarWeekdayBg, 150, 44, 76},
                             {Id::CalendarWeekdayText, 229, 44, 76},
                             {Id::CalendarTodayBg, 150, 88, 76},
                             {Id::CalendarTodayText, 150, 110, 76},
                             {Id::CalendarDayText, 8, 140, 99}}};
const GroupPlace kPoll {{264, 183, 313, 65}, {{Id::PollInputBg, 8, 36, 185}}};
const GroupPlace kSystemColours {
    {264, 254, 313, 137},
    {{Id::CommentHeadColor, 8, 36, 185}, {Id::CommentBodyColor, 8, 74, 185}, {Id::CommentFootColor, 8, 112, 185}}};
const GroupPlace kSystemColours2 {{584, 8, 241, 385},
                                  {{Id::ListRowColor1, 8, 34, 185},
                                   {Id::ListHeadColor, 8, 78, 185},
                                   {Id::ListHeadTextColor, 8, 122, 185},
                                   {Id::ListRowColor2, 8, 166, 185},
                                   {Id::SmallCaptionColor, 8, 210, 185}}};

// Page "Czcionki": three columns of groups 185 by 105.
QRect FontGroupAt(int column, int row)
{
    // The steps are the group's size plus a gap, 185 + 8 and 105 + 6. Column 2, row 1 gives x =
    // 394 and y = 119.
    return {8 + column * 193, 8 + row * 111, 185, 105};
}
GroupPlace FontGroup(int column, int row, SettingId id)
{
    // A field with a label stands 4 pixels lower, to leave room for the label above it.
    const bool labelled = !CaptionOf(id).label.empty();
    return {FontGroupAt(column, row), {{id, 8, labelled ? 38 : 34, 169}}};
}
// FontGroup reads the captions while this constant is being initialized, normally before main
// runs, so CaptionOf has to work that early.
const std::vector<GroupPlace> kFontGroups {
    FontGroup(0, 0, Id::Uni1Text),
    FontGroup(0, 1, Id::Uni2Text),
    FontGroup(0, 2, Id::TitleText),
    FontGroup(0, 3, Id::MenuText),
    FontGroup(1, 0, Id::OText),
    FontGroup(1, 1, Id::BlockText),
    {FontGroupAt(1, 2),
     {{Id::LinkText, 8, 22, 95, LabelPlace::Left, 74},
      {Id::LinkHoverText, 8, 48, 95, LabelPlace::Left, 74},
      {Id::LinkVisitedText, 8, 74, 95, LabelPlace::Left, 74}}},
    FontGroup(1, 3, Id::IndexBodyText),
    FontGroup(2, 0, Id::NormalBodyText),
    FontGroup(2, 1, Id::NoMenuBodyText),
};

// Page "Form Objects".
const GroupPlace kTextArea {
    {8, 8, 217, 457},
    {{Id::TextAreaText, 8, 34, 201}, {Id::TextAreaBg, 8, 76, 201}, {Id::TextAreaBorder, 8, 118, 201}}};
const GroupPlace kInput {{233, 8, 233, 457},
                         {{Id::InputText, 8, 34, 217}, {Id::InputBg, 8, 76, 217}, {Id::InputBorder, 8, 118, 217}}};
// The note is 28 high and ends at 176, which leaves 8 pixels before the sample at 184.
constexpr int kFormNoteTop = 148;
constexpr int kFormSampleTop = 184;

// Page "Szerokość": a number field with its "%" box in each group.
GroupPlace WidthGroup(QPoint at, SettingId width, SettingId percent)
{
    // The number field ends at 8 + 121 = 129 and the "%" box starts at 136, one pixel lower to
    // line up with it.
    return {{at, QSize(185, 137)}, {{width, 8, 24, 121}, {percent, 136, 25, 33}}};
}
const std::vector<GroupPlace> kWidthGroups {
    WidthGroup({8, 8}, Id::TopWidth, Id::TopWidthPercent),
    WidthGroup({8, 151}, Id::IndexWidth, Id::IndexWidthPercent),
    WidthGroup({8, 294}, Id::NoMenuWidth, Id::NoMenuWidthPercent),
    WidthGroup({199, 8}, Id::NormalWidth, Id::NormalWidthPercent),
};

// Page "Generowanie Skina": one column 473 wide.
const std::vector<FieldPlace> kNameFields {{Id::SkinName, 8, 24, 473}, {Id::SiteName, 8, 66, 473}};

}  // namespace

QGroupBox* TForm4::MakeGroup(QWidget* page, const GroupPlace& place)
{
    const SettingCaption& first = CaptionOf(place.fields.front().id);
    auto* group = new QGroupBox(Utf8(first.group), page);
    group->setObjectName(Utf8(first.group));
    group->setGeometry(place.geometry);
    if (!first.groupHint.empty())
        ApplyHint(group, Utf8(first.groupHint));
    for (const FieldPlace& field : place.fields)
        MakeField(group, field);
    return group;
}

// Makes the control through MakeSettingControl, puts its label above or to the left, and gives a
// colour field its way of picking. Coordinates are those of the parent, which is a group or, for
// the name fields, the page itself.
QWidget* TForm4::MakeField(QWidget* parent, const FieldPlace& place)
{
    const SettingInfo& info = InfoOf(place.id);
    const SettingCaption& caption = CaptionOf(place.id);
    QWidget* control = MakeSettingControl(parent, place.id);
    const int height = info.type == SettingType::Integer ? kNumberFieldHeight
        : info.type == SettingType::Flag                 ? 17
                                                         : kColourFieldHeight;
    int x = place.x;
    // A check box already carries the caption as its own text, so a second label would show it
    // twice.
    if (!caption.label.empty() && info.type != SettingType::Flag) {
        if (place.label == LabelPlace::Above) {
            MakeLabel(parent, Utf8(caption.label), {place.x, place.y - kLabelAbove});
        } else {
            MakeLabel(parent, Utf8(caption.label), {place.x, place.y + 3});
            // Only a label on the left pushes the field aside: ScrollbarArrow is placed at 8 with
            // a label width of 80, so its field starts at 88.
            x += place.labelWidth;
        }
    }
    // This has to come before the pick button, which is placed from the control's geometry.
    control->setGeometry(x, place.y, place.width, height);

    // MakeSettingControl makes a QLineEdit for every colour setting, and the cast below relies on
    // that. A new kind of colour control would need this branch changed with it.
    if (info.type == SettingType::Colour) {
        if (PicksWithButton(caption.page))
            MakePickButton(parent, place.id, control->geometry());
        else
            MakeClickToPick(static_cast<QLineEdit*>(control), place.id, PickCursorOf(caption.page));
    }
    return control;
}

// Makes the control that fits the setting's type, ties its change signal to StoreField and enters
// it in fields_. The lambdas capture the id, so one StoreField serves all the settings. The caller
// sets the geometry.
QWidget* TForm4::MakeSettingControl(QWidget* parent, SettingId id)
{
    const SettingInfo& info = InfoOf(id);
    const SettingCaption& caption = CaptionOf(id);
    QWidget* control = nullptr;
    // The values come from the window's settings once every field stands, see ShowSettings.
    switch (info.type) {
    case SettingType::Integer: {
        auto* number = new NumberField(parent);
        connect(number, &NumberField::textChanged, this, [this, id] { StoreField(id); });
        control = number;
        break;
    }
    case SettingType::Flag: {
        auto* box = new QCheckBox(Utf8(caption.label), parent);
        connect(box, &QCheckBox::toggled, this, [this, id] { StoreField(id); });
        control = box;
        break;
    }
    case SettingType::Colour:
    case SettingType::Text: {
        auto* field = new QLineEdit(parent);
        // The validator belongs to the field and goes with it; its length limit depends on whether
        // the setting is a colour or a text.
        field->setValidator(new SingleLineValidator(MaxValueLength(info.type), field));
        connect(field, &QLineEdit::textChanged, this, [this, id] { StoreField(id); });
        control = field;
        break;
    }
    }
    control->setObjectName(Utf8(info.name));
    if (!caption.hint.empty())
        ApplyHint(control, Utf8(caption.hint));
    // A setting fixed at its default shows it, and the user cannot change it.
    control->setEnabled(!info.fixed);
    // From here on the setting's control can be found by id, as AddCalendarSample and
    // BringSettingToFront do. They find it only after the page has been built.
    fields_[IndexOf(id)] = control;
    ShowSetting(id);
    return control;
}

void TForm4::MakePickButton(QWidget* parent, SettingId id, const QRect& fieldGeometry)
{
    const bool isBorderColour = id == SettingId::LeftBlockBorderColor;
    // QRect::right() is the last pixel inside, so + 5 leaves a gap of four: a field at 8 that is
    // 140 wide ends at 147 and its button starts at 152.
    const QRect geometry(fieldGeometry.right() + 5, fieldGeometry.top() + 1, isBorderColour ? 33 : 25, 17);
    QPushButton* button = MakeButton(parent, isBorderColour ? QStringLiteral("Kolor") : QStringLiteral("Zm"), geometry,
                                     QStringLiteral("pick_") + Utf8(InfoOf(id).name));
    // The preview is looked up at the click, not now: the buttons are made along with the fields,
    // before SetPreview has entered the elements of the group.
    connect(button, &QPushButton::clicked, this, [this, id] { PickColour(id, previews_[IndexOf(id)]); });
}

// The window watches the field's events itself. A filter is told only which object the event was
// for, so clickToPick_ keeps the setting that belongs to each field.
void TForm4::MakeClickToPick(QLineEdit* field, SettingId id, Qt::CursorShape cursor)
{
    field->setCursor(cursor);
    field->installEventFilter(this);
    clickToPick_.emplace(field, id);
}

// Keeps one element for each setting; a second call for the same id replaces the first. A colour
// that is already known is applied at once, and without one the element keeps the look it was made
// with. Starting colours must therefore be set before this call, or they would cover the setting's
// own.
void TForm4::SetPreview(SettingId id, QWidget* element, PreviewProperty property)
{
    previews_[IndexOf(id)] = Preview {element, property};
    if (const std::optional<QColor>& colour = previewColours_[IndexOf(id)])
        ApplyPreviewColour(previews_[IndexOf(id)], *colour);
}

// Draws a title strip 17 high and, 3 pixels below it, a text box 61 high. With top = 152 the strip
// covers 152 to 168 and the box 172 to 232. Both settings are backgrounds: each fills its
// rectangle and also decides which text colour the sample in it gets.
void TForm4::AddBlockPreview(QGroupBox* group, int top, int width, SettingId titleSetting, SettingId textSetting,
                             bool titleCentred, const QString& name)
{
    auto* strip = new PreviewRect(group, Qt::white, Qt::white);
    strip->setObjectName(name + QStringLiteral("TitleStrip"));
    strip->setGeometry(8, top, width, 17);
    auto* title = new QLabel(QStringLiteral("Przykład"), strip);
    title->setObjectName(name + QStringLiteral("TitleSample"));
    // The left-aligned title starts 4 pixels in and is 4 narrower, so it still ends with the
    // strip: 169 becomes 165.
    title->setGeometry(titleCentred ? QRect(0, 0, width, 17) : QRect(4, 0, width - 4, 17));
    title->setAlignment((titleCentred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    AddSampleText(title, titleSetting);
    SetPreview(titleSetting, strip, PreviewProperty::Fill);

    auto* body = new PreviewRect(group, Qt::white, Qt::white);
    body->setObjectName(name + QStringLiteral("BodyBox"));
    body->setGeometry(8, top + 20, width, 61);
    // The inset is 4 pixels at each side and 3 above and below, as 61 - 2 * 3 = 55.
    QLabel* text = MakeNote(body, QStringLiteral("Kolor tekstu na zakładce czcionki!"), QRect(4, 3, width - 8, 55));
    text->setObjectName(name + QStringLiteral("BodySample"));
    AddSampleText(text, textSetting);
    SetPreview(textSetting, body, PreviewProperty::Fill);
}

// The label is kept together with the setting of its background, not with a text setting:
// ShowSampleText finds the text anew from the contrast pairs each time.
void TForm4::AddSampleText(QLabel* label, SettingId background)
{
    samples_.push_back({label, background});
    ShowSampleText(samples_.back());
}

// A sample text is drawn as the portal draws text on its background: in the colour of the
// first text that the portal's pages put there, black where that colour is none.
void TForm4::ShowSampleText(const SampleText& sample)
{
    QColor colour = Qt::black;
    for (const ContrastPair& pair : ContrastPairs()) {
        if (pair.background != sample.background)
            continue;
        if (const std::optional<RgbColour> text = ReadCssColour(Settings().Text(pair.text)))
            colour = QColor(text->red, text->green, text->blue);
        // The search ends at the first pair with this background even if its colour cannot be
        // read, so a later pair does not lend its colour. A background that is in no pair also
        // leaves the text black.
        break;
    }
    SetColours(sample.label, colour);
}

void TForm4::AddNewsPosterBar(QGroupBox* group)
{
    auto* bar = new PreviewRect(group, Qt::white, QColor());
    bar->setObjectName(QStringLiteral("newsPosterBar"));
    // The text box above ends at kCentrePreviewTop + 81, so + 84 keeps the same gap of 3 pixels as
    // between strip and box.
    bar->setGeometry(8, kCentrePreviewTop + 84, 449, 17);
    auto* poster = new QLabel(QStringLiteral("Dodał: admin"), bar);
    poster->setObjectName(QStringLiteral("newsPosterSample"));
    poster->setGeometry(4, 0, 200, 17);
    AddSampleText(poster, SettingId::NewsPosterBg);
    SetPreview(SettingId::NewsPosterBg, bar, PreviewProperty::Fill);
}

void TForm4::AddUnusedBorderField(QGroupBox* group, const QPoint& at, const QString& name)
{
    // Shown like the left group's border field, but no setting stands behind it.
    MakeLabel(group, QStringLiteral("Obramowanie:"), at - QPoint(0, kLabelAbove));
    // Made directly and not through MakeSettingControl, so it gets no entry in fields_ and no
    // connection to StoreField. The 0 in it is never read as a setting.
    auto* field = new NumberField(group);
    field->setObjectName(name);
    field->SetText(QStringLiteral("0"));
    field->setGeometry(QRect(at, QSize(73, kNumberFieldHeight)));
    field->setEnabled(false);
}

void TForm4::AddScrollbarPicture(QGroupBox* group, const QPoint& at)
{
    MakeLabel(group, QStringLiteral("Suwaki:"), at - QPoint(0, 16));
    auto* picture = new QLabel(group);
    picture->setObjectName(QStringLiteral("scrollbarPicture"));
    picture->setPixmap(DrawScrollbarPicture(group->font()));
    // Starting at 76, the picture ends at 281, just above the first scrollbar row at 288.
    picture->setGeometry(QRect(at, QSize(146, 205)));
    ApplyHint(picture,
              QStringLiteral("Podopowiedź|To tylko podpowiedź, koloru tutaj nie będą sie "
                             "zmieniać po zmienie ustawień!"));
}

// The calendar's fields must exist before this runs, because the two for "16" are moved here
// through fields_. BuildGeneralPage sees to that by making the group in the call's argument.
void TForm4::AddCalendarSample(QGroupBox* group)
{
    auto* month = MakeLabel(group, QStringLiteral("Miesiąc"), {8, 16});
    QFont monthFont = group->font();
    monthFont.setPixelSize(19);
    month->setFont(monthFont);
    // MakeLabel measured the text in the group's font; without measuring again the larger month
    // name would be cut off.
    month->adjustSize();
    month->setObjectName(QStringLiteral("calendarMonth"));
    SetColours(month, Qt::black);
    SetPreview(SettingId::CalendarTitleText, month, PreviewProperty::TextColour);

    auto* weekdays = MakeLabel(group, QStringLiteral("Nd Pn Wt Sr Cz Pt So "), {8, 46});
    weekdays->setObjectName(QStringLiteral("calendarWeekdays"));
    // White on black is only the starting look. It is set before the two SetPreview calls, which
    // may put the settings' colours over it straight away.
    SetColours(weekdays, Qt::white, Qt::black);
    SetPreview(SettingId::CalendarWeekdayBg, weekdays, PreviewProperty::BackgroundColour);
    SetPreview(SettingId::CalendarWeekdayText, weekdays, PreviewProperty::TextColour);

    // The run of blanks after 15 keeps the place of "16", which is a label of its own because it
    // has its own text and background colours.
    QLabel* days = MakeNote(group,
                            QStringLiteral("  1 2 3 4 5 6 7 8 9 10 11 12 13 14 15      17 18 19 20 "
                                           "21 22 23 24 25 26 27 28 29  30 31"),
                            QRect(8, 66, 99, 65));
    days->setObjectName(QStringLiteral("calendarDays"));
    SetColours(days, Qt::black);
    SetPreview(SettingId::CalendarDayText, days, PreviewProperty::TextColour);

    // Made after the day block, so as a later sibling it lies on top of it.
    auto* today = new QLabel(QStringLiteral("16"), group);
    today->setObjectName(QStringLiteral("calendarToday"));
    today->setAlignment(Qt::AlignCenter);
    today->setGeometry(QRect(TodayGapIn(days), QSize(12, 13)));
    // The fields of "16" stand beside its row of the day block.
    fields_[IndexOf(SettingId::CalendarTodayBg)]->move(150, today->y() - 3);
    // The offsets - 3 and + 19 keep the two fields 22 pixels apart, as 88 and 110 are in
    // kCalendar.
    fields_[IndexOf(SettingId::CalendarTodayText)]->move(150, today->y() + 19);
    SetColours(today, Qt::white, Qt::black);
    SetPreview(SettingId::CalendarTodayBg, today, PreviewProperty::BackgroundColour);
    SetPreview(SettingId::CalendarTodayText, today, PreviewProperty::TextColour);
}

void TForm4::AddTextAreaSample(QGroupBox* group)
{
    MakeNote(group, QStringLiteral("Obramowanie i rozmiar czcionku sa niewidoczne w podgladzie!"),
             QRect(8, kFormNoteTop, 201, 28));
    // A real control, but without a connection to StoreField: what is typed into it changes no
    // setting. Only its text and background colours follow the settings; the border has no
    // preview.
    auto* sample = new QPlainTextEdit(group);
    sample->setObjectName(QStringLiteral("sampleTextArea"));
    sample->setFont(VerdanaFont(11));
    sample->setPlainText(QStringLiteral("to jest przykład komponentu \ntextarea"));
    sample->setGeometry(8, kFormSampleTop, 185, 89);
    SetPreview(SettingId::TextAreaText, sample, PreviewProperty::TextColour);
    SetPreview(SettingId::TextAreaBg, sample, PreviewProperty::BackgroundColour);
}

void TForm4::AddInputSample(QGroupBox* group)
{
    MakeNote(group, QStringLiteral("Obramowanie i rozmiar czcionki są niewidoczne w podglądzie"),
             QRect(8, kFormNoteTop, 217, 28));
    auto* sample = new QLineEdit(QStringLiteral("przykład input'a"), group);
    sample->setObjectName(QStringLiteral("sampleInput"));
    sample->setGeometry(8, kFormSampleTop, 217, 19);
    SetPreview(SettingId::InputText, sample, PreviewProperty::TextColour);
    SetPreview(SettingId::InputBg, sample, PreviewProperty::BackgroundColour);
}

// Each group is made first, then its samples, which need it as their parent. Unless told otherwise
// Qt moves the Tab key in the order of making, so the order here is also the way through the page:
// left, centre, news, right.
void TForm4::BuildColoursPage(QWidget* page)
{
    QGroupBox* left = MakeGroup(page, kLeftBlocks);
    AddBlockPreview(left, kSidePreviewTop, 169, Id::LeftBlockTitleBg, Id::LeftBlockTextBg, false,
                    QStringLiteral("left"));

    QGroupBox* main = MakeGroup(page, kMainBlock);
    // The height is taken from the group's first field, so the unused field stays in line if that
    // row moves.
    AddUnusedBorderField(main, {kCentreBorderX, kMainBlock.fields.front().y}, QStringLiteral("MainBlockBorderUnused"));
    AddBlockPreview(main, kCentrePreviewTop, 449, Id::MainBlockTitleBg, Id::MainBlockTextBg, true,
                    QStringLiteral("main"));

    QGroupBox* news = MakeGroup(page, kNews);
    AddUnusedBorderField(news, {kCentreBorderX, kNews.fields.front().y}, QStringLiteral("NewsBorderUnused"));
    AddBlockPreview(news, kCentrePreviewTop, 449, Id::NewsTitleBg, Id::NewsTextBg, true, QStringLiteral("news"));
    AddNewsPosterBar(news);

    QGroupBox* right = MakeGroup(page, kRightBlocks);
    AddUnusedBorderField(right, {8, kSideBorderTop}, QStringLiteral("RightBlockBorderUnused"));
    AddBlockPreview(right, kSidePreviewTop, 169, Id::RightBlockTitleBg, Id::RightBlockTextBg, false,
                    QStringLiteral("right"));
}

void TForm4::BuildGeneralPage(QWidget* page)
{
    // The picture fills the space between the page background field at 34 and the scrollbar rows.
    AddScrollbarPicture(MakeGroup(page, kDocumentBody), {8, 76});
    AddCalendarSample(MakeGroup(page, kCalendar));
    MakeGroup(page, kPoll);
    MakeGroup(page, kSystemColours);
    MakeGroup(page, kSystemColours2);
}

void TForm4::BuildFontsPage(QWidget* page)
{
    for (const GroupPlace& group : kFontGroups)
        MakeGroup(page, group);
}

void TForm4::BuildFormObjectsPage(QWidget* page)
{
    AddTextAreaSample(MakeGroup(page, kTextArea));
    AddInputSample(MakeGroup(page, kInput));
    MakeLabel(page, QStringLiteral("Selecta sobie darowałem..."), {474, 16});
}

void TForm4::BuildWidthsPage(QWidget* page)
{
    for (const GroupPlace& place : kWidthGroups) {
        QLabel* note = MakeNote(MakeGroup(page, place), QStringLiteral("NOTA: Wartości proponowane 760 lub 100%"),
                                QRect(8, 56, 169, 40));
        QFont font = VerdanaFont(11);
        font.setItalic(true);
        // The note's box is fixed, so the change of font needs no new measuring, unlike a label
        // from MakeLabel.
        note->setFont(font);
    }
}

void TForm4::BuildGenerationPage(QWidget* page)
{
    for (const FieldPlace& place : kNameFields)
        MakeField(page, place);
    // Centred under the name fields: 8 + (473 - 161) / 2 = 164.
    QPushButton* start =
        MakeButton(page, QStringLiteral("&start"), QRect(8 + (473 - 161) / 2, 100, 161, 25), QStringLiteral("start"));
    connect(start, &QPushButton::clicked, this, &TForm4::FlatSpeedButton1Click);
    keepHandEdits_ = new QCheckBox(QStringLiteral("zachowaj ręczne zmiany"), page);
    keepHandEdits_->setObjectName(QStringLiteral("keepHandEdits"));
    // Set before the signal is connected, so that showing the session's choice does not write it
    // back.
    keepHandEdits_->setChecked(session_.KeepsHandEdits() == KeepHandEdits::Yes);
    connect(keepHandEdits_, &QCheckBox::toggled, this, [this](bool keep) {
        session_.SetKeepHandEdits(keep ? KeepHandEdits::Yes : KeepHandEdits::No);
    });
    // The box must have its real width before the next line can centre it under the start button.
    keepHandEdits_->adjustSize();
    keepHandEdits_->move(start->geometry().center().x() - keepHandEdits_->width() / 2, start->geometry().bottom() + 7);

    // Right of the column, level with the two name fields.
    QPushButton* saveSettings =
        MakeButton(page, QStringLiteral("zapisz &ustawienia"), QRect(497, 21, 161, 25), QStringLiteral("saveSettings"));
    connect(saveSettings, &QPushButton::clicked, this, &TForm4::SaveSettingsClick);
    QPushButton* loadSettings =
        MakeButton(page, QStringLiteral("&wczytaj ustawienia"), QRect(497, 63, 161, 25), QStringLiteral("loadSettings"));
    connect(loadSettings, &QPushButton::clicked, this, &TForm4::LoadSettingsClick);

    progress_ = new ProgressList(page);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setGeometry(8, 312, 473, 156);
    // Replays what the session has logged so far, so that entries from before this page was built
    // appear as well.
    for (const LogEntry& entry : session_.Log()) {
        for (const ProgressRow& row : LogRows(entry))
            progress_->AppendRow(row);
    }
    progress_->scrollToBottom();
    AddPresetChoice(page);
    // Makes the lists for mode and level that DesignRequestOf reads. Without them it falls back to
    // light and AA, which is why ProposeDesign ensures this page first.
    AddDesignFromColour(page);
}

// Makes an editor tab for each document and a last tab for saving, opening and publishing. It may
// run only once, since publishServices_ is moved into the panel. The panel gets a function instead
// of documents, so it asks the session at the time it needs them.
void TForm4::BuildGeneratedPage(QWidget* page)
{
    generatedTabs_ = new QTabWidget(page);
    generatedTabs_->setObjectName(QStringLiteral("generatedTabs"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(generatedTabs_);

    // The tabs show the documents in another order than the set holds them.
    std::array<DocumentId, kDocumentCount> tabOrder {};
    // Each kind needs an editorTab of its own below kDocumentCount. If two shared one, a slot
    // would keep its zero value and the document with that id would get a second tab.
    for (const DocumentKind& kind : DocumentKinds())
        tabOrder[static_cast<std::size_t>(kind.editorTab)] = kind.id;
    for (const DocumentId id : tabOrder) {
        const QString name = Utf8(KindOf(id).fileName);
        auto* editor = new CodeEditor(generatedTabs_);
        editor->setObjectName(QStringLiteral("editor_") + name);
        // The window's undo takes back edits, runs and settings alike, in their order.
        editor->setUndoRedoEnabled(false);
        // The text goes in before FollowEditor connects the editor. The other way round this
        // filling would reach the session as typing, because fillingEditors_ is not set here.
        editor->SetLines(session_.Document(id).lines);
        // Stored by document id and not by tab position, so ShowDocumentLine finds the editor
        // whatever the order of the tabs.
        editors_[static_cast<std::size_t>(id)] = editor;
        FollowEditor(editor, id);
        generatedTabs_->addTab(editor, name);
    }

    auto* savePage = new QWidget(generatedTabs_);
    QPushButton* save =
        MakeButton(savePage, QStringLiteral("&zapisz skórkę"), QRect(8, 8, 177, 25), QStringLiteral("saveSkin"));
    connect(save, &QPushButton::clicked, this, &TForm4::SaveSkinClick);
    QPushButton* open =
        MakeButton(savePage, QStringLiteral("&otwórz skórkę"), QRect(193, 8, 177, 25), QStringLiteral("openSkin"));
    connect(open, &QPushButton::clicked, this, &TForm4::OpenSkinClick);
    targetFolder_ = new QLineEdit(savePage);
    targetFolder_->setObjectName(QStringLiteral("TargetFolder"));
    targetFolder_->setGeometry(8, 40, 233, 19);
    targetFolder_->setText(PathText(session_.TargetFolder()));
    // What a save would write now is what goes to the server.
    publishPanel_ = new PublishPanel(savePage, std::move(publishServices_), *errorBox_,
                                     [this] { return session_.DocumentsToSave(); });
    publishPanel_->move(8, 76);
    generatedTabs_->addTab(savePage, QStringLiteral("Zapisywanie skórki"));
    // The page opens on saving although that tab is the last. ShowDocumentLine chooses its editor
    // after the page is shown, so this first choice does not get in its way.
    generatedTabs_->setCurrentWidget(savePage);
}

}  // namespace kelvora
