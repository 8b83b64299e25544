/*
 * Keeps each record's id as its entry's data, stored as qlonglong, so that filling, searching and
 * reading back agree on one type.
 */
#include "screens/backoffice/IdNameDropDown.h"

#include <QComboBox>

namespace mw {

void fillIdNameDropDown(QComboBox* box, const std::optional<QString>& noneLabel,
                        const std::vector<IdName>& items, std::optional<std::int64_t> current) {
    box->clear();
    if (noneLabel)
        box->addItem(*noneLabel);
    for (const IdName& item : items)
        box->addItem(QString::fromStdString(item.name), QVariant::fromValue<qlonglong>(item.id));
    // findData gives -1 for an unknown id, which max turns into 0. Without a current id, Qt leaves
    // the first added entry selected.
    if (current)
        box->setCurrentIndex(std::max(0, box->findData(QVariant::fromValue<qlonglong>(*current))));
}

std::optional<std::int64_t> idNameAt(const QComboBox* box, int index) {
    const QVariant id = box->itemData(index);
    return id.isValid() ? std::optional<std::int64_t>(id.toLongLong()) : std::nullopt;
}

}  // namespace mw
