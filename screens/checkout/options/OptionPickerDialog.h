#pragma once
// The options of a product (a size, a sauce, extra toppings), chosen within each group's
// rules before the product enters the cart. The choices live only while the dialog is open.
#include "core/values/Json.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

class QLabel;
class QPushButton;

namespace mw {

// What the dialog keeps while it is open: the chosen option ids per group and the message of
// the last refused "Add".
class OptionPickerDialogState {
  public:
    // groups: maps with id, name, required, multi, max_choices and options (id, name, price_delta).
    explicit OptionPickerDialogState(std::vector<Json> groups);

    const std::vector<Json>& groups() const { return groups_; }
    bool isChosen(std::int64_t groupId, std::int64_t optionId) const;
    const std::optional<QString>& error() const { return error_; }

    void tap(std::int64_t groupId, std::int64_t optionId);
    // The chosen options in group order, then option order; nothing (and the message set) when
    // a group's rule is broken.
    std::optional<std::vector<Json>> submit();
    double optionExtrasTotal() const;

  private:
    const Json* groupById(std::int64_t id) const;

    std::vector<Json> groups_;
    std::map<std::int64_t, std::set<std::int64_t>> chosen_;
    std::optional<QString> error_;
};

class OptionPickerDialog : public QDialog {
    Q_OBJECT

  public:
    OptionPickerDialog(const QString& title, std::vector<Json> groups, QWidget* parent = nullptr);

    const OptionPickerDialogState& state() const { return state_; }
    // Set once "Add" passed; nothing after Cancel.
    const std::optional<std::vector<Json>>& result() const { return result_; }

  private:
    void refresh();
    void add();

    OptionPickerDialogState state_;
    std::optional<std::vector<Json>> result_;
    std::map<std::pair<std::int64_t, std::int64_t>, QPushButton*> chips_;
    QLabel* error_ = nullptr;
    QLabel* extras_ = nullptr;
};

// The label of an option's chip: its name, and its price change when it has one.
QString optionChipLabel(const Json& option);
// Shows the picker and waits: the chosen options (maybe none), or nothing when cancelled.
std::optional<std::vector<Json>> showOptionPicker(QWidget* parent, const QString& productName,
                                                  const std::vector<Json>& groups);

}  // namespace mw
