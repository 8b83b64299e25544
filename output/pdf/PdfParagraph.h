#pragma once
// A text in one style, wrapped to the width; a page may break between its lines.
#include "output/pdf/PdfBlock.h"

#include <QString>

namespace mw {

class PdfParagraph : public PdfBlock {
  public:
    PdfParagraph(QString text, PdfTextStyle style, PdfAlign align = PdfAlign::Leading, int maxLines = 0);
    std::vector<PdfSlice> slices(const PdfCanvas& canvas, qreal width) const override;

  private:
    QString text_;
    PdfTextStyle style_;
    PdfAlign align_;
    int maxLines_;
};

}  // namespace mw
