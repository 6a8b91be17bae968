#pragma once

#include <QObject>
#include <QString>

#include <optional>

class QMimeData;
class QWidget;

namespace kelvora {

// The one local file or folder a drag carries, if it carries exactly one.
std::optional<QString> DroppedPath(const QMimeData* data);

// Takes a folder or file dropped onto the controls of a page that would take the drop as
// text themselves (fields, editors), and hands it on to the window.
class PathDrops : public QObject {
    Q_OBJECT

public:
    explicit PathDrops(QObject* parent) : QObject(parent) {}

    // Catches the drops of every control inside page that accepts drops.
    void Catch(QWidget* page);

signals:
    void dropped(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Tells a left click on a widget that has no click of its own, such as a label.
class ClickWatch : public QObject {
    Q_OBJECT

public:
    explicit ClickWatch(QObject* parent) : QObject(parent) {}

    void Watch(QWidget* widget);

signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kelvora
