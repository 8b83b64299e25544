/*
 * Builds the form for adding or editing a product out of parts, and saves it in several requests.
 * A part can have a loader that fills its fields and a writer that puts its own key, such as
 * "product", "settings" or "groups", into the body. saveProduct stores the product first, because
 * the other requests need its id, and then sends the keys it finds. productId_ stays empty for a
 * new product, while savedId_ takes the id the server gives it. The vendor and serial parts share
 * one reading through extras().
 */
#include "screens/backoffice/products/ProductDialog.h"

#include "app/extrafields/CustomFieldsController.h"
#include "app/extrafields/CustomFieldsSection.h"
#include "app/kit/NumberField.h"
#include "app/records/RecordJson.h"
#include "app/state/AppState.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/pictures/PictureEdit.h"
#include "core/values/Numbers.h"
#include "documents/PictureField.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/backoffice/BackofficeIcons.h"
#include "screens/backoffice/IdNameDropDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace mw {

namespace {

// A shop whose extra fields hold a warranty of their own (the phone shop's starters) sees one
// "Warranty (months)": while units are tracked, the serial one, which the extra field then follows.
const std::string sameWarrantyField = "warranty_months";

bool moduleOn(const char* key) {
    return AppState::instance().shop().hasModule(QString::fromLatin1(key));
}

// For example, id 7 with "/extras" gives "/products/7/extras".
std::string productPath(std::int64_t id, const char* rest = "") {
    std::string path = "/products/";
    path += std::to_string(id);
    path += rest;
    return path;
}

// Gives null when the reply has no "data". Callers test the type before they look up a key; a loop
// over null simply runs zero times.
Json dataOf(const Json& reply) {
    return reply.is_object() && reply.contains("data") ? reply["data"] : Json();
}

// A labelled drop-down in the form's style.
QWidget* labelledBox(QComboBox* box, const QString& label, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(plainLine(label, holder));
    // The layout makes holder the parent of the box; addVendorPart relies on this to find the
    // unit's place in the column.
    column->addWidget(box);
    return holder;
}

QVBoxLayout* bareColumn(QWidget* holder, int spacing) {
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// Whole months as typed; 0 for empty or anything that is not a whole number.
int warrantyMonthsOf(const QString& text) {
    const std::string t = text.trimmed().toStdString();
    int months = 0;
    // from_chars stops at the first character that does not fit, so the end is compared as well:
    // "12" gives 12, while "12x" and "1.5" give 0 instead of 12 and 1. A number too large for an
    // int sets the error and gives 0 too.
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), months);
    return error == std::errc() && end == t.data() + t.size() ? months : 0;
}

// Null when nothing is selected, as index -1 has no data, and likewise for the entry that stands
// for none.
Json chosenId(QComboBox* box) {
    const std::optional<std::int64_t> id = idNameAt(box, box->currentIndex());
    return id ? Json(*id) : Json();
}

}  // namespace

// The order of the calls matters: the product part needs picture_, and the vendor part needs the
// drop-downs that the product part makes. The pricing is taken from the list's state here, so
// loadPricing does not request it.
ProductDialog::ProductDialog(const ProductsScreenState& state, const std::optional<CatalogProduct>& product,
                             CustomFieldsController* fields, QWidget* parent)
    : FormDialog(QStringLiteral("product"), product ? mw::tr("Edit product") : mw::tr("Add product"),
                 mw::tr("Save"), parent),
      productId_(product ? std::optional<std::int64_t>(product->id) : std::nullopt),
      savedId_(productId_),
      fields_(fields),
      vendors_(state.vendors),
      listed_(productId_ ? state.pricingOf(*productId_) : ListedPricing{}) {
    picture_ = new PictureEdit(this);
    addProductPart(state, product);
    addVendorPart();
    addPricingPart();
    // Made before the serial part, whose tick box hides and shows one of its fields, but added
    // after it, so it comes later among the parts.
    moreDetails_ = new CustomFieldsSection(fields_);
    addSerialPart();
    addMoreDetailsPart();
    addOptionGroupsPart();
    setFormWidth(380);
    setSave([this](const Json& body) { return saveProduct(body); });
    name_->edit()->setFocus();
}

void ProductDialog::addProductPart(const ProductsScreenState& state,
                                   const std::optional<CatalogProduct>& product) {
    addPart(makeCore(state, product), {}, [this](Json& body) { writeProduct(body); });
}

