#pragma once
// The receipt as a PDF paper roll 80 mm wide: the shop's logo over the receipt's lines, laid
// out as the printed picture lays them out (long texts wrapped, each amount against the right
// edge by its measured width) in a monospace face with the script fonts behind it for Urdu,
// Hindi and Bengali, on one page as long as the receipt.
#include "core/values/Json.h"
#include "output/receipt/ReceiptDocument.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace mw {

// The roll: 80 mm across, 4 mm margins.
inline constexpr double kReceiptPdfWidth = 226.77;
inline constexpr double kReceiptPdfMargin = 11.34;

// receipt: the receipt's document (its logo and QR are not drawn); logo: the shop's picture as
// stored, none to leave it out. A receipt longer than a PDF page may be goes on on a second
// page. Throws std::runtime_error when the document cannot be written.
QByteArray buildReceiptPdf(const ReceiptDocument& receipt, const std::optional<QByteArray>& logo);

// "Receipt" in the interface language + " " + the receipt data's invoice number.
QString receiptJobName(const Json& receiptData);

}  // namespace mw
