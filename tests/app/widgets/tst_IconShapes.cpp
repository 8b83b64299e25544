// The painter of the line icons drawn from a text of shapes: each letter draws exactly what its
// painter call draws, and a text that does not read whole draws nothing.
#include "app/theme/LineIcons.h"
#include "app/widgets/pictures/IconShapes.h"
#include "support/QtTestRegistry.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>

#include <functional>

namespace {

// Draws each text of shapes twice at 24 px, once through IconShapes::paint and once through plain
// QPainter calls, and compares the two images pixel by pixel. Both sides go through drawn(), so
// they start from the same pen and brush and a difference can come only from how the text was
// read. The second test hands over texts that must be refused and expects the image of an empty
// drawing.
const QColor kInk(30, 90, 200);

// The icon's pixels at 24 px, drawn with the pen and brush LineIcons::stroked starts from.
QImage drawn(const std::function<void(QPainter&)>& draw) {
    return mw::LineIcons::render(24, 1.0,
                                 [&](QPainter& p) {
                                     p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                                     p.setBrush(Qt::NoBrush);
                                     draw(p);
                                 })
        .toImage();
}

QImage fromShapes(const char* shapes) {
    return drawn([shapes](QPainter& p) { mw::IconShapes::paint(p, shapes, kInk); });
}

}  // namespace

class IconShapesTest : public QObject {
    Q_OBJECT

  private slots:
    void eachShapeDrawsItsPainterCall() {
        // Angles stand in the texts as degrees, while QPainter counts sixteenths of a degree: 200
        // -280 becomes a start of 3200 and a span of -4480, the minus turning clockwise.
        const struct {
            const char* shapes;
            std::function<void(QPainter&)> call;
        } cases[] = {
            {"L 4 4 20 18.5", [](QPainter& p) { p.drawLine(QPointF(4, 4), QPointF(20, 18.5)); }},
            {"D 12 16", [](QPainter& p) { p.drawPoint(QPointF(12, 16)); }},
            {"B 4.5 9 15 11", [](QPainter& p) { p.drawRect(QRectF(4.5, 9, 15, 11)); }},
            {"R 3 6 18 12 2.5 1.5", [](QPainter& p) { p.drawRoundedRect(QRectF(3, 6, 18, 12), 2.5, 1.5); }},
            {"E 3 3 18 14", [](QPainter& p) { p.drawEllipse(QRectF(3, 3, 18, 14)); }},
            {"C 12 12 2.5 2", [](QPainter& p) { p.drawEllipse(QPointF(12, 12), 2.5, 2); }},
            {"A 4 4 16 16 200 -280",
             [](QPainter& p) { p.drawArc(QRectF(4, 4, 16, 16), 200 * 16, -280 * 16); }},
            {"H 14 3 6 12 90 180", [](QPainter& p) { p.drawChord(QRectF(14, 3, 6, 12), 90 * 16, 180 * 16); }},
            {"P 3 17 9 11 13 15 21 7",
             [](QPainter& p) {
                 p.drawPolyline(QPolygonF{{3, 17}, {9, 11}, {13, 15}, {21, 7}});
             }},
            {"G 12 3 22 20 2 20",
             [](QPainter& p) {
                 p.drawPolygon(QPolygonF{{12, 3}, {22, 20}, {2, 20}});
             }},
            {"m 10 3  q 10 11 17 11  c 21 10 21 19 15 19  l 9 19  z  S  L 5 10 9 6",
             [](QPainter& p) {
                 // The lower-case letters match the steps of one path, which is painted as a whole
                 // where the S stands; the L after it is a line apart from the path.
                 QPainterPath path;
                 path.moveTo(10, 3);
                 path.quadTo(10, 11, 17, 11);
                 path.cubicTo(21, 10, 21, 19, 15, 19);
                 path.lineTo(9, 19);
                 path.closeSubpath();
                 p.drawPath(path);
                 p.drawLine(QPointF(5, 10), QPointF(9, 6));
             }},
            {"L 4 17 20 17  F  C 9 7 2.2 2.2  N  C 15 17 2.2 2.2",
             [](QPainter& p) {
                 p.drawLine(QPointF(4, 17), QPointF(20, 17));
                 // F fills only what comes after it, so the line before stays plain. N takes the
                 // outline away but leaves the fill: the first circle reaches 2.2 plus half the
                 // pen, 3.2 in all, the second just 2.2.
                 p.setBrush(kInk);
                 p.drawEllipse(QPointF(9, 7), 2.2, 2.2);
                 p.setPen(Qt::NoPen);
                 p.drawEllipse(QPointF(15, 17), 2.2, 2.2);
             }},
            {"W 1.2  L 4 4 20 4  W 3  L 4 14 20 14",
             [](QPainter& p) {
                 // W changes the width alone, so the pen is copied to keep its colour and round
                 // ends. The width holds until the next W.
                 QPen pen = p.pen();
                 pen.setWidthF(1.2);
                 p.setPen(pen);
                 p.drawLine(QPointF(4, 4), QPointF(20, 4));
                 pen.setWidthF(3);
                 p.setPen(pen);
                 p.drawLine(QPointF(4, 14), QPointF(20, 14));
             }},
        };
        const QImage blank = drawn([](QPainter&) {});
        for (const auto& c : cases) {
            QVERIFY2(mw::IconShapes::valid(c.shapes), c.shapes);
            const QImage expected = drawn(c.call);
            // Without this check a case whose two sides both drew nothing would pass.
            QVERIFY2(expected != blank, c.shapes);
            QVERIFY2(fromShapes(c.shapes) == expected, c.shapes);
        }
    }

    void aTextThatDoesNotReadDrawsNothing() {
        const QImage blank = drawn([](QPainter&) {});
        // Too few numbers, one too many, an unknown letter, a number before its letter, a comma, a
        // letter without its number. In the line followed by a short B the line itself reads well,
        // yet it must not be painted either.
        for (const char* shapes : {"L 4 4 20", "L 4 4 20 20 3", "X 1 2", "P 3 17", "G 1 2 3", "4 4 L 20 20",
                                   "L 4,5 4 20 20", "L 4 4 20 20  B 1 2 3", "W  L 4 4 20 20"}) {
            QVERIFY2(!mw::IconShapes::valid(shapes), shapes);
            QVERIFY2(fromShapes(shapes) == blank, shapes);
        }
        QVERIFY(!mw::IconShapes::valid(nullptr));
        QVERIFY(mw::IconShapes::valid(""));
    }
};

MIRROWEN_QTEST_MAIN(IconShapesTest)
#include "tst_IconShapes.moc"