QWidget* ProductDialog::makeCore(const ProductsScreenState& state,
                                 const std::optional<CatalogProduct>& product) {
    // The form edits the first variant's unit, codes and prices. For a new product or one without
    // variants this is null and those fields start empty.
    const CatalogVariant* first =
        product && !product->variants.empty() ? &product->variants.front() : nullptr;
    core_ = new QWidget(this);
    coreColumn_ = bareColumn(core_, 12);
    const QString productName = product ? QString::fromStdString(product->name) : QString();
    coreColumn_->addWidget(new PictureField(*picture_, QStringLiteral("product"), productId_, productName,
                                            QStringLiteral("Product photo"), 84, core_));
    name_ = new FormField(QStringLiteral("productName"), mw::tr("Name"), core_);
    name_->edit()->setText(productName);
    coreColumn_->addWidget(name_);
    category_ = new QComboBox(core_);
    category_->setObjectName(QStringLiteral("productCategory"));
    fillIdNameDropDown(category_, std::nullopt, state.categories,
                       product ? product->categoryId : std::nullopt);
    // Filling the box leaves its first entry selected. Index -1 shows that nothing is chosen, and
    // the save then sends null instead of the first category.
    if (!product || !product->categoryId)
        category_->setCurrentIndex(-1);
    coreColumn_->addWidget(labelledBox(category_, mw::tr("Category"), core_));
    // The vendor drop-down stands between category and unit, and is made here, so Tab goes
    // through them in that order; it is a part of its own.
    if (moduleOn("vendors") && !vendors_.empty()) {
        // Made only when there are vendors to choose from; addVendorPart tests the pointer and
        // adds no part without it. The entries come later, from loadVendor.
        vendor_ = new QComboBox(core_);
        vendor_->setObjectName(QStringLiteral("product_vendor"));
        vendorPart_ = labelledBox(vendor_, mw::tr("Vendor (maker or brand)"), core_);
        coreColumn_->addWidget(vendorPart_);
    }
    unit_ = new QComboBox(core_);
    unit_->setObjectName(QStringLiteral("productUnit"));
    fillIdNameDropDown(unit_, std::nullopt, state.units, first ? first->uomId : std::nullopt);
    // As with the category, a variant without a unit must not appear to have the first one.
    if (!first || !first->uomId)
        unit_->setCurrentIndex(-1);
    coreColumn_->addWidget(labelledBox(unit_, mw::tr("Unit of Measure"), core_));
    barcode_ =
        addTextField("productBarcode", mw::tr("Barcode"),
                     first && first->barcode ? QString::fromStdString(*first->barcode) : QString(), false);
    sku_ = addTextField("productSku", mw::tr("SKU"),
                        first && first->sku ? QString::fromStdString(*first->sku) : QString(), false);
    cost_ = addTextField("productCost", mw::tr("Cost Price"),
                         first ? moneyInputText(first->costPrice) : QString(), true);
    sale_ = addTextField("productSale", mw::tr("Sale Price"),
                         first ? moneyInputText(first->salePrice) : QString(), true);
    return core_;
}

// Appends to the product's column, so the order of the calls is the order of the fields. A number
// field also gets the number keyboard and is watched together with the save button.
FormField* ProductDialog::addTextField(const char* objectName, const QString& label, const QString& text,
                                       bool number) {
    auto* field = new FormField(QString::fromLatin1(objectName), label, core_);
    field->edit()->setText(text);
    if (number) {
        field->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        NumberField::watch(field->edit(), saveButton());
    }
    coreColumn_->addWidget(field);
    return field;
}

void ProductDialog::writeProduct(Json& body) const {
    Json p = Json::object();
    p["name"] = name_->text().trimmed().toStdString();
    p["category_id"] = chosenId(category_);
    p["uom_id"] = chosenId(unit_);
    p["barcode"] = barcode_->text().trimmed().toStdString();
    p["sku"] = sku_->text().trimmed().toStdString();
    // Text that cannot be read as money, empty text included, is sent as 0, whereas a category or
    // unit that is not chosen is sent as null.
    p["cost_price"] = parseMoney(cost_->text()).value_or(0.0);
    p["sale_price"] = parseMoney(sale_->text()).value_or(0.0);
    body["product"] = p;
}

