#pragma once
// A whole receipt drawn as one picture for raster printing: every script in its own font, in
// either direction, long texts wrapped rather than cut.
#include "output/escpos/RasterImage.h"
#include "output/receipt/ReceiptDocument.h"

#include <QFont>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <Qt>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace mw {

// Dots across the paper: 384 on 58 mm paper, else 576.
int paperDots(int paper);

// The font of one line in a picture `width` dots wide: 26 dots (23 up to 400 dots across),
// 1.45 times that for a large line, weight 700 bold or 500, the family (the pinned default
// font when empty), then the fallbacks, then the default font again for anything left.
QFont receiptLineFont(const ReceiptLine& line, int width, const QString& fontFamily,
                      const QStringList& fallbacks);

// One line of a receipt laid out for its width: its texts at their places from the line's top
// (a label at the start side, its amount against the other edge by its measured width), or a
// dashed rule.
struct ReceiptRow {
    struct Text {
        std::shared_ptr<QTextLayout> layout;
        QPointF at;
        qreal width = 0;   // natural width on one line, or the box's width once it wraps
        qreal height = 0;  // lines × line height
    };
    std::vector<Text> texts;
    bool rule = false;
    qreal height = 0;  // from this line's top to the next one's
};

// The document's lines laid out `width` units wide, one unit a point (72 per inch), each line in
// fontOf's font. Long texts wrap; the fixed distances (a rule's height, the gap under a line and
// the one between a label and its amount) are given in dots of the picture and scaled by `unit`.
std::vector<ReceiptRow> layOutReceiptRows(const ReceiptDocument& doc, Qt::LayoutDirection direction,
                                          qreal width, const std::function<QFont(const ReceiptLine&)>& fontOf,
                                          qreal unit = 1);
// Draws one laid-out line in black with its top-left corner at topLeft.
void drawReceiptRow(QPainter& painter, const ReceiptRow& row, QPointF topLeft, qreal width, qreal unit = 1);

// The document's lines (not its logo or QR code) drawn `width` dots wide and made 1-bit. The
// direction puts labels and lone texts on their side; each text runs in its own script's order.
RasterImage renderImage(const ReceiptDocument& doc, Qt::LayoutDirection direction,
                        const QStringList& fallbacks, const QString& fontFamily, int width);

}  // namespace mw
