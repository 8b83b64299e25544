#include "app/widgets/forms/SearchableDropDown.h"

#include "i18n/Translation.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace mw {

namespace {

// The list of matches is at most this high.
constexpr int kListHeight = 320;

// The row what was typed names: the item it is the whole text of, else the one item holding it.
int rowNamedBy(const QComboBox* combo, const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return -1;
    int holding = -1;
    for (int row = 0; row < combo->count(); ++row) {
        const QString item = combo->itemText(row);
        if (item.compare(text, Qt::CaseInsensitive) == 0)
            return row;
        if (item.contains(text, Qt::CaseInsensitive))
            holding = holding == -1 ? row : -2;
    }
    return std::max(holding, -1);
}

void choose(QComboBox* combo, int row) {
    combo->setCurrentIndex(row);
    emit combo->activated(row);
}

}  // namespace

void sortByShownText(QList<DropDownItem>& items) {
    // The collation of the language the names are shown in; numbers are not read or written here.
    QCollator collator{QLocale(currentLanguageCode())};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(), [&collator](const DropDownItem& a, const DropDownItem& b) {
        return collator.compare(a.text, b.text) < 0;
    });
}

void fillSearchable(QComboBox* combo, QList<DropDownItem> items) {
    sortByShownText(items);
    combo->clear();
    for (const DropDownItem& item : items)
        combo->addItem(item.text, item.data);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);

    // The drop-down's own completer takes a match by its row among the matches, and the
    // drop-down filters them again whenever its chosen item changes: a choice shown again while
    // the field is left (the page redrawing) made that row another item's. This one takes the
    // item by the text of the match the user moved to or pressed, as the field is left or the
    // match pressed; the list's first row, current as it opens, is not taken.
    combo->setCompleter(nullptr);
    QLineEdit* edit = combo->lineEdit();
    auto* completer = new QCompleter(combo->model(), combo);
    completer->setObjectName(QStringLiteral("searchMatches"));
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    edit->setCompleter(completer);
    struct Search {
        QString picked;
        // Return in the list: the field, left first, has chosen; the list's own taking that
        // follows may name a row the page's redrawing has filtered again.
        bool chosenOnLeaving = false;
    };
    auto search = std::make_shared<Search>();
    QObject::connect(edit, &QLineEdit::textEdited, completer, [search] { search->picked.clear(); });
    QObject::connect(completer, qOverload<const QString&>(&QCompleter::highlighted), combo,
                     [search](const QString& text) { search->picked = text; });
    QObject::connect(completer, qOverload<const QString&>(&QCompleter::activated), combo, [combo, search] {
        const int row = search->picked.isEmpty() || search->chosenOnLeaving
                            ? -1
                            : combo->findText(search->picked, Qt::MatchExactly);
        search->picked.clear();
        if (row >= 0)
            choose(combo, row);
    });
    QObject::connect(edit, &QLineEdit::editingFinished, combo, [combo, completer, search] {
        const bool fromList = completer->popup()->isVisible() && !search->picked.isEmpty();
        const int row = fromList ? combo->findText(search->picked, Qt::MatchExactly)
                                 : rowNamedBy(combo, combo->currentText());
        search->picked.clear();
        if (fromList) {
            search->chosenOnLeaving = true;
            QTimer::singleShot(0, combo, [search] { search->chosenOnLeaving = false; });
        }
        if (row >= 0) {
            if (row != combo->currentIndex() || combo->currentText() != combo->itemText(row))
                choose(combo, row);
            return;
        }
        combo->setEditText(combo->currentIndex() >= 0 ? combo->itemText(combo->currentIndex()) : QString());
    });

    const int row = std::max(1, combo->view()->sizeHintForRow(0));
    combo->setMaxVisibleItems(std::max(3, kListHeight / row));
    combo->view()->setMaximumHeight(kListHeight);
}

}  // namespace mw
