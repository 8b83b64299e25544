#pragma once
// Reading the supplier-account replies the way the suppliers pages show them: texts that may
// be missing or null, amounts that may come as numbers or numeric texts, and the lines that
// join a supplier's details.
#include "core/values/Json.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace mw {

// The key's text; empty when missing, null or not a text.
QString supplierText(const Json& map, const char* key);
// The key's whole number, or none.
std::optional<std::int64_t> supplierId(const Json& map, const char* key = "id");
// The texts that are not empty, joined by " · ".
QString joinedDetails(const QStringList& parts);
// The ledger's name of an entry kind, translated; an unknown kind as stored.
QString ledgerEntryName(const QString& kind);
// The colour of an amount that lowers what the shop owes (a credit balance, a payment): the
// dark teal on a light page, the brand's light shade on a dark one.
QColor creditAmountColour();

}  // namespace mw
