#include "generator/pages/ScrollbarPicture.h"

#include <QPainter>
#include <QPolygon>

namespace kelvora {
namespace {

// One colour per part, far enough apart to tell them from each other.
const QColor kArrow(0xD0, 0x20, 0x20);
const QColor kHighlight(0xF8, 0xF0, 0x60);
const QColor kFace(0x80, 0xB0, 0xE8);
const QColor kShadow(0x30, 0x60, 0xB0);
const QColor kTrack(0xB8, 0xE8, 0xA8);
const QColor k3dLight(0xF0, 0xA0, 0x40);
const QColor kDarkShadow(0x60, 0x20, 0x80);

constexpr int kBarLeft = 6;
constexpr int kBarWidth = 34;

// A raised box as a scroll bar draws its buttons and thumb: the outer light and dark edges,
// the inner light and dark edges, and the face.
void DrawRaisedBox(QPainter& painter, const QRect& box)
{
    painter.fillRect(box, kDarkShadow);
    painter.fillRect(box.adjusted(0, 0, -2, -2), kHighlight);
    painter.fillRect(box.adjusted(2, 2, -2, -2), kShadow);
    painter.fillRect(box.adjusted(2, 2, -4, -4), k3dLight);
    painter.fillRect(box.adjusted(4, 4, -4, -4), kFace);
}

void DrawArrow(QPainter& painter, const QRect& box, bool up)
{
    const QPoint centre = box.center();
    const int tip = up ? -5 : 5;
    const QPolygon triangle({centre + QPoint(0, tip), centre + QPoint(-7, -tip), centre + QPoint(7, -tip)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(kArrow);
    painter.drawPolygon(triangle);
}

// The part's name right of the bar, with a line to the part.
void DrawPartName(QPainter& painter, const QString& name, int textY, const QPoint& part)
{
    const int textX = kBarLeft + kBarWidth + 26;
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawLine(part, QPoint(textX - 3, textY - 4));
    painter.setPen(Qt::black);
    painter.drawText(textX, textY, name);
}

}  // namespace

QPixmap DrawScrollbarPicture(const QFont& font)
{
    QPixmap pixmap(146, 205);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setFont(font);

    const QRect bar(kBarLeft, 4, kBarWidth, 197);
    const QRect upButton(bar.left(), bar.top(), kBarWidth, kBarWidth);
    const QRect downButton(bar.left(), bar.bottom() - kBarWidth + 1, kBarWidth, kBarWidth);
    const QRect thumb(bar.left(), 70, kBarWidth, 60);
    painter.fillRect(bar, kTrack);
    DrawRaisedBox(painter, upButton);
    DrawRaisedBox(painter, downButton);
    DrawRaisedBox(painter, thumb);
    DrawArrow(painter, upButton, true);
    DrawArrow(painter, downButton, false);

    DrawPartName(painter, QStringLiteral("arrow"), 22, upButton.center() + QPoint(4, 0));
    DrawPartName(painter, QStringLiteral("highlight"), 50, thumb.topLeft() + QPoint(12, 1));
    DrawPartName(painter, QStringLiteral("face"), 78, thumb.center());
    DrawPartName(painter, QStringLiteral("shadow"), 106, thumb.bottomRight() + QPoint(-3, -10));
    DrawPartName(painter, QStringLiteral("track"), 134, QPoint(bar.center().x(), 150));
    DrawPartName(painter, QStringLiteral("3dlight"), 162, downButton.topLeft() + QPoint(12, 3));
    DrawPartName(painter, QStringLiteral("darkshadow"), 190, downButton.bottomRight() + QPoint(-1, -8));
    return pixmap;
}

}  // namespace kelvora
