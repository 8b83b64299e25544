/*
 * Turns an icon's text into painter calls. One reader splits the text into a letter and its
 * numbers and hands each shape to a callback. Painting runs that reader twice: first to check
 * every shape's count, then to draw, which is why the drawing code indexes the numbers without
 * testing them. Icons and pixmaps both end in that same painting routine, after the pen has been
 * set up.
 */
#include "app/widgets/pictures/IconShapes.h"

#include "app/theme/LineIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

namespace mw {

namespace {

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// One shape of the text: its letter and its numbers.
struct Shape {
    char letter = 0;
    std::vector<qreal> n;
};

// Reads the shapes in order, calling take for each; false at the first text that is not a
// letter or a number.
template <class Take>
bool readShapes(std::string_view text, Take take) {
    Shape shape;
    std::size_t i = 0;
    // Hands over the shape gathered so far and starts a new one. Letter 0 means none has begun, so
    // the first letter hands over nothing, and an empty text succeeds without a shape.
    const auto flush = [&] {
        if (shape.letter != 0 && !take(shape))
            return false;
        shape = Shape();
        return true;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ') {
            ++i;
        } else if (isLetter(c)) {
            if (!flush())
                return false;
            shape.letter = c;
            ++i;
        } else {
            double value = 0;
            // Takes the longest number it can, so "10-5" reads as 10 and -5, but "2E3" reads as
            // 2000: an E shape right after a number needs a space before it. A leading plus, a
            // comma or a tab is refused.
            const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
            if (error != std::errc() || shape.letter == 0)
                return false;
            shape.n.push_back(value);
            i = static_cast<std::size_t>(end - text.data());
        }
    }
    // The last shape has no letter after it to hand it over.
    return flush();
}

// How many numbers a letter takes; -2 for a list of points (two or more), -1 for none known.
int numbersOf(char letter) {
    switch (letter) {
        case 'L':
        case 'B':
        case 'E':
        case 'C':
        case 'q':
            return 4;
        case 'R':
        case 'A':
        case 'H':
        case 'c':
            return 6;
        case 'D':
        case 'm':
        case 'l':
            return 2;
        case 'W':
            return 1;
        case 'z':
        case 'S':
        case 'F':
        case 'N':
            return 0;
        case 'P':
        case 'G':
            return -2;
        default:
            return -1;
    }
}

bool wellFormed(const Shape& s) {
    const int wanted = numbersOf(s.letter);
    // Two points are the least that make a line, so P with 4 numbers passes, while 2 or 5 fail.
    if (wanted == -2)
        return s.n.size() >= 4 && s.n.size() % 2 == 0;
    // The sign is tested before the cast, or the -1 of an unknown letter would turn into a huge
    // count.
    return wanted >= 0 && s.n.size() == static_cast<std::size_t>(wanted);
}

QPolygonF pointsOf(const Shape& s) {
    QPolygonF points;
    for (std::size_t k = 0; k + 1 < s.n.size(); k += 2)
        points << QPointF(s.n[k], s.n[k + 1]);
    return points;
}

QRectF rectOf(const Shape& s) {
    // Needs at least four numbers, which the check beforehand ensures. Shapes with six keep the
    // last two for radii or angles.
    return QRectF(s.n[0], s.n[1], s.n[2], s.n[3]);
}

// Degrees as the painter's sixteenths.
int sixteenths(qreal degrees) {
    // 45.5 degrees become 728. Positive angles run counter-clockwise from three o'clock, as in Qt.
    return qRound(degrees * 16);
}

}  // namespace

QIcon IconShapes::icon(const char* shapes, int size, const QColor& colour) {
    // The function captures the pointer, not the text, so the text must stay alive for as long as
    // the function can be called.
    return LineIcons::iconOf([=](qreal dpr) { return pixmap(shapes, size, colour, dpr); });
}

QPixmap IconShapes::pixmap(const char* shapes, int size, const QColor& colour, qreal devicePixelRatio) {
    return LineIcons::render(size, devicePixelRatio, [&](QPainter& p) {
        LineIcons::strokeWith(p, colour);
        paint(p, shapes, colour);
    });
}

void IconShapes::paint(QPainter& p, const char* shapes, const QColor& colour) {
    // A text that does not read whole draws nothing rather than half an icon.
    if (!valid(shapes))
        return;
    // Kept across shapes, since m, l, q, c and z only add to it. Segments with no S after them are
    // never drawn.
    QPainterPath path;
    readShapes(shapes, [&](const Shape& s) {
        const std::vector<qreal>& n = s.n;
        switch (s.letter) {
            case 'L':
                p.drawLine(QPointF(n[0], n[1]), QPointF(n[2], n[3]));
                break;
            case 'D':
                p.drawPoint(QPointF(n[0], n[1]));
                break;
            case 'B':
                p.drawRect(rectOf(s));
                break;
            case 'R':
                p.drawRoundedRect(rectOf(s), n[4], n[5]);
                break;
            case 'E':
                p.drawEllipse(rectOf(s));
                break;
            case 'C':
                p.drawEllipse(QPointF(n[0], n[1]), n[2], n[3]);
                break;
            case 'A':
                p.drawArc(rectOf(s), sixteenths(n[4]), sixteenths(n[5]));
                break;
            case 'H':
                p.drawChord(rectOf(s), sixteenths(n[4]), sixteenths(n[5]));
                break;
            case 'P':
                p.drawPolyline(pointsOf(s));
                break;
            case 'G':
                p.drawPolygon(pointsOf(s));
                break;
            case 'm':
                path.moveTo(n[0], n[1]);
                break;
            case 'l':
                path.lineTo(n[0], n[1]);
                break;
            case 'q':
                path.quadTo(n[0], n[1], n[2], n[3]);
                break;
            case 'c':
                path.cubicTo(n[0], n[1], n[2], n[3], n[4], n[5]);
                break;
            case 'z':
                path.closeSubpath();
                break;
            case 'S':
                // The path takes the brush and pen in force now, so an F placed between its
                // segments and the S still fills it.
                p.drawPath(path);
                path = QPainterPath();
                break;
            case 'F':
                // Brush and pen changes last for all later shapes and stay on the painter
                // afterwards, so a caller that goes on drawing must save and restore it.
                p.setBrush(colour);
                break;
            case 'N':
                p.setPen(Qt::NoPen);
                break;
            case 'W': {
                // Changing a copy of the current pen keeps its colour and style. After N the style
                // is still "no pen", so W does not bring the outline back.
                QPen pen = p.pen();
                pen.setWidthF(n[0]);
                p.setPen(pen);
                break;
            }
        }
        return true;
    });
}

bool IconShapes::valid(const char* shapes) {
    // Null is ruled out first, because a string view cannot be built from it.
    return shapes && readShapes(shapes, [](const Shape& s) { return wellFormed(s); });
}

}  // namespace mw
