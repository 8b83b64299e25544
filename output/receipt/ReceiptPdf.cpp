#include "output/receipt/ReceiptPdf.h"

#include "i18n/Translation.h"
#include "output/fonts/PdfFonts.h"
#include "output/pdf/PdfDocument.h"
#include "output/pdf/PdfParagraph.h"
#include "output/pdf/PdfPicture.h"
#include "output/receipt/DocumentValues.h"

#include <QImage>

#include <memory>

namespace mw {

QByteArray buildReceiptPdf(const QStringList& lines, const std::optional<QByteArray>& logo) {
    PdfDocument doc(PdfPageSetup::strip(kReceiptPdfWidth, kReceiptPdfMargin),
                    receiptPdfFontSet(loadPdfScriptFonts()), false);
    doc.setTitle(mw::tr("Receipt"));
    if (logo) {
        const QImage picture = QImage::fromData(*logo);
        if (!picture.isNull())
            doc.add(std::make_shared<PdfPicture>(picture, QSizeF(0, 48), PdfAlign::Center));
    }
    // Forty characters at 8 pt take 192 pt of the 204 between the margins: a line never wraps.
    for (const QString& line : lines)
        doc.add(std::make_shared<PdfParagraph>(line, PdfTextStyle{8, false}, PdfAlign::Left));
    return doc.render();
}

QString receiptJobName(const Json& receiptData) {
    return mw::tr("Receipt") + QLatin1Char(' ') +
           docvalues::printedText(docvalues::fieldOf(receiptData, "invoice"));
}

}  // namespace mw
