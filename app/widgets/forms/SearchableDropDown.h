#pragma once
// A long drop-down the user searches by typing (the countries, the currencies): its items stand
// in the order of their texts as shown, in the interface language's own order, and typing
// offers the items whose text holds what was typed, in any case.
//
// What was typed chooses when the field is left (Return, Tab or a click elsewhere): the item
// whose whole text it is, else the one item that holds it. Text that names no item, or several,
// chooses nothing: the field shows the chosen item again. Taking a match from the list chooses
// that item. A choice emits the drop-down's activated().
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class QComboBox;

namespace mw {

struct DropDownItem {
    QString text;
    QVariant data;
};

// Fills the drop-down with the items, ordered by their texts, and makes it searchable.
void fillSearchable(QComboBox* combo, QList<DropDownItem> items);

// The texts in the interface language's order of its own alphabet (letters before their marks,
// case last).
void sortByShownText(QList<DropDownItem>& items);

}  // namespace mw
