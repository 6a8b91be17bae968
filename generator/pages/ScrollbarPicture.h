#pragma once

#include <QFont>
#include <QPixmap>

namespace kelvora {

// The picture of a vertical scroll bar (146 by 205) on the page "Ogólne": its seven parts
// in distinct colours, each labelled with the name the style sheet gives it.
QPixmap DrawScrollbarPicture(const QFont& font);

}  // namespace kelvora
