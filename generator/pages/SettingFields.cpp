/*
 * Makes the controls of the settings and keeps them and the session in step, in both directions. A
 * change in a control runs StoreField, which hands the value to the session; the session's notice
 * comes back through SessionSignals to SettingChanged, which refreshes the field and the previews.
 * The array fields_, indexed by setting, is the link between the two directions, so a control has
 * to be entered there before either can reach it. ClickToPick and the pick buttons only ask for
 * the colour dialog, through pickRequested.
 */
#include "generator/pages/SettingFields.h"

#include "generator/controls/Hints.h"
#include "generator/controls/NumberField.h"
#include "generator/controls/SingleLineValidator.h"
#include "generator/controls/Utf8.h"
#include "generator/pages/SessionSignals.h"
#include "generator/words/SettingCaptions.h"
#include "settings/ValueRules.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace kelvora {
namespace {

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

// The keys that open the colour dialog from a click-to-pick field, as a click does.
bool IsPickKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Enter on the number pad carries KeypadModifier, so that one is masked out. With another
    // modifier held the key is left alone: Alt+F4 still closes the window instead of opening the
    // dialog.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_F4:
        return true;
    default:
        return false;
    }
}

}  // namespace

void Name(QWidget* control, const QString& name, const QString& description)
{
    control->setAccessibleName(name);
    // An empty description leaves the control's present one in place instead of clearing it.
    if (!description.isEmpty())
        control->setAccessibleDescription(description);
    // A number field is read through its text, which takes the focus.
    if (auto* number = qobject_cast<NumberField*>(control)) {
        number->Edit()->setAccessibleName(name);
        if (!description.isEmpty())
            number->Edit()->setAccessibleDescription(description);
    }
}

SettingFields::SettingFields(SkinSession& session, SessionSignals& sessionSignals, QObject* parent)
    : QObject(parent), session_(session), swatches_(session)
{
    connect(&sessionSignals, &SessionSignals::settingChanged, this, &SettingFields::SettingChanged);
}

QWidget* SettingFields::MakeField(QWidget* parent, const FieldPlace& place)
{
    const SettingInfo& info = InfoOf(place.id);
    const SettingCaption& caption = CaptionOf(place.id);
    QWidget* control = MakeControl(parent, place.id);
    const int height = info.type == SettingType::Integer ? kNumberFieldHeight
        : info.type == SettingType::Flag                 ? 17
                                                         : kColourFieldHeight;
    int x = place.x;
    // A check box carries its caption itself, so a flag gets no separate label, and neither does a
    // setting whose caption is empty.
    if (!caption.label.empty() && info.type != SettingType::Flag) {
        auto* label = new QLabel(Utf8(caption.label), parent);
        // The label reads the field out, and a click on it goes to the field.
        auto* number = qobject_cast<NumberField*>(control);
        label->setBuddy(number ? static_cast<QWidget*>(number->Edit()) : control);
        if (place.label == LabelPlace::Above) {
            label->move(place.x, place.y - kLabelAbove);
        } else {
            label->move(place.x, place.y + 3);
            x += place.labelWidth;
        }
        label->adjustSize();
    }
    // The geometry has to be set before the pick button is made, since the button is placed from
    // it.
    control->setGeometry(x, place.y, place.width, height);

    if (info.type == SettingType::Colour) {
        if (PicksWithButton(caption.page)) {
            MakePickButton(parent, place.id, control->geometry());
        } else {
            // The cast holds because MakeControl makes a QLineEdit for each colour setting. The
            // filter becomes a child of the field and is deleted with it.
            auto* pick = new ClickToPick(static_cast<QLineEdit*>(control), PickCursorOf(caption.page));
            const SettingId id = place.id;
            connect(pick, &ClickToPick::pickRequested, this, [this, id] { emit pickRequested(id); });
        }
    }
    return control;
}

QWidget* SettingFields::MakeControl(QWidget* parent, SettingId id)
{
    const SettingInfo& info = InfoOf(id);
    const SettingCaption& caption = CaptionOf(id);
    QWidget* control = nullptr;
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
        field->setValidator(new SingleLineValidator(MaxValueLength(info.type), field));
        connect(field, &QLineEdit::textChanged, this, [this, id] { StoreField(id); });
        control = field;
        break;
    }
    }
    control->setObjectName(Utf8(info.name));
    if (!caption.hint.empty())
        ApplyHint(control, Utf8(caption.hint));
    // A screen reader says what the field sets, its page left out, and the hint at length.
    Name(control, AccessibleCaption(id), AccessibleDescription(id));
    // A setting fixed at its default shows it, and the user cannot change it.
    control->setEnabled(!info.fixed);
    // Entered before ShowSetting, which finds the control through this array. There is room for
    // one control per setting: a second one for the same id would take the slot, and the first
    // would no longer follow the session.
    fields_[static_cast<std::size_t>(id)] = control;
    // The change signals are connected by now, so filling the new control can run StoreField,
    // which gives the session back the value just read from it.
    ShowSetting(id);
    return control;
}

