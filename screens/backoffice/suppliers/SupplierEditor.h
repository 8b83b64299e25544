#pragma once
// Adding or editing a supplier: its name and contact details, its account terms and opening
// balance, its logo or photo and its extra fields. Save writes the supplier, then its account
// details, then the extra fields, then the picture, and stops at the first refusal.
#include "app/kit/FormDialog.h"
#include "core/values/Json.h"

#include <cstdint>
#include <optional>

namespace mw {

class CustomFieldsController;
class PictureEdit;

class SupplierEditor : public FormDialog {
    Q_OBJECT

  public:
    // account: the supplier's account as the suppliers screen loaded it; none adds a supplier.
    explicit SupplierEditor(const std::optional<Json>& account, QWidget* parent = nullptr);
    ~SupplierEditor() override;

    // Whether any step stored something (the supplier exists), even when a later one failed.
    bool stored() const { return stored_; }
    // The supplier's id once it exists.
    std::optional<std::int64_t> supplierId() const { return savedId_; }
    PictureEdit* picture() const { return picture_; }

    // Whole days as typed; 0 for empty text or anything that is not a whole number.
    static int termsDaysOf(const QString& text);

  private:
    Json saveAll(const Json& body);

    std::optional<std::int64_t> savedId_;
    bool stored_ = false;
    PictureEdit* picture_ = nullptr;
    CustomFieldsController* fields_ = nullptr;
};

}  // namespace mw
