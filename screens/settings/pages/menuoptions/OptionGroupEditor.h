#pragma once
// Adds or changes one option group: its name, whether the customer must choose and may choose
// more than one, and its options, each a name and an extra price (negative takes money off).
#include "app/kit/FormDialog.h"
#include "core/values/Json.h"

#include <optional>
#include <vector>

class QCheckBox;
class QVBoxLayout;

namespace mw {

class FormField;

class OptionGroupEditor : public FormDialog {
    Q_OBJECT

  public:
    // group: the group map to change, or none for a new group.
    explicit OptionGroupEditor(const std::optional<Json>& group, QWidget* parent = nullptr);

    // One option row; the rows stand in display order.
    struct OptionDraft {
        QWidget* row = nullptr;
        FormField* name = nullptr;
        FormField* price = nullptr;
    };
    const std::vector<OptionDraft>& options() const { return options_; }
    void addOption(const QString& name = QString(), const QString& price = QString());
    void removeOption(QWidget* row);

    // The "options" the editor sends: rows without a name are left out, a price that reads as
    // nothing is 0.
    Json optionsBody() const;

  private:
    void updateRemoveButtons();

    FormField* name_ = nullptr;
    QCheckBox* required_ = nullptr;
    QCheckBox* multi_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    std::vector<OptionDraft> options_;
};

}  // namespace mw
