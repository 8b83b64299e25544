#pragma once
// The A4 sheet of barcode labels: each item repeated by its copies, in item order, columns x
// rows labels to a page between 18 pt margins, the cells touching so they can be cut apart.
#include "output/fonts/PdfFont.h"
#include "output/labels/LabelItem.h"

#include <QByteArray>

#include <vector>

namespace mw {

// Throws std::invalid_argument when columns or rows is below 1, std::runtime_error when the
// document cannot be written.
QByteArray buildLabelSheetPdf(const std::vector<LabelItem>& items, int columns,
                              const std::vector<PdfFont>& scriptFonts, int rows);

// Rows a page holds for the labels per row the labels screen offers: 6 for 2, 10 for 4, else 8.
int labelRowsPerPage(int columns);

}  // namespace mw