// Reads the extras once and keeps this product's entry for the later calls. The reply is keyed by
// the id as text, so product 7 is found under "7"; without an entry the result is an empty object.
// A new product has nothing stored and makes no request. If the request throws, extras_ stays
// unset and the next call asks again.
Json ProductDialog::extras() {
    if (!productId_)
        return Json::object();
    if (!extras_) {
        const Json reply = AppState::instance().api().get("/product-extras");
        const Json* data = reply.is_object() && reply.contains("data") ? &reply["data"] : nullptr;
        const std::string key = std::to_string(*productId_);
        extras_ = data && data->is_object() && data->contains(key) ? (*data)[key] : Json::object();
    }
    return *extras_;
}

// The writer sends null for "No vendor". The part's place is found through the holder around
// unit_, so the vendor stands directly above the unit.
void ProductDialog::addVendorPart() {
    if (!vendor_)
        return;
    addPart(
        vendorPart_, [this] { loadVendor(); },
        [this](Json& body) {
            body["vendor"] = Json{{"vendor_id", chosenId(vendor_)}};
        });
    // The part goes back to its place in the product's column.
    coreColumn_->insertWidget(coreColumn_->indexOf(unit_->parentWidget()), vendorPart_);
}

// The entries are filled here because the current vendor is known only once the extras are read.
// Without a stored id the first entry, "No vendor", stays selected.
void ProductDialog::loadVendor() {
    const Json id = extras().value("vendor_id", Json());
    fillIdNameDropDown(
        vendor_, mw::tr("No vendor"), vendors_,
        id.is_number_integer() ? std::optional<std::int64_t>(id.get<std::int64_t>()) : std::nullopt);
}

// Fields of modules that are off are hidden but still made, so loadPricing and writePricing use
// them without a check, and their loaded values are still part of what is saved.
void ProductDialog::addPricingPart() {
    auto* pricing = new QWidget(this);
    auto* pricingColumn = bareColumn(pricing, 12);
    auto* pricingRow = new QHBoxLayout;
    pricingRow->setSpacing(12);
    wholesale_ = new FormField(QStringLiteral("productWholesale"), mw::tr("Wholesale price"), pricing);
    wholesale_->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    wholesale_->setVisible(moduleOn("price_lists"));
    auto* reorderBox = new QWidget(pricing);
    auto* reorderColumn = bareColumn(reorderBox, 2);
    reorder_ = new FormField(QStringLiteral("productReorder"), mw::tr("Reorder when stock is"), reorderBox);
    reorder_->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    NumberField::watch(wholesale_->edit(), saveButton());
    NumberField::watch(reorder_->edit(), saveButton());
    reorderColumn->addWidget(reorder_);
    reorderColumn->addWidget(mutedLine(mw::tr("or fewer"), reorderBox));
    reorderBox->setVisible(moduleOn("reorder"));
    pricingRow->addWidget(wholesale_, 1);
    pricingRow->addWidget(reorderBox, 1);
    pricingColumn->addLayout(pricingRow);
    tax_ = new QComboBox(pricing);
    tax_->setObjectName(QStringLiteral("productTax"));
    taxBox_ = labelledBox(tax_, mw::tr("Tax rate"), pricing);
    pricingColumn->addWidget(taxBox_);
    recipeButton_ = new QPushButton(pricing);
    recipeButton_->setObjectName(QStringLiteral("productRecipe"));
    recipeButton_->setProperty("variant", QStringLiteral("outlined"));
    recipeButton_->setVisible(moduleOn("recipes"));
    // The theme handler captures this local pointer to the button instead of the dialog.
    QPushButton* recipeButton = recipeButton_;
    onThemeChange(recipeButton, [recipeButton](const Theme& t) {
        recipeButton->setIcon(BackofficeIcons::icon(BackofficeIcons::Book, 18, t.colors.primary));
    });
    pricingColumn->addWidget(recipeButton_);
    // Gives the button its first text, for an empty recipe; loadPricing sets it again once the
    // stored lines are known.
    showRecipeCount();
    connect(recipeButton_, &QPushButton::clicked, this, &ProductDialog::editRecipe);
    addPart(
        pricing, [this] { loadPricing(); }, [this](Json& body) { writePricing(body); });
}

// Three lines read "Recipe: 3 ingredients" in English; without lines the text tells what a recipe
// is.
void ProductDialog::showRecipeCount() {
    recipeButton_->setText(recipe_.empty()
                               ? mw::tr("Recipe (made from ingredients)")
                               : mw::tr("Recipe") + QStringLiteral(": ") + QString::number(recipe_.size()) +
                                     QLatin1Char(' ') + mw::tr("ingredients"));
}

