#include "generator/window/UndoKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

namespace kelvora {
namespace {

bool IsUndoKey(const QKeyEvent* event)
{
    return event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Z);
}

bool IsRedoKey(const QKeyEvent* event)
{
    const QKeyCombination key = event->keyCombination();
    return key == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)
        || key == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

}  // namespace

UndoKeys::UndoKeys(QWidget* window) : QObject(window)
{
    // Always enabled: a disabled shortcut would hand its keys to a field's own undo.
    undo_ = new QAction(QStringLiteral("Cofnij"), window);
    undo_->setObjectName(QStringLiteral("undo"));
    undo_->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Z));
    connect(undo_, &QAction::triggered, this, &UndoKeys::undoRequested);
    window->addAction(undo_);
    redo_ = new QAction(QStringLiteral("Ponów"), window);
    redo_->setObjectName(QStringLiteral("redo"));
    redo_->setShortcuts({QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z),
                         QKeySequence(Qt::ControlModifier | Qt::Key_Y)});
    connect(redo_, &QAction::triggered, this, &UndoKeys::redoRequested);
    window->addAction(redo_);
}

void UndoKeys::Watch(QWidget* control)
{
    control->installEventFilter(this);
}

void UndoKeys::Describe(const QString& undoStep, const QString& redoStep)
{
    undo_->setToolTip(undoStep.isEmpty() ? undo_->text() : undo_->text() + QStringLiteral(": ") + undoStep);
    redo_->setToolTip(redoStep.isEmpty() ? redo_->text() : redo_->text() + QStringLiteral(": ") + redoStep);
}

bool UndoKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!IsUndoKey(key) && !IsRedoKey(key))
        return QObject::eventFilter(watched, event);
    // The control is told the key is its own, so the shortcut leaves it to the control; its
    // press then asks for the window's step instead of reaching the control's own undo.
    event->accept();
    if (type == QEvent::KeyPress)
        IsUndoKey(key) ? emit undoRequested() : emit redoRequested();
    return true;
}

}  // namespace kelvora
