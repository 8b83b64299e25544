/*
 * Builds the PDF from the shop's picture, when there is one, and a block holding the receipt's
 * lines. The block leaves layout and drawing to the functions shared with the printed picture; it
 * chooses the fonts and hands over one slice a row. Rows are laid out once in slices and drawn
 * from the same result by the paint callbacks.
 */
#include "output/receipt/ReceiptPdf.h"

#include "i18n/Translation.h"
#include "output/fonts/PdfFonts.h"
#include "output/pdf/PdfDocument.h"
#include "output/pdf/PdfPicture.h"
#include "output/raster/ReceiptPicture.h"
#include "output/receipt/DocumentValues.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace mw {

namespace {

// The receipt's text size, and its fixed distances against the 26 dots of the picture's text.
constexpr qreal kTextPoints = 8;
// About 0.31 points a dot, so a distance of 13 dots becomes 4 points.
constexpr qreal kUnit = kTextPoints / 26;

// The receipt's lines laid out as the printed picture lays them out, a page break possible
// between any two of them.
class ReceiptLinesBlock : public PdfBlock {
  public:
    explicit ReceiptLinesBlock(ReceiptDocument doc) : doc_(std::move(doc)) {}

    std::vector<PdfSlice> slices(const PdfCanvas& canvas, qreal width) const override {
        // Shared, because each slice's paint callback refers to the rows after this method has
        // returned.
        const auto rows = std::make_shared<const std::vector<ReceiptRow>>(layOutReceiptRows(
            doc_, Qt::LeftToRight, width,
            [&canvas](const ReceiptLine& line) {
                // Only bold is passed on: a large line gets the same 8 points as the others.
                return canvas.font(PdfTextStyle{kTextPoints, line.bold});
            },
            kUnit));
        std::vector<PdfSlice> out;
        out.reserve(rows->size());
        for (std::size_t i = 0; i < rows->size(); ++i) {
            PdfSlice slice;
            slice.height = (*rows)[i].height;
            slice.paint = [rows, i](const PdfCanvas& c, qreal x, qreal y, qreal w) {
                // A canvas may have no painter; nothing is drawn then.
                if (c.painter())
                    drawReceiptRow(*c.painter(), (*rows)[i], QPointF(x, y), w, kUnit);
            };
            out.push_back(std::move(slice));
        }
        return out;
    }

  private:
    ReceiptDocument doc_;
};

}  // namespace

QByteArray buildReceiptPdf(const ReceiptDocument& receipt, const std::optional<QByteArray>& logo) {
    PdfDocument doc(PdfPageSetup::strip(kReceiptPdfWidth, kReceiptPdfMargin),
                    receiptPdfFontSet(loadPdfScriptFonts()), false);
    doc.setTitle(mw::tr("Receipt"));
    if (logo) {
        const QImage picture = QImage::fromData(*logo);
        // Bytes that do not decode as an image leave the logo out instead of failing the receipt.
        if (!picture.isNull())
            doc.add(std::make_shared<PdfPicture>(picture, QSizeF(0, 48), PdfAlign::Center));
    }
    doc.add(std::make_shared<ReceiptLinesBlock>(receipt));
    return doc.render();
}

QString receiptJobName(const Json& receiptData) {
    return mw::tr("Receipt") + QLatin1Char(' ') +
           docvalues::printedText(docvalues::fieldOf(receiptData, "invoice"));
}

}  // namespace mw
