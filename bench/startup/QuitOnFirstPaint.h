#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>

namespace kelvora::bench {

// Ends the program once its window has painted for the first time, so the time of a whole
// run is the time until the user first sees the window.
class QuitOnFirstPaint : public QObject {
public:
    explicit QuitOnFirstPaint(QObject* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // Queued, so the paint that is under way still reaches the screen.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool painted_ = false;
};

}  // namespace kelvora::bench
