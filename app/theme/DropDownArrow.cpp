/*
 * Draws a chevron into two PNG files per colour in a temporary folder and remembers the path, so
 * later calls for that colour skip the drawing.
 */
#include "app/theme/DropDownArrow.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

namespace mw {

namespace {

bool drawArrow(const QColor& colour, int scale, const QString& path) {
    QImage image(12 * scale, 7 * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        QPainterPath chevron;
        chevron.moveTo(1.2, 1.2);
        chevron.lineTo(6, 5.8);
        chevron.lineTo(10.8, 1.2);
        p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(chevron);
    }
    return image.save(path, "PNG");
}

}  // namespace

QString dropDownArrowFile(const QColor& colour) {
    static QTemporaryDir folder;  // mode 0700, removed at exit
    static QHash<QRgb, QString> made;
    if (!folder.isValid())
        return {};
    if (auto it = made.constFind(colour.rgba()); it != made.constEnd())
        return *it;
    // The name carries alpha as well, like the key of the hash: opaque red gives "arrow-ffff0000".
    const QString stem =
        folder.filePath(QStringLiteral("arrow-%1").arg(colour.rgba(), 8, 16, QLatin1Char('0')));
    // The @2x picture is the one a high-density screen takes.
    if (!drawArrow(colour, 1, stem + QStringLiteral(".png")) ||
        !drawArrow(colour, 2, stem + QStringLiteral("@2x.png")))
        return {};
    // Recorded only once both pictures are saved, so a failed colour is drawn again on the next
    // call.
    return made.insert(colour.rgba(), stem + QStringLiteral(".png")).value();
}

}  // namespace mw
