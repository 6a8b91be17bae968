#include "generator/controls/Hints.h"

#include <QApplication>
#include <QEvent>
#include <QStatusTipEvent>
#include <QVariant>
#include <QWidget>

namespace kelvora {

namespace {

// The dynamic property that keeps a widget's hint as stored, both parts.
constexpr char HintProperty[] = "kelvoraHint";

// Shows the enclosing control's long hint for controls without one of their own, the
// way Qt shows a control's own status tip: on entering it, and clears it on leaving.
class InheritedHintRelay : public QObject {
public:
    explicit InheritedHintRelay(QWidget* root) : QObject(root), root_(root) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Enter && event->type() != QEvent::Leave)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->statusTip().isEmpty() || !root_->isAncestorOf(widget))
            return false;
        const QString hint = EffectiveHint(widget);
        if (hint.isEmpty())
            return false;
        QStatusTipEvent tip(event->type() == QEvent::Enter ? LongHint(hint) : QString());
        QCoreApplication::sendEvent(widget, &tip);
        return false;
    }

private:
    QWidget* root_;
};

}  // namespace

QString ShortHint(const QString& storedHint)
{
    const qsizetype bar = storedHint.indexOf(QLatin1Char('|'));
    return bar < 0 ? storedHint : storedHint.left(bar);
}

QString LongHint(const QString& storedHint)
{
    const qsizetype bar = storedHint.indexOf(QLatin1Char('|'));
    return bar < 0 ? storedHint : storedHint.mid(bar + 1);
}

void ApplyHint(QWidget* widget, const QString& storedHint)
{
    widget->setProperty(HintProperty, storedHint);
    widget->setToolTip(ShortHint(storedHint));
    widget->setStatusTip(LongHint(storedHint));
    widget->setAccessibleDescription(LongHint(storedHint));
}

QString StoredHint(const QWidget* widget)
{
    return widget->property(HintProperty).toString();
}

QString EffectiveHint(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        const QString hint = StoredHint(widget);
        if (!hint.isEmpty())
            return hint;
    }
    return {};
}

void RelayInheritedHints(QWidget* root)
{
    new InheritedHintRelay(root);  // owned by root
}

}  // namespace kelvora
