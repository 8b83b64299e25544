#pragma once
// The texts a widget draws, as its painter hands them to the paint engine: each run of one
// direction and one font with the point it starts at on the widget. Read in the order of their
// positions they give the lines as a person sees them, whatever the bidirectional layout did.
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace mwtest {

struct DrawnRun {
    QString text;
    QPointF at;                // the run's baseline start, in the widget's coordinates
    qreal width = 0;           // its advance
    QRectF ink;                // where its glyphs land, on the painted device
    QRectF room;               // what the painter let it cover there: the device, cut to the clip in force
    bool rightToLeft = false;  // laid out right to left (its letters in reading order all the same)
};

// Every run the widget and its children draw when painted once.
std::vector<DrawnRun> drawnRuns(QWidget* widget);
// Only what the widget itself draws (its children left out), as the device of its own size.
std::vector<DrawnRun> ownDrawnRuns(QWidget* widget);
// The runs laid out as lines: runs on one baseline joined from left to right, top line first,
// a right-to-left run in its own reading order even where its letters come from several faces;
// only those that start inside `within` when it is given (one tile of a grid).
QStringList drawnLines(QWidget* widget, const QRect& within = QRect());
// The text without its blanks, to compare what is drawn with what was written.
QString withoutBlanks(const QString& text);

}  // namespace mwtest
