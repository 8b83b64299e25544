#pragma once
// The list of the sales put aside at this till: one entry per held sale, its customer (or the
// walk-in wording with its number of lines) over the lines' sum. Tapping an entry picks it.
#include "app/state/HeldSale.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

namespace mw {

class HeldSalesDialog : public QDialog {
    Q_OBJECT

  public:
    HeldSalesDialog(const std::vector<HeldSale>& sales, QWidget* parent = nullptr);

    const std::optional<std::string>& picked() const { return picked_; }

    // The entry's title and the sum of its lines (before tax, promotions and the sale's discount).
    static QString titleOf(const HeldSale& sale);
    static double linesSum(const HeldSale& sale);
    // 64 per row, or the rows' own height where the language's font needs more, so every row
    // shows whole; at least 80 and at most 360.
    static int listHeight(std::size_t count, int rowHeight = 64);

    // The id of the held sale picked; none when the dialog was closed without a pick.
    static std::optional<std::string> pick(QWidget* context, const std::vector<HeldSale>& sales);

  private:
    std::vector<std::string> ids_;
    std::optional<std::string> picked_;
};

}  // namespace mw
