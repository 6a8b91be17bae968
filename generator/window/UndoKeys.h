#pragma once

#include <QObject>

class QAction;
class QWidget;

namespace kelvora {

// The undo and redo keys of a whole window: Ctrl+Z, and Ctrl+Shift+Z or Ctrl+Y, wherever the
// focus is. Text fields and editors would take these keys for their own undo, which knows
// nothing of the window's other steps; the controls passed to Watch hand them on instead.
class UndoKeys : public QObject {
    Q_OBJECT

public:
    explicit UndoKeys(QWidget* window);

    void Watch(QWidget* control);
    // The hints of the keys, naming the step each would take back or do again.
    void Describe(const QString& undoStep, const QString& redoStep);

signals:
    void undoRequested();
    void redoRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* undo_;
    QAction* redo_;
};

}  // namespace kelvora
