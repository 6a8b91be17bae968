#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class QLineEdit;
class QToolButton;

namespace kelvora {

// A flat integer field with small up and down arrows that keeps the text the user typed or
// pasted and reads it with the number rule of the settings.
class NumberField : public QWidget {
    Q_OBJECT

public:
    explicit NumberField(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    // The shown text read as a number; text that is no number reads as 0.
    std::int32_t Value() const;
    QLineEdit* Edit() const;

    // Replaces the sound of a refused key, so tests can count refusals; an empty function
    // restores the system beep.
    static void SetBeepForTests(std::function<void()> beep);

signals:
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildLayout();
    QToolButton* MakeArrowButton(Qt::ArrowType arrow);
    // Writes back the shown number plus delta, as the arrows and the cursor keys do.
    void Step(int delta);
    bool FilterKey(QKeyEvent* event);
    static void Beep();

    QLineEdit* edit_ = nullptr;
    QToolButton* upButton_ = nullptr;
    QToolButton* downButton_ = nullptr;
};

}  // namespace kelvora
