#pragma once

#include <QListWidget>

namespace kelvora {

// One row of the progress list; a row that needs the person's eye, a conflict, stands out.
struct ProgressRow {
    QString text;
    bool standsOut = false;

    ProgressRow(QString rowText = {}, bool outstanding = false) : text(std::move(rowText)), standsOut(outstanding) {}
};
using ProgressRows = QList<ProgressRow>;

// The list of progress messages: one message a row, rows 17 pixels high, eight rows in view
// whatever the list's height and frame, no scroll bars; the wheel and the keys still scroll.
class ProgressList : public QListWidget {
    Q_OBJECT

public:
    static constexpr int RowHeight = 17;
    static constexpr int VisibleRows = 8;

    explicit ProgressList(QWidget* parent = nullptr);

    // Adds a row below the others; the rows in view stay where they are.
    void AppendRow(const ProgressRow& row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitViewportToRows();
};

}  // namespace kelvora
