#pragma once
// The receipt as a PDF paper roll 80 mm wide: the shop's logo over the receipt's text lines,
// each drawn as it stands in a monospace face (with the script fonts behind it for Urdu,
// Hindi and Bengali), on one page as long as the receipt.
#include "core/values/Json.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace mw {

// The roll: 80 mm across, 4 mm margins.
inline constexpr double kReceiptPdfWidth = 226.77;
inline constexpr double kReceiptPdfMargin = 11.34;

// lines: the receipt's text lines (receiptTextLines, 40 columns); logo: the shop's picture as
// stored, none to leave it out. A receipt longer than a PDF page may be goes on on a second
// page. Throws std::runtime_error when the document cannot be written.
QByteArray buildReceiptPdf(const QStringList& lines, const std::optional<QByteArray>& logo);

// "Receipt" in the interface language + " " + the receipt data's invoice number.
QString receiptJobName(const Json& receiptData);

}  // namespace mw
