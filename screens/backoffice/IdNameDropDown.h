#pragma once
// Drop-downs over id-and-name records (categories, units, vendors): each entry's value is the
// record's id, its text the name; an optional first entry without a value stands for none.
#include "app/records/IdName.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;

namespace mw {

// Fills the drop-down and selects the current id (the first entry when no entry has it).
void fillIdNameDropDown(QComboBox* box, const std::optional<QString>& noneLabel,
                        const std::vector<IdName>& items, std::optional<std::int64_t> current);
// The id of the entry at index; none for the entry without a value.
std::optional<std::int64_t> idNameAt(const QComboBox* box, int index);

}  // namespace mw
