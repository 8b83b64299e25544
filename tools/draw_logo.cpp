// Draws the program's logo, assets/branding/logo.png: a teal tile holding a mirrored "M"
// over a shelf line, with an amber tag dot. Run it again after changing the drawing:
//   draw_logo <path of logo.png> [size in pixels, 320 by default]
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_logo <output.png> [size]\n");
        return 2;
    }
    const int size = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 320;
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "size must be between 16 and 4096\n");
        return 2;
    }

    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 100.0, size / 100.0);  // draw on a 100 by 100 grid

    // The tile.
    QLinearGradient tile(0, 0, 100, 100);
    tile.setColorAt(0, QColor("#0B5A54"));
    tile.setColorAt(0.55, QColor("#0F766E"));
    tile.setColorAt(1, QColor("#14B8A6"));
    QPainterPath tilePath;
    tilePath.addRoundedRect(QRectF(4, 4, 92, 92), 24, 24);
    p.fillPath(tilePath, tile);
    // A soft light across the top half.
    QLinearGradient gloss(0, 4, 0, 60);
    gloss.setColorAt(0, QColor(255, 255, 255, 46));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(tilePath, gloss);

    // The "M": its left half solid, its right half the reflection.
    QPen stroke(Qt::white, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(stroke);
    QPainterPath left;
    left.moveTo(26, 68);
    left.lineTo(26, 32);
    left.lineTo(50, 56);
    p.drawPath(left);
    stroke.setColor(QColor(255, 255, 255, 170));
    p.setPen(stroke);
    QPainterPath right;
    right.moveTo(50, 56);
    right.lineTo(74, 32);
    right.lineTo(74, 68);
    p.drawPath(right);

    // The shelf, and the tag dot above the middle.
    p.setPen(QPen(QColor("#FFB020"), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 81), QPointF(76, 81));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#FFB020"));
    p.drawEllipse(QPointF(50, 24), 6, 6);
    p.end();

    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG", 9)) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
