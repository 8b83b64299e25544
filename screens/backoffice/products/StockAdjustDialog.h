#pragma once
// Adds stock to or removes stock from a product's first variant at the user's branch, with a
// reason: one stock adjustment posted once, however often Save is pressed.
#include "app/records/CatalogProduct.h"

#include <QStringList>

#include <optional>

class QWidget;

namespace mw {

// The reasons offered, shown and sent as they stand in every language.
const QStringList& stockAdjustReasons();

// The typed quantity as a positive number (the shop's decimal mark or "." alike, 3 decimals),
// or none when it is empty, no number, or not above zero.
std::optional<double> readAdjustQuantity(const QString& text);

// Shows the dialog over parent; true when an adjustment was stored.
bool showAdjustStockDialog(const CatalogProduct& product, QWidget* parent);

}  // namespace mw
