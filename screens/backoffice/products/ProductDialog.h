#pragma once
// The product dialog: the form gathers what the product's parts hold (each part loads its own
// data, and one that failed to load is never written back), then Save writes the product and,
// one request after another, its extra fields, photo, vendor, serial settings, option groups,
// tax rate with wholesale price and reorder level, and recipe.
#include "app/kit/FormDialog.h"
#include "app/records/CatalogProduct.h"
#include "app/records/IdName.h"
#include "core/values/Json.h"
#include "screens/backoffice/products/ProductsScreenState.h"
#include "screens/backoffice/products/RecipeEditor.h"

#include <cstdint>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QVBoxLayout;

namespace mw {

class CustomFieldsController;
class CustomFieldsSection;
class FormField;
class PictureEdit;

class ProductDialog : public FormDialog {
    Q_OBJECT

  public:
    // product: the one to edit, none to add one; fields: its extra fields, already loaded.
    ProductDialog(const ProductsScreenState& state, const std::optional<CatalogProduct>& product,
                  CustomFieldsController* fields, QWidget* parent);

    // The product is stored, though a later request of the save may have failed.
    bool stored() const { return stored_; }

  private slots:
    void editRecipe();
    void trackSerials(bool on);

  private:
    // The parts of the form, top to bottom.
    void addProductPart(const ProductsScreenState& state, const std::optional<CatalogProduct>& product);
    void addVendorPart();
    void addPricingPart();
    void addSerialPart();
    void addMoreDetailsPart();
    void addOptionGroupsPart();

    QWidget* makeCore(const ProductsScreenState& state, const std::optional<CatalogProduct>& product);
    FormField* addTextField(const char* objectName, const QString& label, const QString& text, bool number);
    void writeProduct(Json& body) const;
    // The product's extras, read once for the vendor and serial parts; a failed read is tried
    // again by the next part or its Retry.
    Json extras();
    void loadVendor();
    void loadPricing();
    void readTaxClasses();
    void writePricing(Json& body) const;
    void showRecipeCount();
    void loadSerials();
    void writeSerials(Json& body);
    void loadOptionGroups();
    void showOptionGroups(const Json& list);
    void chooseOptionGroup(QPushButton* chip, std::int64_t id, bool on);
    Json saveProduct(const Json& body);

    const std::optional<std::int64_t> productId_;  // the product as the dialog opened on it
    std::optional<std::int64_t> savedId_;          // the stored product, once there is one
    CustomFieldsController* fields_ = nullptr;
    CustomFieldsSection* moreDetails_ = nullptr;
    PictureEdit* picture_ = nullptr;
    bool stored_ = false;

    // The product itself.
    QWidget* core_ = nullptr;
    QVBoxLayout* coreColumn_ = nullptr;
    FormField* name_ = nullptr;
    QComboBox* category_ = nullptr;
    QComboBox* unit_ = nullptr;
    FormField* barcode_ = nullptr;
    FormField* sku_ = nullptr;
    FormField* cost_ = nullptr;
    FormField* sale_ = nullptr;

    // Vendor and serial settings come from the product's extras, which some users may not read.
    std::vector<IdName> vendors_;
    QComboBox* vendor_ = nullptr;
    QWidget* vendorPart_ = nullptr;
    std::optional<Json> extras_;

    // Wholesale price, reorder level and tax rate start from the product's row in the list the
    // screen holds; the products the recipe editor offers are read when it opens.
    ListedPricing listed_;
    FormField* wholesale_ = nullptr;
    FormField* reorder_ = nullptr;
    QComboBox* tax_ = nullptr;
    QWidget* taxBox_ = nullptr;
    QPushButton* recipeButton_ = nullptr;
    Json taxClass_;  // a code or null
    Json taxClasses_ = Json::array();
    std::vector<RecipeLine> recipe_;
    bool recipeChanged_ = false;

    // Serial numbers and warranty.
    QCheckBox* track_ = nullptr;
    QWidget* warrantyBox_ = nullptr;
    FormField* warranty_ = nullptr;
    bool hasSameWarranty_ = false;

    // Option groups: read whatever the menu-options feature says, shown only with it.
    QWidget* groups_ = nullptr;
    QVBoxLayout* groupsColumn_ = nullptr;
    std::vector<std::int64_t> chosenGroups_;
    bool groupsLoaded_ = false;
};

}  // namespace mw
