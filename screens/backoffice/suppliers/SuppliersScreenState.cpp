/*
 * Picks which supplier stays chosen after a list load and builds the request paths for the list
 * and one account.
 */
#include "screens/backoffice/suppliers/SuppliersScreenState.h"

#include "screens/backoffice/suppliers/SupplierValues.h"

#include <QUrl>

namespace mw {

// With 7 chosen and rows 3, 7 the answer is 7; with rows 3, 5 it is 3.
std::optional<std::int64_t> SuppliersScreenState::keptSelection(const Json& rows,
                                                                std::optional<std::int64_t> selected) {
    if (!rows.is_array() || rows.empty())
        return std::nullopt;
    if (selected)
        for (const Json& row : rows)
            if (supplierId(row) == selected)
                return selected;
    return supplierId(rows.front());
}

std::string SuppliersScreenState::listPath(const QString& search) {
    // Blanks are left out of the encoding so that only they become "+"; a typed "+" is already
    // "%2B" by then. "a b+c" gives "a+b%2Bc".
    QByteArray query = QUrl::toPercentEncoding(search, QByteArrayLiteral(" "));
    query.replace(' ', '+');
    return "/supplier-accounts?search=" + query.toStdString();
}

std::string SuppliersScreenState::accountPath(std::int64_t id) {
    return "/supplier-accounts/" + std::to_string(id);
}

}  // namespace mw
