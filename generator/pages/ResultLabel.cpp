/*
 * Keeps the whole result in result_ and shows as much as the width allows; a new result and a
 * resize both end in Fit.
 */
#include "generator/pages/ResultLabel.h"

namespace kelvora {

ResultLabel::ResultLabel(QWidget* parent, const QString& name, const QRect& geometry, const QString& spokenName)
    : QLabel(parent)
{
    setObjectName(name);
    setAccessibleName(spokenName);
    setGeometry(geometry);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void ResultLabel::ShowResult(const QString& result)
{
    result_ = result;
    setToolTip(result);
    setAccessibleDescription(result);
    Fit();
}

void ResultLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Fit();
}

// Cuts from result_, not from the text on show, so widening brings the lost part back.
void ResultLabel::Fit()
{
    setText(fontMetrics().elidedText(result_, Qt::ElideMiddle, width()));
}

}  // namespace kelvora
