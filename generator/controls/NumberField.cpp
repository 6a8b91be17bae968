#include "generator/controls/NumberField.h"

#include "generator/controls/SingleLineValidator.h"
#include "settings/ValueRules.h"

#include "settings/NumberText.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QToolButton>

namespace kelvora {

namespace {

// One hook shared by all fields, returned by reference so that SetBeepForTests can replace it.
std::function<void()>& BeepHook()
{
    static std::function<void()> hook;
    return hook;
}

// Keys that edit or move rather than type: the line edit handles them as usual.
bool IsEditingKey(const QKeyEvent* event)
{
    // Matched as standard sequences because their key combinations differ between platforms.
    static const QKeySequence::StandardKey editingSequences[] = {
        QKeySequence::Copy,
        QKeySequence::Cut,
        QKeySequence::Paste,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::SelectAll,
        QKeySequence::Delete,
        QKeySequence::Backspace,
        QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine,
        QKeySequence::MoveToNextChar,
        QKeySequence::MoveToPreviousChar,
        QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousWord,
        QKeySequence::MoveToStartOfLine,
        QKeySequence::MoveToEndOfLine,
        QKeySequence::SelectNextChar,
        QKeySequence::SelectPreviousChar,
        QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousWord,
        QKeySequence::SelectStartOfLine,
        QKeySequence::SelectEndOfLine,
    };
    for (const auto sequence : editingSequences) {
        if (event->matches(sequence))
            return true;
    }
    // These keys pass whatever modifiers are held. Some, such as Tab and Backspace, can carry a
    // control character as text, which would otherwise go through the character test.
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Insert:
        return true;
    default:
        return false;
    }
}

// A key that only changes modifiers or produces no text passes without a beep.
bool TypesNothing(const QKeyEvent* event)
{
    // Return and Enter are left to the character test even when they bring no text; empty text
    // fails there, so the key is refused.
    return event->text().isEmpty() && event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter;
}

bool TypesAllowedText(const QString& text)
{
    // The separator is a string in Qt; its first code point is used, or "." if it is empty.
    const char32_t separator = QLocale::system().decimalPoint().toUcs4().value(0, U'.');
    for (const char32_t character : text.toUcs4()) {
        if (!IsNumberFieldCharacter(character, separator))
            return false;
    }
    return !text.isEmpty();
}

}  // namespace

NumberField::NumberField(QWidget* parent) : QWidget(parent)
{
    // Must come first: it creates the line edit and the buttons that the filter and the
    // connections need.
    BuildLayout();
    edit_->installEventFilter(this);
    // The line edit emits this for changes made by code as well, so stepping and SetText also
    // notify listeners.
    connect(edit_, &QLineEdit::textChanged, this, &NumberField::textChanged);
    connect(upButton_, &QToolButton::clicked, this, [this] { Step(+1); });
    connect(downButton_, &QToolButton::clicked, this, [this] { Step(-1); });
}

void NumberField::BuildLayout()
{
    edit_ = new QLineEdit(this);
    // Pasting may bring any text, but no more than a number field's setting takes.
    edit_->setValidator(new SingleLineValidator(MaxValueLength(SettingType::Integer), edit_));
    // The field draws one flat outline round the text and the arrows, see paintEvent.
    edit_->setFrame(false);
    setFocusProxy(edit_);

    upButton_ = MakeArrowButton(Qt::UpArrow);
    upButton_->setAccessibleName(QStringLiteral("Zwiększ o 1"));
    downButton_ = MakeArrowButton(Qt::DownArrow);
    downButton_->setAccessibleName(QStringLiteral("Zmniejsz o 1"));

    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(upButton_);
    arrows->addWidget(downButton_);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    row->addWidget(edit_, 1);
    row->addLayout(arrows);
}

QToolButton* NumberField::MakeArrowButton(Qt::ArrowType arrow)
{
    auto* button = new QToolButton(this);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    // Holding an arrow down repeats clicked, and with it the step.
    button->setAutoRepeat(true);
    // The arrows never take the focus from the text, as in a spin box.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(13);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setIconSize(QSize(7, 4));
    return button;
}

void NumberField::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // Uses the active colours even in a window without focus, so only disabling the field changes
    // its look.
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.fillRect(rect(), palette().color(group, QPalette::Base));
    painter.setPen(palette().color(group, QPalette::Mid));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height: a field 60 by 20
    // needs a rectangle of 59 by 19 to keep its right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QString NumberField::Text() const
{
    return edit_->text();
}

// Bypasses the key filter, so the text may hold characters that typing would refuse. The line edit
// also drops its undo history and moves the cursor to the end.
void NumberField::SetText(const QString& text)
{
    edit_->setText(text);
}

std::int32_t NumberField::Value() const
{
    return ReadNumberText(edit_->text().toStdString());
}

QLineEdit* NumberField::Edit() const
{
    return edit_;
}

void NumberField::SetBeepForTests(std::function<void()> beep)
{
    BeepHook() = std::move(beep);
}

void NumberField::Beep()
{
    // An empty function tests as false, which is how the system beep comes back.
    if (BeepHook())
        BeepHook()();
    else
        QApplication::beep();
}

void NumberField::Step(int delta)
{
    if (!isEnabled())
        return;
    // Starts from the text as shown, so unfinished typing counts; no separate number is kept that
    // could drift from it.
    const std::string stepped = StepNumberText(edit_->text().toStdString(), delta);
    edit_->setText(QString::fromStdString(stepped));
}

bool NumberField::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is checked first because the cast to QKeyEvent relies on it.
    if (watched == edit_ && event->type() == QEvent::KeyPress)
        return FilterKey(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

// Decides a key in the text field: true when the key is used up here and must not reach
// the line edit.
bool NumberField::FilterKey(QKeyEvent* event)
{
    if (!edit_->isEnabled())
        return false;  // the line edit itself ignores input while disabled
    // Taken before the editing keys, with any modifiers, so the line edit never sees them.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        Step(event->key() == Qt::Key_Up ? +1 : -1);
        return true;
    }
    if (IsEditingKey(event) || TypesNothing(event))
        return false;
    // Shift is not in the mask, as some layouts need it to type digits. Text typed with Ctrl, Alt
    // or Meta is refused unless it was an editing key above.
    if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0
        && TypesAllowedText(event->text()))
        return false;
    Beep();
    return true;
}

}  // namespace kelvora
