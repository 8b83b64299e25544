/*
 * A line edit that finds products by name or code and holds one chosen value. Typed text goes to
 * the search, whose reply comes back through list, which rebuilds the matches and either opens the
 * popup or settles the text at once. A match picked in the popup and a text settled by Return or
 * by leaving the field both end in choose. The text may differ from the chosen name only while it
 * is being edited: settling either takes a match or puts the chosen name back.
 */
#include "app/kit/ProductPicker.h"

#include "app/kit/ProductSearch.h"
#include "core/values/Numbers.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QStandardItemModel>

namespace mw {

namespace {

// The match's index in found_, so the model and found_ are always cleared and refilled together.
constexpr int kMatchRole = Qt::UserRole + 1;
constexpr int kNameRole = Qt::UserRole + 2;
// The list of matches is at most this high.
constexpr int kListHeight = 320;

// Empty when the row is no object, or the key is absent or null.
QString textOf(const Json& row, const char* key) {
    const auto it = row.is_object() ? row.find(key) : row.end();
    return it == row.end() || it->is_null() ? QString() : QString::fromStdString(asText(*it));
}

}  // namespace

ProductPicker::ProductPicker(Offer offer, QWidget* parent) : QLineEdit(parent), offer_(std::move(offer)) {
    model_ = new QStandardItemModel(this);
    completer_ = new QCompleter(model_, this);
    completer_->setObjectName(QStringLiteral("productMatches"));
    // Unfiltered, since the search has already matched: a product found by its barcode need not
    // have the typed text in its name.
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    // The field takes the match's name; the list shows its code beside it.
    completer_->setCompletionRole(kNameRole);
    completer_->setMaxVisibleItems(8);
    setCompleter(completer_);
    completer_->popup()->setMaximumHeight(kListHeight);
    connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) { choose(index.data(kMatchRole).toInt()); });

    search_ = new ProductSearch(this);
    connect(search_, &ProductSearch::found, this, &ProductPicker::list);
    // textEdited comes from the user's typing alone, so the setText calls here start no search.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // The matches listed were those of another text.
        listed_ = false;
        found_.clear();
        model_->clear();
        completer_->popup()->hide();
        search_->typed(typed);
    });
}

// An invalid value clears the choice, whatever the name. Unlike choose, this does not emit chosen.
void ProductPicker::setChosen(const QString& name, const QVariant& value) {
    chosenName_ = value.isValid() ? name : QString();
    value_ = value;
    setText(chosenName_);
}

void ProductPicker::searchNow() {
    search(false);
}

void ProductPicker::search(bool chooseWhenIn) {
    chooseWhenIn_ = chooseWhenIn;
    search_->now(text());
}

void ProductPicker::list(const QString& text, const Json& reply) {
    found_.clear();
    const auto data = reply.is_object() ? reply.find("data") : reply.end();
    if (data != reply.end() && data->is_array()) {
        for (const Json& row : *data) {
            // No value from offer_ leaves the row out of the list.
            const std::optional<QVariant> value = offer_(row);
            if (!value)
                continue;
            Match match{textOf(row, "name"), *value, row, {}};
            const auto variants = row.find("variants");
            if (variants != row.end() && variants->is_array())
                for (const Json& v : *variants)
                    for (const char* key : {"barcode", "sku"})
                        if (const QString code = textOf(v, key).trimmed(); !code.isEmpty())
                            match.codes << code;
            found_.push_back(std::move(match));
        }
    }
    foundFor_ = text.trimmed();
    listed_ = true;
    model_->clear();
    for (std::size_t i = 0; i < found_.size(); ++i) {
        const Match& match = found_[i];
        const QString shown = match.codes.isEmpty()
                                  ? match.name
                                  : match.name + QStringLiteral("  \u00b7  ") + match.codes.front();
        auto* item = new QStandardItem(shown);
        item->setData(match.name, kNameRole);
        item->setData(static_cast<int>(i), kMatchRole);
        item->setToolTip(shown);
        item->setEditable(false);
        model_->appendRow(item);
    }
    // Reset first, so one Return settles one reply. foundFor_ and listed_ must be set by now, as
    // settle checks them.
    if (chooseWhenIn_) {
        chooseWhenIn_ = false;
        settle();
    } else if (hasFocus() && !found_.empty()) {
        completer_->complete();
    } else {
        completer_->popup()->hide();
    }
    emit matchesListed();
}

// An exact name or code wins over the rest; otherwise a match counts only if it is alone. For
// "tea", "Green tea" and "Tea" give 1; "Green tea" and "Black tea" take holding from 0 to -2,
// answered as -1.
int ProductPicker::matchNamedBy(const QString& typed) const {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return -1;
    int holding = -1;
    for (std::size_t i = 0; i < found_.size(); ++i) {
        const Match& match = found_[i];
        if (match.name.compare(text, Qt::CaseInsensitive) == 0 || match.codes.contains(text))
            return static_cast<int>(i);
        holding = holding == -1 ? static_cast<int>(i) : -2;
    }
    return std::max(holding, -1);
}

void ProductPicker::choose(int match) {
    if (match < 0 || match >= static_cast<int>(found_.size()))
        return;
    // A copy, so the row stays valid for chosen's receivers even if found_ is refilled meanwhile.
    const Match chosen = found_[static_cast<std::size_t>(match)];
    chosenName_ = chosen.name;
    value_ = chosen.value;
    completer_->popup()->hide();
    setText(chosenName_);
    emit this->chosen(chosen.row);
}

// An emptied field names no match, so it gets the chosen name back too.
void ProductPicker::settle() {
    if (text() == chosenName_)
        return;
    // The matches are those of this very text: every one of them holds it.
    const int match = listed_ && foundFor_ == text().trimmed() ? matchNamedBy(text()) : -1;
    if (match >= 0)
        choose(match);
    else
        setText(chosenName_);
}

void ProductPicker::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !completer_->popup()->isVisible() && text() != chosenName_) {
        // A scanned code ends with Return, often before its matches are in.
        if (listed_ && foundFor_ == text().trimmed())
            settle();
        else
            search(true);
        // Return stays here rather than going on to a parent, such as a dialog with a default
        // button.
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Down && !completer_->popup()->isVisible()) {
        search(false);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// While the popup is up the choice is still open; settling then could put the old name back before
// the pick arrives.
void ProductPicker::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (completer_->popup()->isVisible())
        return;
    search_->forget();  // a search still on its way is not listed
    chooseWhenIn_ = false;
    settle();
}

}  // namespace mw
