// Tab reaches every control of a page, each once, in reading order: the page is read in
// columns, left to right, each column from the top down, and a group box is read whole, row
// by row, before the next. The keys are pressed as a person presses them.
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>

#include <algorithm>
#include <functional>
#include <numeric>

using namespace kelvora;
using kelvora::testing::WindowUnderTest;

namespace {

// What takes the focus for widget: itself, or the part it hands the focus to.
QWidget* FocusTaker(QWidget* widget)
{
    while (widget->focusProxy())
        widget = widget->focusProxy();
    return widget;
}

// Of buttons of which one is chosen, Tab reaches the chosen one; the arrows go to the others.
bool OtherChoice(QWidget* widget)
{
    auto* button = qobject_cast<QAbstractButton*>(widget);
    return button && button->group() && button->group()->exclusive() && !button->isChecked();
}

// The controls Tab can reach on what the page shows now, each once.
QList<QWidget*> Reachable(QWidget* page)
{
    QList<QWidget*> reachable;
    for (QWidget* control : page->findChildren<QWidget*>()) {
        QWidget* taker = FocusTaker(control);
        if ((taker->focusPolicy() & Qt::TabFocus) && taker->isEnabled() && taker->isVisible() && !OtherChoice(taker)
            && !reachable.contains(taker))
            reachable << taker;
    }
    return reachable;
}

// What a control is read with: the group box around it, or the control itself.
QWidget* BlockOf(QWidget* control, QWidget* page)
{
    for (QWidget* holder = control->parentWidget(); holder && holder != page; holder = holder->parentWidget()) {
        if (qobject_cast<QGroupBox*>(holder))
            return holder;
    }
    return control;
}

QRect OnPage(QWidget* widget, QWidget* page)
{
    return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
}

// Sorts items into rows, top down, and each row left to right: items whose heights overlap
// stand in one row.
template <typename Item> void SortInRows(QList<Item>& items, const std::function<QRect(const Item&)>& placeOf)
{
    std::stable_sort(items.begin(), items.end(),
                     [&](const Item& a, const Item& b) { return placeOf(a).top() < placeOf(b).top(); });
    QList<Item> sorted;
    for (qsizetype start = 0; start < items.size();) {
        qsizetype end = start + 1;
        int bottom = placeOf(items[start]).bottom();
        while (end < items.size() && placeOf(items[end]).top() < bottom) {
            bottom = std::max(bottom, placeOf(items[end]).bottom());
            ++end;
        }
        QList<Item> row = items.mid(start, end - start);
        std::stable_sort(row.begin(), row.end(),
                         [&](const Item& a, const Item& b) { return placeOf(a).left() < placeOf(b).left(); });
        sorted << row;
        start = end;
    }
    items = sorted;
}

// The reading order of the controls: blocks (group boxes or lone controls) whose widths
// overlap make one column; columns left to right, each top down, each block row by row.
QList<QWidget*> ReadingOrder(const QList<QWidget*>& controls, QWidget* page)
{
    QList<QWidget*> blocks;
    for (QWidget* control : controls) {
        if (!blocks.contains(BlockOf(control, page)))
            blocks << BlockOf(control, page);
    }
    QList<QList<QWidget*>> columns;
    QList<std::pair<int, int>> spans;
    for (QWidget* block : blocks) {
        const QRect place = OnPage(block, page);
        std::pair<int, int> span {place.left(), place.right()};
        QList<QWidget*> column {block};
        for (qsizetype i = columns.size() - 1; i >= 0; --i) {
            if (spans[i].first <= span.second && span.first <= spans[i].second) {
                span = {std::min(span.first, spans[i].first), std::max(span.second, spans[i].second)};
                column << columns.takeAt(i);
                spans.removeAt(i);
            }
        }
        columns << column;
        spans << span;
    }
    QList<qsizetype> byLeft(columns.size());
    std::iota(byLeft.begin(), byLeft.end(), 0);
    std::sort(byLeft.begin(), byLeft.end(), [&](qsizetype a, qsizetype b) { return spans[a].first < spans[b].first; });

    QList<QWidget*> order;
    for (qsizetype index : byLeft) {
        QList<QWidget*> column = columns[index];
        SortInRows<QWidget*>(column, [&](QWidget* const& block) { return OnPage(block, page); });
        for (QWidget* block : column) {
            QList<QWidget*> inside;
            for (QWidget* control : controls) {
                if (BlockOf(control, page) == block)
                    inside << control;
            }
            SortInRows<QWidget*>(inside, [&](QWidget* const& control) { return OnPage(control, page); });
            order << inside;
        }
    }
    return order;
}

QString Named(const QList<QWidget*>& controls)
{
    QStringList names;
    for (QWidget* control : controls) {
        QWidget* named = control;
        while (named->objectName().isEmpty() && named->parentWidget())
            named = named->parentWidget();
        names << named->objectName() + QStringLiteral(" (") + QString::fromUtf8(control->metaObject()->className())
                + QLatin1Char(')');
    }
    return names.join(QStringLiteral(", "));
}

// The controls the focus goes through from first on, one Tab at a time, while it stays on the page.
QList<QWidget*> TabFrom(QWidget* first, QWidget* page, qsizetype most)
{
    first->setFocus(Qt::TabFocusReason);
    QList<QWidget*> visited {QApplication::focusWidget()};
    while (visited.size() <= most) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == nullptr || !page->isAncestorOf(now) || now == first)
            break;
        visited << now;
    }
    return visited;
}

}  // namespace

class TabOrderTest : public QObject {
    Q_OBJECT

private slots:
    void tabReachesEveryControlInReadingOrder()
    {
        WindowUnderTest ui;
        QVERIFY(ui.exposed);
        QVERIFY(QTest::qWaitForWindowActive(ui.window.get()));
        QTabWidget* pages = ui.Pages();
        for (int index = 0; index < pages->count(); ++index) {
            pages->setCurrentIndex(index);
            QWidget* page = pages->widget(index);
            const QList<QWidget*> expected = ReadingOrder(Reachable(page), page);
            QVERIFY2(!expected.isEmpty(), qPrintable(pages->tabText(index)));
            const QList<QWidget*> visited = TabFrom(expected.front(), page, expected.size());
            QVERIFY2(visited == expected, qPrintable(pages->tabText(index) + QStringLiteral("\n  Tab: ")
                                                     + Named(visited) + QStringLiteral("\n  reading: ")
                                                     + Named(expected)));
        }
    }
};

QTEST_MAIN(TabOrderTest)
#include "TabOrderTest.moc"
