/*
 * Draws the application icon with QPainter on a 64-unit grid scaled to the requested pixel size.
 * The picture is a white page with a shaded folded corner, a red band and a blue arrow. AppIcon
 * renders it at seven pixel sizes into one QIcon, so Qt can pick the closest size for each use.
 */
#include "qtbackend/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace fwqt {

QPixmap DrawAppIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every coordinate below is in 64-unit space. A size of 32 gives a scale of 0.5, so the page's
    // corner at (54, 60) lands at (27, 30).
    painter.scale(size / 64.0, size / 64.0);

    // The page, with its corner folded.
    QPainterPath page;
    page.moveTo(10, 4);
    page.lineTo(40, 4);
    page.lineTo(54, 18);
    page.lineTo(54, 60);
    page.lineTo(10, 60);
    page.closeSubpath();
    painter.setPen(QPen(QColor(90, 90, 90), 2));
    painter.setBrush(Qt::white);
    painter.drawPath(page);
    painter.setBrush(QColor(220, 220, 220));
    painter.drawPolygon(QPolygonF({QPointF(40, 4), QPointF(40, 18), QPointF(54, 18)}));

    // "PDF" band and the arrow that turns it into another document.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 30, 30));
    painter.drawRect(QRectF(10, 24, 30, 12));
    painter.setBrush(QColor(30, 90, 190));
    painter.drawPolygon(
        QPolygonF({QPointF(18, 42), QPointF(36, 42), QPointF(36, 36), QPointF(48, 47),
                   QPointF(36, 58), QPointF(36, 52), QPointF(18, 52)}));
    return pixmap;
}

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addPixmap(DrawAppIcon(size));
    }
    return icon;
}

} // namespace fwqt
