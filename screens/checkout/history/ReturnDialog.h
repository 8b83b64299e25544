#pragma once
// The dialog that picks what comes back from a sale: a reason and, for each line of the sale,
// the quantity returned (empty means none).
#include "core/values/Json.h"
#include "screens/checkout/history/SaleRecord.h"

#include <QDialog>

#include <cstdint>
#include <map>

class QComboBox;
class QLineEdit;

namespace mw {

class ReturnDialog : public QDialog {
    Q_OBJECT

  public:
    explicit ReturnDialog(const SaleRecord& sale, QWidget* parent = nullptr);

    // The English reason as stored with the return.
    QString reason() const;
    // The typed quantity of each line of the sale, by the line's id.
    std::map<std::int64_t, QString> quantityTexts() const;

    // The reasons offered, in order; the first is the starting one.
    static const QStringList& reasons();

  private:
    QComboBox* reason_ = nullptr;
    std::map<std::int64_t, QLineEdit*> quantities_;
};

// The "lines" of the return request: each line of the sale, in its order, whose text reads
// as a quantity (the shop's decimal mark or ".") above 0 once rounded to 3 decimals.
Json returnedLines(const SaleRecord& sale, const std::map<std::int64_t, QString>& quantityTexts);

// "Bread Loaf (sold 2.0)": a whole quantity keeps one decimal place.
QString soldLineText(const SaleLineRecord& line);

}  // namespace mw