// When the editor returns nothing, recipe_ stays as it was. A returned empty list counts as a
// change, so a recipe can be emptied.
void ProductDialog::editRecipe() {
    const QString label = name_->text().trimmed().isEmpty() ? mw::tr("New item") : name_->text().trimmed();
    if (auto lines = showRecipeEditor(label, recipe_, productId_, this)) {
        recipe_ = std::move(*lines);
        recipeChanged_ = true;
        showRecipeCount();
    }
}

// Requests the tax classes each time, and the recipes only for an existing product; the other
// values come from listed_. The fields are set after the requests, so a failing request leaves
// their text alone.
void ProductDialog::loadPricing() {
    ApiClient& api = AppState::instance().api();
    taxClasses_ = dataOf(api.get("/tax-classes"));
    QString wholesale, reorder;
    if (productId_) {
        const ListedPricing& listed = listed_;
        taxClass_ = listed.taxClass.empty() ? Json() : Json(listed.taxClass);
        // A stored 0 is shown as an empty field. On saving, an empty wholesale price becomes null
        // and an empty reorder level becomes 0.
        wholesale = listed.wholesalePrice > 0 ? moneyInputText(listed.wholesalePrice) : QString();
        reorder = listed.reorderLevel > 0 ? numberInputText(listed.reorderLevel) : QString();
        // Cleared first, so that loading again does not add the same lines twice.
        recipe_.clear();
        const Json recipes = dataOf(api.get("/recipes"));
        const std::string key = std::to_string(*productId_);
        // Lines without a whole-number variant id are skipped: writePricing reads the id of every
        // line without testing it.
        if (recipes.is_object() && recipes.contains(key) && recipes[key].is_array())
            for (const Json& line : recipes[key])
                if (line.value("variant_id", Json()).is_number_integer())
                    recipe_.push_back(
                        RecipeLine{line["variant_id"].get<std::int64_t>(), replyNumberAt(line, "quantity")});
    }
    readTaxClasses();
    wholesale_->edit()->setText(wholesale);
    reorder_->edit()->setText(reorder);
    showRecipeCount();
}

// Fills the drop-down and brings taxClass_ into line with it. The loop notes whether the product's
// class is among the rates offered.
void ProductDialog::readTaxClasses() {
    bool known = false;
    tax_->clear();
    // This entry carries no data, so writePricing reads its code as empty text. It always has
    // index 0, which is used when no class is set.
    tax_->addItem(mw::tr("Shop default"));
    for (const Json& rate : taxClasses_) {
        const std::string code = rate.value("code", std::string());
        tax_->addItem(QString::fromStdString(rate.value("name", std::string())) + QStringLiteral(" (") +
                          InterfaceDirection::leftToRightRun(formatPercent(replyNumberAt(rate, "rate"))) +
                          QLatin1Char(')'),
                      QString::fromStdString(code));
        known = known || Json(code) == taxClass_;
    }
    // A class that is not on offer falls back to the shop default. After this, findData below
    // finds any text left in taxClass_.
    if (!known)
        taxClass_ = Json();
    tax_->setCurrentIndex(
        taxClass_.is_string() ? tax_->findData(QString::fromStdString(taxClass_.get<std::string>())) : 0);
    taxBox_->setVisible(!taxClasses_.empty());
}

void ProductDialog::writePricing(Json& body) const {
    const QString code = tax_->currentData().toString();
    // No price and a price of 0 are kept apart: empty text gives null here, "0" gives 0.
    const std::optional<double> price = parseMoney(wholesale_->text());
    body["settings"] = Json{{"tax_class", code.toStdString()},
                            {"wholesale_price", price ? Json(*price) : Json()},
                            {"reorder_level", parseMoney(reorder_->text()).value_or(0.0)}};
    // The recipe is sent only after the editor changed it, so saving other fields leaves the
    // stored recipe untouched.
    if (recipeChanged_) {
        Json ingredients = Json::array();
        for (const RecipeLine& line : recipe_)
            ingredients.push_back(Json{{"variant_id", *line.variantId}, {"quantity", line.quantity}});
        body["recipe"] = Json{{"ingredients", ingredients}};
    }
}

