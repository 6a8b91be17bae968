#pragma once

#include <QString>

class QWidget;

namespace kelvora {

// A control's hint as stored: "short|long", or one text that serves as both.

// The tooltip part: the text before the first "|", or the whole hint without one.
QString ShortHint(const QString& storedHint);
// The status bar part: the text after the first "|", or the whole hint without one.
QString LongHint(const QString& storedHint);

// Gives widget its hint: the short part as tooltip, the long part as status tip and as what a
// screen reader says after its name; the stored
// hint is kept on the widget so enclosed controls without a hint can find it.
void ApplyHint(QWidget* widget, const QString& storedHint);
// The stored hint of widget itself.
QString StoredHint(const QWidget* widget);
// The stored hint of widget or of its nearest enclosing widget that has one; empty when none.
QString EffectiveHint(const QWidget* widget);

// Makes every control inside root without a hint of its own show the long part of its
// enclosing control's hint in the status bar while the pointer rests on it. Tooltips need
// no help: Qt already passes a tooltip request on to the enclosing widget.
void RelayInheritedHints(QWidget* root);

}  // namespace kelvora
