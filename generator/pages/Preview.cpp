/*
 * Gives a sample element a colour and reads it back. A PreviewRect keeps the colour as its own
 * fill, other widgets keep it in their palette. ApplyPreviewColour and PreviewColour test in the
 * same order and share RoleOf, so one reads what the other wrote.
 */
#include "generator/pages/Preview.h"

#include <QLabel>
#include <QPainter>

namespace kelvora {
namespace {

// Labels paint their text and background from the window roles, text controls from the
// roles of their editing area.
QPalette::ColorRole RoleOf(const Preview& preview)
{
    const bool isLabel = qobject_cast<QLabel*>(preview.element) != nullptr;
    if (preview.property == PreviewProperty::TextColour)
        return isLabel ? QPalette::WindowText : QPalette::Text;
    return isLabel ? QPalette::Window : QPalette::Base;
}

}  // namespace

PreviewRect::PreviewRect(QWidget* parent, const QColor& fill, const QColor& outline)
    : QWidget(parent), fill_(fill), outline_(outline)
{}

void PreviewRect::SetFill(const QColor& fill)
{
    fill_ = fill;
    update();
}

void PreviewRect::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), fill_);
    if (outline_.isValid()) {
        painter.setPen(outline_);
        // A one-pixel pen draws one pixel beyond the rectangle's width and height, so a 10 by 10
        // widget needs a 9 by 9 one.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ApplyPreviewColour(const Preview& preview, const QColor& colour)
{
    if (preview.element == nullptr || preview.property == PreviewProperty::None)
        return;
    // PreviewRect has no Q_OBJECT, which qobject_cast would need.
    if (auto* rectangle = dynamic_cast<PreviewRect*>(preview.element)) {
        rectangle->SetFill(colour);
        return;
    }
    QPalette palette = preview.element->palette();
    palette.setColor(RoleOf(preview), colour);
    preview.element->setPalette(palette);
}

QColor PreviewColour(const Preview& preview)
{
    // The invalid QColor means there is no colour to show.
    if (preview.element == nullptr || preview.property == PreviewProperty::None)
        return {};
    if (auto* rectangle = dynamic_cast<PreviewRect*>(preview.element))
        return rectangle->Fill();
    return preview.element->palette().color(RoleOf(preview));
}

}  // namespace kelvora
