#pragma once

#include <QColor>
#include <QWidget>

namespace kelvora {

// Which property of a preview element follows a picked colour.
enum class PreviewProperty { None, Fill, TextColour, BackgroundColour };

// The element of the window that stands for what a colour setting colours, and the
// property of it that follows the picked colour; no element means the setting has none.
struct Preview {
    QWidget* element = nullptr;
    PreviewProperty property = PreviewProperty::None;
};

// A filled rectangle with an outline: the preview of a block's title strip, body or bar.
class PreviewRect : public QWidget {
public:
    // An invalid outline colour draws none.
    PreviewRect(QWidget* parent, const QColor& fill, const QColor& outline);

    QColor Fill() const { return fill_; }
    void SetFill(const QColor& fill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QColor outline_;
};

// Gives the preview's property the colour: the fill of a rectangle, the text or background
// of a label, the text or base of a sample text control. Other properties stay as they are.
void ApplyPreviewColour(const Preview& preview, const QColor& colour);

// The colour the preview's property shows now.
QColor PreviewColour(const Preview& preview);

}  // namespace kelvora