// With the module off, neither the loader nor the writer is added, so both can count on the fields
// made here.
void ProductDialog::addSerialPart() {
    if (!moduleOn("serials"))
        return;
    auto* serial = new QWidget(this);
    auto* serialColumn = bareColumn(serial, 6);
    track_ = new QCheckBox(mw::tr("Each unit has a serial number or IMEI"), serial);
    track_->setObjectName(QStringLiteral("track_serial"));
    serialColumn->addWidget(track_);
    warrantyBox_ = new QWidget(serial);
    auto* warrantyColumn = bareColumn(warrantyBox_, 2);
    warranty_ = new FormField(QStringLiteral("warranty_months"), mw::tr("Warranty (months)"), warrantyBox_);
    warranty_->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    warrantyColumn->addWidget(warranty_);
    warrantyColumn->addWidget(mutedLine(mw::tr("Empty for no warranty"), warrantyBox_));
    serialColumn->addWidget(warrantyBox_);
    // Starts hidden to match the unticked box: loading a product that is not tracked leaves the
    // box unticked, which sends no toggled signal to hide it.
    warrantyBox_->setVisible(false);
    // Looked up once, so the definitions must already be in fields_ when the dialog is made, and
    // before the box is first toggled.
    hasSameWarranty_ =
        std::any_of(fields_->definitions().begin(), fields_->definitions().end(),
                    [](const Json& d) { return RecordJson::looseText(d, "key") == sameWarrantyField; });
    connect(track_, &QCheckBox::toggled, warrantyBox_, [this](bool on) { trackSerials(on); });
    addPart(
        serial, [this] { loadSerials(); }, [this](Json& body) { writeSerials(body); });
}

// While units are tracked, the extra field is hidden and its text fills an empty warranty: an
// extra field of 12 gives 12, but a warranty of 24 already entered stays. Switching off shows the
// extra field again.
void ProductDialog::trackSerials(bool on) {
    warrantyBox_->setVisible(on);
    if (!hasSameWarranty_)
        return;
    moreDetails_->setFieldHidden(sameWarrantyField, on);
    if (on && warranty_->text().trimmed().isEmpty())
        warranty_->edit()->setText(fields_->inputText(sameWarrantyField).trimmed());
}

void ProductDialog::loadSerials() {
    const Json read = extras();
    const Json months = read.value("warranty_months", Json());
    const long long m = months.is_number_integer() ? months.get<long long>() : 0;
    // Set before the box is ticked. Ticking runs trackSerials, which fills an empty warranty from
    // the extra field, so the stored number has to be there first.
    warranty_->edit()->setText(m > 0 ? QString::number(m) : QString());
    track_->setChecked(read.value("track_serial", Json()) == Json(true));
}

// Copies the warranty into the hidden extra field, so that both hold the same text when
// saveProduct saves the extra fields. Without tracking, the extra field keeps its own text.
void ProductDialog::writeSerials(Json& body) {
    if (hasSameWarranty_ && track_->isChecked())
        fields_->setInputText(sameWarrantyField, warranty_->text().trimmed());
    body["serials"] =
        Json{{"track_serial", track_->isChecked()}, {"warranty_months", warrantyMonthsOf(warranty_->text())}};
}

void ProductDialog::addMoreDetailsPart() {
    // Puts nothing into the body, as fields_ holds the texts and saves them itself. The writer
    // only checks, and throws before saveProduct makes its first request.
    addPart(moreDetails_, {}, [this](Json&) {
        if (const auto missing = fields_->missingRequiredMessage())
            throw std::invalid_argument(missing->toStdString());
    });
}

void ProductDialog::addOptionGroupsPart() {
    groups_ = new QWidget(this);
    groupsColumn_ = bareColumn(groups_, 6);
    addPart(
        groups_, [this] { loadOptionGroups(); },
        [this](Json& body) {
            // Without a loaded list the key is left out, and saveProduct then leaves the product's
            // stored groups alone. An empty choice from a loaded list is sent and clears them.
            if (groupsLoaded_)
                body["groups"] = Json{{"group_ids", Json(chosenGroups_)}};
        });
}

