#pragma once
// The definition of one extra field: its name, its type (the choices of a choice field),
// whether it is required and whether it is printed on the receipt.
#include "app/kit/FormDialog.h"
#include "core/values/Json.h"

#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;

namespace mw {

class FormField;

class ExtraFieldEditor : public FormDialog {
    Q_OBJECT

  public:
    // entity: the record kind of a new field; field: the field map to change, or none.
    ExtraFieldEditor(const QString& entity, const std::optional<Json>& field, QWidget* parent = nullptr);

    QString fieldType() const;
    // The choices typed, split at the commas, trimmed, empty pieces dropped.
    static Json choicesOf(const QString& text);

  private:
    FormField* label_ = nullptr;
    QComboBox* type_ = nullptr;
    FormField* choices_ = nullptr;
    QCheckBox* required_ = nullptr;
    QCheckBox* onReceipt_ = nullptr;
};

}  // namespace mw
