#pragma once

#include <QLabel>

namespace kelvora {

// The line beside a command's button that tells what the command last did: one line, cut in
// the middle where it is too long, its whole text as the tooltip. A screen reader says what
// it tells of (spokenName), then the whole result.
class ResultLabel : public QLabel {
    Q_OBJECT

public:
    ResultLabel(QWidget* parent, const QString& name, const QRect& geometry, const QString& spokenName);

    void ShowResult(const QString& result);
    QString Result() const { return result_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Fit();

    QString result_;
};

}  // namespace kelvora
