#include "generator/controls/ProgressList.h"

#include "settings/ValueRules.h"

#include <algorithm>

namespace kelvora {

ProgressList::ProgressList(QWidget* parent) : QListWidget(parent)
{
    setUniformItemSizes(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip under the rows is the list's own white, not the page's colour.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    FitViewportToRows();
}

void ProgressList::AppendRow(const ProgressRow& shown)
{
    // Rows may name values read from a skin of anyone's; control characters show as escapes.
    const QString text = QString::fromStdString(WithVisibleControls(shown.text.toStdString()));
    auto* row = new QListWidgetItem(text);
    row->setSizeHint(QSize(0, RowHeight));
    // A row longer than the list shows whole when the pointer rests on it.
    row->setToolTip(text);
    if (shown.standsOut) {
        QFont bold = font();
        bold.setBold(true);
        row->setFont(bold);
        row->setForeground(QColor(0xA0, 0x00, 0x00));
        row->setBackground(QColor(0xFF, 0xF0, 0xC0));
    }
    addItem(row);
}

void ProgressList::resizeEvent(QResizeEvent* event)
{
    FitViewportToRows();
    QListWidget::resizeEvent(event);
}

void ProgressList::FitViewportToRows()
{
    // The frame leaves room for a ninth row cut off at the bottom; the rows stop above it.
    const int spare = std::max(0, contentsRect().height() - VisibleRows * RowHeight);
    setViewportMargins(0, 0, 0, spare);
}

}  // namespace kelvora
