/*
 * Two event filters turn raw drag and mouse events on other widgets into signals. What a filter
 * handles it swallows by returning true; the rest goes to QObject::eventFilter, so the watched
 * widgets otherwise behave as usual.
 */
#include "generator/window/FrameFilters.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

namespace kelvora {

std::optional<QString> DroppedPath(const QMimeData* data)
{
    // The size is checked before constFirst(), which needs a non-empty list; two files, or one web
    // link, give nullopt.
    if (!data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return std::nullopt;
    return data->urls().constFirst().toLocalFile();
}

void PathDrops::Catch(QWidget* page)
{
    // Fields and editors take dropped text themselves; a dropped folder or file goes past
    // them to the window, wherever it lands.
    for (QWidget* child : page->findChildren<QWidget*>()) {
        // Only children that exist and accept drops at this moment get the filter.
        if (child->acceptDrops())
            child->installEventFilter(this);
    }
}

bool PathDrops::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    // Drag enter and move events derive from QDropEvent, so one cast serves all three types.
    auto* drop = static_cast<QDropEvent*>(event);
    const std::optional<QString> path = DroppedPath(drop->mimeData());
    if (!path)
        return QObject::eventFilter(watched, event);
    // Entering and moving must be accepted too, or Qt would not deliver the drop.
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        emit dropped(*path);
    return true;
}

void ClickWatch::Watch(QWidget* widget)
{
    widget->installEventFilter(this);
}

bool ClickWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit clicked();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kelvora