// Reads the groups on offer and, for an existing product with at least one group to choose, those
// linked to it. The links are keyed by the product's id as text.
void ProductDialog::loadOptionGroups() {
    ApiClient& api = AppState::instance().api();
    const Json list = dataOf(api.get("/modifier-groups"));
    chosenGroups_.clear();
    if (productId_ && list.is_array() && !list.empty()) {
        const Json links = dataOf(api.get("/product-modifiers"));
        const std::string key = std::to_string(*productId_);
        if (links.is_object() && links.contains(key) && links[key].is_array())
            for (const Json& id : links[key])
                if (id.is_number())
                    chosenGroups_.push_back(static_cast<std::int64_t>(id.get<double>()));
    }
    groupsLoaded_ = list.is_array() && !list.empty();
    // Empties the column so that loading again shows one set of buttons. takeAt hands over the
    // layout item but not its widget, so each is deleted on its own.
    while (QLayoutItem* item = groupsColumn_->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // With the module off the buttons are made but hidden, and the loaded choice is still written.
    groups_->setVisible(groupsLoaded_ && moduleOn("modifiers"));
    if (groupsLoaded_)
        showOptionGroups(list);
}

void ProductDialog::showOptionGroups(const Json& list) {
    groupsColumn_->addWidget(plainLine(mw::tr("Menu options offered with this item"), groups_));
    auto* chips = new QWidget(groups_);
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    for (const Json& group : list) {
        const std::int64_t id = group.value("id", Json(0)).get<std::int64_t>();
        auto* chip = new QPushButton(QString::fromStdString(group.value("name", std::string())), chips);
        chip->setObjectName(QStringLiteral("optionGroup_%1").arg(id));
        chip->setCheckable(true);
        chip->setChecked(std::find(chosenGroups_.begin(), chosenGroups_.end(), id) != chosenGroups_.end());
        chip->setProperty("variant", chip->isChecked() ? QString() : QStringLiteral("outlined"));
        // Connected after setChecked, so that showing the loaded choice does not count as a click
        // and change chosenGroups_.
        connect(chip, &QPushButton::toggled, chip,
                [this, chip, id](bool on) { chooseOptionGroup(chip, id, on); });
        chipRow->addWidget(chip);
    }
    chipRow->addStretch();
    groupsColumn_->addWidget(chips);
}

// Removes the id before adding it, so it stands in the list at most once. With 4 and 9 chosen,
// switching 4 on again gives 9 and 4.
void ProductDialog::chooseOptionGroup(QPushButton* chip, std::int64_t id, bool on) {
    chosenGroups_.erase(std::remove(chosenGroups_.begin(), chosenGroups_.end(), id), chosenGroups_.end());
    if (on)
        chosenGroups_.push_back(id);
    chip->setProperty("variant", on ? QString() : QStringLiteral("outlined"));
    // A style sheet rule on a property is not applied again when the property changes; taking the
    // style off and putting it back makes the new look show.
    chip->style()->unpolish(chip);
    chip->style()->polish(chip);
}

// Sends the requests one after the other, and an exception ends the run where it happens. The next
// Save starts from the top, with a PUT for the product, and repeats the steps that had already
// succeeded.
Json ProductDialog::saveProduct(const Json& body) {
    ApiClient& api = AppState::instance().api();
    Json reply;
    if (savedId_) {
        reply = api.put(productPath(*savedId_), body["product"]);
    } else {
        reply = api.post("/products", body["product"]);
        const Json data = dataOf(reply);
        if (data.is_object() && data.value("id", Json()).is_number_integer())
            savedId_ = data["id"].get<std::int64_t>();
    }
    // From here the product is stored: a later failure is shown and the next Save changes it
    // instead of adding it again.
    stored_ = true;
    // Without an id from the server there is no path for the remaining requests, so only the
    // product itself is stored.
    if (!savedId_)
        return reply;
    fields_->save(api, *savedId_);
    picture_->commit(AppState::instance(), QStringLiteral("product"), *savedId_);
    // The module is asked again because it may have been switched off while the dialog was open.
    // Vendor and serials go to the same path in two requests, each with its own keys only.
    if (body.contains("vendor") && moduleOn("vendors"))
        api.put(productPath(*savedId_, "/extras"), body["vendor"]);
    if (body.contains("serials") && moduleOn("serials"))
        api.put(productPath(*savedId_, "/extras"), body["serials"]);
    if (body.contains("groups"))
        api.put(productPath(*savedId_, "/modifier-groups"), body["groups"]);
    if (body.contains("settings"))
        api.put(productPath(*savedId_, "/settings"), body["settings"]);
    if (body.contains("recipe"))
        api.put("/recipes/" + std::to_string(*savedId_), body["recipe"]);
    return reply;
}

}  // namespace mw
