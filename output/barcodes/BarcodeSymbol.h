#pragma once
// Barcodes and QR codes encoded by libzint and kept as the symbol's dark rectangles, so a
// document can draw them at any size as vector shapes (sharp in a PDF at every zoom).
#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace mw {

struct BarcodeSymbol {
    QSizeF size;               // the whole symbol in zint's units
    std::vector<QRectF> bars;  // the dark parts, in the same units

    // Draws the symbol stretched over the box.
    void paint(QPainter& painter, const QRectF& box, const QColor& color = Qt::black) const;
};

// One symbol of a libzint symbology (BARCODE_QRCODE, BARCODE_EANX, BARCODE_CODE128…) from
// UTF-8 data; option1 is zint's first option (-1: its default). The human-readable text is
// left off. None when zint refuses the data.
std::optional<BarcodeSymbol> encodeBarcode(int symbology, const QByteArray& data, int option1 = -1);

// A QR code of the text at error-correction level L.
std::optional<BarcodeSymbol> encodeQrCode(const QString& text);

}  // namespace mw