void SettingFields::MakePickButton(QWidget* parent, SettingId id, const QRect& fieldGeometry)
{
    const bool isBorderColour = id == SettingId::LeftBlockBorderColor;
    auto* button = new QPushButton(isBorderColour ? QStringLiteral("Kolor") : QStringLiteral("Zm"), parent);
    button->setObjectName(QStringLiteral("pick_") + Utf8(InfoOf(id).name));
    // QRect::right() is the last column inside the field, so adding 5 leaves a gap of 4. A field
    // at 8, 140 wide, has right() 147: its button runs from 152 to 177. The border colour's field
    // at 85, 49 wide, gets its wider button at 138.
    button->setGeometry(fieldGeometry.right() + 5, fieldGeometry.top() + 1, isBorderColour ? 33 : 25, 17);
    connect(button, &QPushButton::clicked, this, [this, id] { emit pickRequested(id); });
    Name(button, QStringLiteral("Zmień kolor: ") + AccessibleCaption(id));
}

void SettingFields::SettingChanged(SettingId id)
{
    ShowSetting(id);
    // The mark is set only while StoreField is calling the session, so a notice that arrives
    // during that call skips the swatch. For a picked colour ShowSetting may itself run
    // StoreField, but the mark is cleared again before this test, and the swatch is repainted.
    if (typingInto_ != id)
        swatches_.ShowSetting(id);
    // Sample texts are refreshed on typed changes as well; only the swatch of the setting waits.
    swatches_.ShowSampleTexts();
}

void SettingFields::ShowSetting(SettingId id)
{
    // A field that shows its value already keeps its text and its cursor.
    QWidget* field = FieldOf(id);
    // A notice for a setting without a control is dropped here; MakeControl shows the current
    // value when it makes one.
    if (field == nullptr)
        return;
    const SkinSettings& settings = session_.Settings();
    switch (InfoOf(id).type) {
    case SettingType::Integer: {
        auto* number = static_cast<NumberField*>(field);
        // Numbers are compared, not texts, so another spelling of the same number stays as typed.
        // Emptiness is tested apart, so an emptied field is filled again even if its Value()
        // equals the setting.
        if (number->Text().isEmpty() || number->Value() != settings.Integer(id))
            number->SetText(QString::number(settings.Integer(id)));
        return;
    }
    case SettingType::Flag:
        static_cast<QCheckBox*>(field)->setChecked(settings.Flag(id));
        return;
    case SettingType::Colour:
    case SettingType::Text: {
        auto* edit = static_cast<QLineEdit*>(field);
        const QString text = Utf8(settings.Text(id));
        // Setting a new text emits textChanged and comes back through StoreField with the value
        // just shown; the comparison then finds nothing more to write.
        if (edit->text() != text)
            edit->setText(text);
        return;
    }
    }
}

void SettingFields::StoreField(SettingId id)
{
    QWidget* field = FieldOf(id);
    typingInto_ = id;
    switch (InfoOf(id).type) {
    case SettingType::Integer:
        session_.SetInteger(id, static_cast<NumberField*>(field)->Value(), StepKind::Typing);
        break;
    case SettingType::Flag:
        session_.SetFlag(id, static_cast<QCheckBox*>(field)->isChecked());
        break;
    case SettingType::Colour:
    case SettingType::Text:
        // The session gets UTF-8, so a letter such as "ł" is one character in the field but two
        // bytes in the stored text.
        session_.SetText(id, static_cast<QLineEdit*>(field)->text().toStdString(), StepKind::Typing);
        break;
    }
    typingInto_.reset();
}

ClickToPick::ClickToPick(QLineEdit* field, Qt::CursorShape cursor) : QObject(field)
{
    field->setCursor(cursor);
    field->installEventFilter(this);
}

bool ClickToPick::eventFilter(QObject* watched, QEvent* event)
{
    // Only the left button counts, so a right click still reaches the field and its context menu.
    // Keys that do not pick go on to the field too, which can still be typed into.
    const bool leftPress =
        event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (!leftPress && !IsPickKey(event))
        return QObject::eventFilter(watched, event);
    static_cast<QWidget*>(watched)->setFocus(Qt::MouseFocusReason);
    emit pickRequested();
    // The event ends here: Space opens the dialog and adds no blank to the colour's text.
    return true;
}

}  // namespace kelvora
