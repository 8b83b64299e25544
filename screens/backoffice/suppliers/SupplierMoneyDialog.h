#pragma once
// Recording what lowers the shop's debt to a supplier: a payment made to it, or a credit note
// received from it. Save sends the entry once, however often it is pressed.
#include "app/kit/FormDialog.h"

#include <QStringList>

#include <cstdint>
#include <optional>

class QComboBox;

namespace mw {

class SupplierMoneyDialog : public FormDialog {
    Q_OBJECT

  public:
    // balance: what the account pane showed the shop owing (0 when it showed none).
    SupplierMoneyDialog(std::int64_t supplierId, bool creditNote, double balance, QWidget* parent = nullptr);

    // How a payment can be made, as the server takes them, in the order offered.
    static const QStringList& methods();
    // A typed amount above 0, or none.
    static std::optional<double> amountOf(const QString& text);
};

}  // namespace mw
