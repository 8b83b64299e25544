#pragma once
// The dialog after a stored sale: the check mark, the invoice, the amount taken, the change to hand
// back, "View / print receipt" (as often as wanted) and "New sale", which holds the focus.
#include <QString>

#include <functional>

class QWidget;

namespace mw {

// Modal; a click outside does not close it. changeText empty: no change line.
void showSaleCompleteDialog(QWidget* context, const QString& changeText, const QString& invoice,
                            const std::function<void()>& onViewReceipt, const QString& totalText);

}  // namespace mw
