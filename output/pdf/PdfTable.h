#pragma once
// A table across the width: a header row on a band, repeated at the top of every page the
// table continues on, then its rows, each kept whole on one page. Rules run between rows
// and close the table; there are no vertical lines.
#include "output/pdf/PdfBlock.h"

#include <QStringList>

#include <vector>

namespace mw {

struct PdfTableColumn {
    qreal weight = 1;  // share of the width
    PdfAlign align = PdfAlign::Leading;
    PdfAlign headerAlign = PdfAlign::Leading;
};

struct PdfTableStyle {
    PdfTextStyle header{10, true};
    QColor headerBackground = QColor(0xEE, 0xEE, 0xEE);
    PdfTextStyle cell{10, false};
    qreal padding = 5;
    qreal ruleWidth = 0.3;
    QColor ruleColor = QColor(0xE0, 0xE0, 0xE0);
    qreal closingWidth = 0.5;
    QColor closingColor = QColor(0xBD, 0xBD, 0xBD);
};

class PdfTable : public PdfBlock {
  public:
    // Without columns every heading gets an equal share, aligned at the leading edge.
    PdfTable(QStringList headers, std::vector<QStringList> rows, PdfTableStyle style = {},
             std::vector<PdfTableColumn> columns = {});
    std::vector<PdfSlice> slices(const PdfCanvas& canvas, qreal width) const override;

  private:
    PdfSlice rowSlice(const PdfCanvas& canvas, qreal width, const QStringList& cells, bool header,
                      bool last) const;

    QStringList headers_;
    std::vector<QStringList> rows_;
    PdfTableStyle style_;
    std::vector<PdfTableColumn> columns_;
};

}  // namespace mw
