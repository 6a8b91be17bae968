#include "about/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>

// The icon is bundled into this static library, so its resources are registered explicitly;
// this has to happen outside any namespace.
static void InitAboutResources() {
#ifndef KELVORA_NO_ICON_PICTURE
    Q_INIT_RESOURCE(about_icon);
#endif
}

namespace kelvora {
namespace {

QPixmap DrawnIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    // The page with its folded corner.
    QPainterPath page;
    page.moveTo(5, 2);
    page.lineTo(20, 2);
    page.lineTo(27, 9);
    page.lineTo(27, 30);
    page.lineTo(5, 30);
    page.closeSubpath();
    painter.setPen(QPen(QColor(0x1d, 0x4f, 0x91), 1.2));
    painter.setBrush(QColor(0x4c, 0x8f, 0xdf));
    painter.drawPath(page);
    painter.setBrush(QColor(0xdc, 0xe8, 0xf7));
    painter.drawPolygon(QPolygonF({QPointF(20, 2), QPointF(20, 9), QPointF(27, 9)}));

    // The brush across the page: wooden handle, metal band, painted tip.
    painter.setPen(QPen(QColor(0x8a, 0x5a, 0x2b), 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(29, 12), QPointF(18, 23));
    painter.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 4, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(18.5, 22.5), QPointF(15.5, 25.5));
    painter.setPen(QPen(QColor(0xe8, 0x3a, 0x3a), 4.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(15, 26), QPointF(11, 29));
    return pixmap;
}

}  // namespace

QPixmap ProgramIconPixmap() {
    InitAboutResources();
    QPixmap bundled(QStringLiteral(":/about/kelvora-skin-generator-32.png"));
    return bundled.isNull() ? DrawnIcon() : bundled;
}

}  // namespace kelvora
