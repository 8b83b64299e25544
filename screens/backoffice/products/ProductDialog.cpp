// The product dialog and its save: the form gathers what the product's parts hold (each part
// loads its own data, and one that failed to load is never written back), then Save writes
// the product and, one request after another, its extra fields, photo, vendor, serial
// settings, option groups, tax rate with wholesale price and reorder level, and recipe.
#include "screens/backoffice/products/ProductsScreen.h"

#include "app/documents/PictureField.h"
#include "app/extrafields/CustomFieldsController.h"
#include "app/extrafields/CustomFieldsSection.h"
#include "app/i18n/MoneyFormat.h"
#include "app/i18n/Translation.h"
#include "app/kit/FormDialog.h"
#include "app/kit/ScreenCall.h"
#include "app/records/RecordJson.h"
#include "app/state/AppState.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/feedback/SnackBar.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/pictures/PictureEdit.h"
#include "core/values/NumberText.h"
#include "screens/backoffice/BackofficeIcons.h"
#include "screens/backoffice/IdNameDropDown.h"
#include "screens/backoffice/products/RecipeEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace mw {

namespace {

bool moduleOn(const char* key) {
    return AppState::instance().shop().hasModule(QString::fromLatin1(key));
}

std::string productPath(std::int64_t id, const char* rest = "") {
    std::string path = "/products/";
    path += std::to_string(id);
    path += rest;
    return path;
}

double numberOf(const Json& value) {
    double out = 0;
    if (value.is_number())
        return value.get<double>();
    if (value.is_string() && readDecimal(trimBlanks(value.get<std::string>()), out))
        return out;
    return 0;
}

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
    column->addWidget(box);
    return holder;
}

// Whole months as typed; 0 for empty or anything that is not a whole number.
int warrantyMonthsOf(const QString& text) {
    const std::string t = text.trimmed().toStdString();
    int months = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), months);
    return error == std::errc() && end == t.data() + t.size() ? months : 0;
}

}  // namespace

void ProductsScreen::showProductDialog(const std::optional<CatalogProduct>& product) {
    QPointer<ProductsScreen> self(this);
    AppState& app = AppState::instance();
    const std::optional<std::int64_t> productId =
        product ? std::optional<std::int64_t>(product->id) : std::nullopt;
    const CatalogVariant* first =
        product && !product->variants.empty() ? &product->variants.front() : nullptr;
    auto* fields = new CustomFieldsController(QStringLiteral("product"), this);
    fields->load(app.api(), productId);
    if (!self)
        return;

    std::optional<std::int64_t> savedId = productId;
    bool stored = false;
    {
        FormDialog dialog(QStringLiteral("product"),
                          product ? QStringLiteral("Edit Product") : QStringLiteral("Add Product"),
                          mw::tr("Save"), this);
        auto* picture = new PictureEdit(&dialog);

        // The product itself.
        auto* core = new QWidget(&dialog);
        auto* coreColumn = new QVBoxLayout(core);
        coreColumn->setContentsMargins(0, 0, 0, 0);
        coreColumn->setSpacing(12);
        const QString productName = product ? QString::fromStdString(product->name) : QString();
        coreColumn->addWidget(new PictureField(*picture, QStringLiteral("product"), productId, productName,
                                               QStringLiteral("Product photo"), 84, core));
        auto* name = new FormField(QStringLiteral("productName"), mw::tr("Name"), core);
        name->edit()->setText(productName);
        coreColumn->addWidget(name);
        auto* category = new QComboBox(core);
        category->setObjectName(QStringLiteral("productCategory"));
        fillIdNameDropDown(category, std::nullopt, state_.categories,
                           product ? product->categoryId : std::nullopt);
        if (!product || !product->categoryId)
            category->setCurrentIndex(-1);
        coreColumn->addWidget(labelledBox(category, mw::tr("Category"), core));
        // The vendor drop-down stands between category and unit, and is made there, so Tab goes
        // through them in that order; it is a part of its own below.
        QComboBox* vendor = nullptr;
        QWidget* vendorPart = nullptr;
        if (moduleOn("vendors") && !state_.vendors.empty()) {
            vendor = new QComboBox(core);
            vendor->setObjectName(QStringLiteral("product_vendor"));
            vendorPart = labelledBox(vendor, mw::tr("Vendor (maker or brand)"), core);
            coreColumn->addWidget(vendorPart);
        }
        auto* unit = new QComboBox(core);
        unit->setObjectName(QStringLiteral("productUnit"));
        fillIdNameDropDown(unit, std::nullopt, state_.units, first ? first->uomId : std::nullopt);
        if (!first || !first->uomId)
            unit->setCurrentIndex(-1);
        const auto textField = [core, coreColumn](const char* objectName, const QString& label,
                                                  const QString& text, bool number) {
            auto* field = new FormField(QString::fromLatin1(objectName), label, core);
            field->edit()->setText(text);
            if (number)
                field->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            coreColumn->addWidget(field);
            return field;
        };
        coreColumn->addWidget(labelledBox(unit, mw::tr("Unit of Measure"), core));
        FormField* barcode =
            textField("productBarcode", mw::tr("Barcode"),
                      first && first->barcode ? QString::fromStdString(*first->barcode) : QString(), false);
        FormField* sku =
            textField("productSku", mw::tr("SKU"),
                      first && first->sku ? QString::fromStdString(*first->sku) : QString(), false);
        FormField* cost = textField("productCost", mw::tr("Cost Price"),
                                    first ? moneyInputText(first->costPrice) : QString(), true);
        FormField* sale = textField("productSale", mw::tr("Sale Price"),
                                    first ? moneyInputText(first->salePrice) : QString(), true);
        dialog.addPart(core, {}, [=](Json& body) {
            Json p = Json::object();
            p["name"] = name->text().trimmed().toStdString();
            const auto chosen = [](QComboBox* box) {
                const std::optional<std::int64_t> id = idNameAt(box, box->currentIndex());
                return id ? Json(*id) : Json();
            };
            p["category_id"] = chosen(category);
            p["uom_id"] = chosen(unit);
            p["barcode"] = barcode->text().trimmed().toStdString();
            p["sku"] = sku->text().trimmed().toStdString();
            p["cost_price"] = parseMoney(cost->text()).value_or(0.0);
            p["sale_price"] = parseMoney(sale->text()).value_or(0.0);
            body["product"] = p;
        });

        // Vendor and serial settings come from the product's extras, which some users may not
        // read: a part that did not load is left out of the save.
        // The vendor and the serial parts share one read; a failed read is tried again by the
        // next part or its Retry.
        auto extrasRead = std::make_shared<std::optional<Json>>();
        const auto extrasOf = [productId, extrasRead]() -> Json {
            if (!productId)
                return Json::object();
            if (!*extrasRead) {
                const Json reply = AppState::instance().api().get("/product-extras");
                const Json* data = reply.is_object() && reply.contains("data") ? &reply["data"] : nullptr;
                const std::string key = std::to_string(*productId);
                *extrasRead =
                    data && data->is_object() && data->contains(key) ? (*data)[key] : Json::object();
            }
            return **extrasRead;
        };
        if (vendor) {
            const std::vector<IdName> vendors = state_.vendors;
            dialog.addPart(
                vendorPart,
                [vendor, vendors, extrasOf] {
                    const Json extras = extrasOf();
                    const Json id = extras.value("vendor_id", Json());
                    fillIdNameDropDown(vendor, mw::tr("No vendor"), vendors,
                                       id.is_number_integer()
                                           ? std::optional<std::int64_t>(id.get<std::int64_t>())
                                           : std::nullopt);
                },
                [vendor](Json& body) {
                    const std::optional<std::int64_t> id = idNameAt(vendor, vendor->currentIndex());
                    body["vendor"] = Json{{"vendor_id", id ? Json(*id) : Json()}};
                });
            // The part goes back to its place in the product's column.
            coreColumn->insertWidget(coreColumn->indexOf(unit->parentWidget()), vendorPart);
        }

        // Wholesale price, reorder level and tax rate start from the product's row in the list
        // this screen holds; the products the recipe editor offers are read when it opens.
        struct Settings {
            QString wholesale, reorder;
            Json taxClass;  // a code or null
            Json taxClasses = Json::array();
            std::optional<Json> allProducts;
            std::vector<RecipeLine> recipe;
            bool recipeChanged = false;
        };
        auto settings = std::make_shared<Settings>();
        const ListedPricing listed = productId ? state_.pricingOf(*productId) : ListedPricing{};
        auto* pricing = new QWidget(&dialog);
        auto* pricingColumn = new QVBoxLayout(pricing);
        pricingColumn->setContentsMargins(0, 0, 0, 0);
        pricingColumn->setSpacing(12);
        auto* pricingRow = new QHBoxLayout;
        pricingRow->setSpacing(12);
        auto* wholesale =
            new FormField(QStringLiteral("productWholesale"), mw::tr("Wholesale price"), pricing);
        wholesale->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        wholesale->setVisible(moduleOn("price_lists"));
        auto* reorderBox = new QWidget(pricing);
        auto* reorderColumn = new QVBoxLayout(reorderBox);
        reorderColumn->setContentsMargins(0, 0, 0, 0);
        reorderColumn->setSpacing(2);
        auto* reorder =
            new FormField(QStringLiteral("productReorder"), mw::tr("Reorder when stock is"), reorderBox);
        reorder->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        reorderColumn->addWidget(reorder);
        reorderColumn->addWidget(mutedLine(mw::tr("or fewer"), reorderBox));
        reorderBox->setVisible(moduleOn("reorder"));
        pricingRow->addWidget(wholesale, 1);
        pricingRow->addWidget(reorderBox, 1);
        pricingColumn->addLayout(pricingRow);
        auto* tax = new QComboBox(pricing);
        tax->setObjectName(QStringLiteral("productTax"));
        auto* taxBox = labelledBox(tax, mw::tr("Tax rate"), pricing);
        pricingColumn->addWidget(taxBox);
        auto* recipeButton = new QPushButton(pricing);
        recipeButton->setObjectName(QStringLiteral("productRecipe"));
        recipeButton->setProperty("variant", QStringLiteral("outlined"));
        recipeButton->setVisible(moduleOn("recipes"));
        onThemeChange(recipeButton, [recipeButton](const Theme& t) {
            recipeButton->setIcon(BackofficeIcons::book(18, t.colors.primary));
        });
        pricingColumn->addWidget(recipeButton);
        const auto showRecipeCount = [recipeButton, settings] {
            recipeButton->setText(settings->recipe.empty() ? mw::tr("Recipe (made from ingredients)")
                                                           : mw::tr("Recipe") + QStringLiteral(": ") +
                                                                 QString::number(settings->recipe.size()) +
                                                                 QLatin1Char(' ') + mw::tr("ingredients"));
        };
        showRecipeCount();
        connect(recipeButton, &QPushButton::clicked, &dialog,
                [&dialog, name, settings, productId, showRecipeCount] {
                    const QString label =
                        name->text().trimmed().isEmpty() ? mw::tr("New item") : name->text().trimmed();
                    if (!settings->allProducts) {
                        try {
                            Json reply = AppState::instance().api().get("/products");
                            settings->allProducts = reply.is_object() && reply.contains("data")
                                                        ? std::move(reply["data"])
                                                        : Json::array();
                        } catch (...) {
                            // The editor is not opened on a list that did not load; the next
                            // click reads it again.
                            SnackBar::show(&dialog, ScreenCall::errorText(std::current_exception()));
                            return;
                        }
                    }
                    if (auto lines = showRecipeEditor(label, *settings->allProducts, settings->recipe,
                                                      productId, &dialog)) {
                        settings->recipe = std::move(*lines);
                        settings->recipeChanged = true;
                        showRecipeCount();
                    }
                });
        dialog.addPart(
            pricing,
            [settings, productId, listed, wholesale, reorder, tax, taxBox, showRecipeCount] {
                ApiClient& api = AppState::instance().api();
                settings->taxClasses = dataOf(api.get("/tax-classes"));
                if (productId) {
                    settings->taxClass = listed.taxClass.empty() ? Json() : Json(listed.taxClass);
                    settings->wholesale =
                        listed.wholesalePrice > 0 ? moneyInputText(listed.wholesalePrice) : QString();
                    settings->reorder = listed.reorderLevel > 0
                                            ? QString::fromStdString(shortestFixedText(listed.reorderLevel))
                                            : QString();
                    settings->recipe.clear();
                    const Json recipes = dataOf(api.get("/recipes"));
                    const std::string key = std::to_string(*productId);
                    if (recipes.is_object() && recipes.contains(key) && recipes[key].is_array())
                        for (const Json& line : recipes[key])
                            if (line.value("variant_id", Json()).is_number_integer())
                                settings->recipe.push_back(
                                    RecipeLine{line["variant_id"].get<std::int64_t>(),
                                               numberOf(line.value("quantity", Json()))});
                }
                bool known = false;
                tax->clear();
                tax->addItem(mw::tr("Shop default"));
                for (const Json& rate : settings->taxClasses) {
                    const std::string code = rate.value("code", std::string());
                    tax->addItem(QString::fromStdString(rate.value("name", std::string())) +
                                     QStringLiteral(" (") +
                                     QString::fromStdString(realText(numberOf(rate.value("rate", Json())))) +
                                     QStringLiteral("%)"),
                                 QString::fromStdString(code));
                    known = known || Json(code) == settings->taxClass;
                }
                if (!known)
                    settings->taxClass = Json();
                tax->setCurrentIndex(
                    settings->taxClass.is_string()
                        ? tax->findData(QString::fromStdString(settings->taxClass.get<std::string>()))
                        : 0);
                taxBox->setVisible(!settings->taxClasses.empty());
                wholesale->edit()->setText(settings->wholesale);
                reorder->edit()->setText(settings->reorder);
                showRecipeCount();
            },
            [settings, wholesale, reorder, tax](Json& body) {
                const QString code = tax->currentData().toString();
                const std::optional<double> price = parseMoney(wholesale->text());
                body["settings"] = Json{{"tax_class", code.toStdString()},
                                        {"wholesale_price", price ? Json(*price) : Json()},
                                        {"reorder_level", parseMoney(reorder->text()).value_or(0.0)}};
                if (settings->recipeChanged) {
                    Json ingredients = Json::array();
                    for (const RecipeLine& line : settings->recipe)
                        ingredients.push_back(
                            Json{{"variant_id", *line.variantId}, {"quantity", line.quantity}});
                    body["recipe"] = Json{{"ingredients", ingredients}};
                }
            });

        auto* moreDetails = new CustomFieldsSection(fields);
        if (moduleOn("serials")) {
            auto* serial = new QWidget(&dialog);
            auto* serialColumn = new QVBoxLayout(serial);
            serialColumn->setContentsMargins(0, 0, 0, 0);
            serialColumn->setSpacing(6);
            auto* track = new QCheckBox(mw::tr("Each unit has a serial number or IMEI"), serial);
            track->setObjectName(QStringLiteral("track_serial"));
            serialColumn->addWidget(track);
            auto* warrantyBox = new QWidget(serial);
            auto* warrantyColumn = new QVBoxLayout(warrantyBox);
            warrantyColumn->setContentsMargins(0, 0, 0, 0);
            warrantyColumn->setSpacing(2);
            auto* warranty =
                new FormField(QStringLiteral("warranty_months"), mw::tr("Warranty (months)"), warrantyBox);
            warranty->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
            warrantyColumn->addWidget(warranty);
            warrantyColumn->addWidget(mutedLine(mw::tr("Empty for no warranty"), warrantyBox));
            serialColumn->addWidget(warrantyBox);
            warrantyBox->setVisible(false);
            // A shop whose extra fields hold a warranty of their own (the phone shop's starters)
            // sees one "Warranty (months)": while units are tracked, the serial one, which the
            // extra field then follows.
            const std::string sameField = "warranty_months";
            const bool hasSameField =
                std::any_of(fields->definitions().begin(), fields->definitions().end(),
                            [&](const Json& d) { return RecordJson::looseText(d, "key") == sameField; });
            connect(track, &QCheckBox::toggled, warrantyBox, [=](bool on) {
                warrantyBox->setVisible(on);
                if (!hasSameField)
                    return;
                moreDetails->setFieldHidden(sameField, on);
                if (on && warranty->text().trimmed().isEmpty())
                    warranty->edit()->setText(fields->inputText(sameField).trimmed());
            });
            dialog.addPart(
                serial,
                [track, warranty, extrasOf] {
                    const Json extras = extrasOf();
                    const Json months = extras.value("warranty_months", Json());
                    const long long m = months.is_number_integer() ? months.get<long long>() : 0;
                    warranty->edit()->setText(m > 0 ? QString::number(m) : QString());
                    track->setChecked(extras.value("track_serial", Json()) == Json(true));
                },
                [track, warranty, fields, hasSameField, sameField](Json& body) {
                    if (hasSameField && track->isChecked())
                        fields->setInputText(sameField, warranty->text().trimmed());
                    body["serials"] = Json{{"track_serial", track->isChecked()},
                                           {"warranty_months", warrantyMonthsOf(warranty->text())}};
                });
        }

        dialog.addPart(moreDetails, {}, [fields](Json&) {
            if (const auto missing = fields->missingRequiredMessage())
                throw std::invalid_argument(missing->toStdString());
        });

        // Option groups: read whatever the menu-options feature says, shown only with it.
        auto* groups = new QWidget(&dialog);
        auto* groupsColumn = new QVBoxLayout(groups);
        groupsColumn->setContentsMargins(0, 0, 0, 0);
        groupsColumn->setSpacing(6);
        auto chosenGroups = std::make_shared<std::vector<std::int64_t>>();
        auto groupsLoaded = std::make_shared<bool>(false);
        dialog.addPart(
            groups,
            [groups, groupsColumn, chosenGroups, groupsLoaded, productId] {
                ApiClient& api = AppState::instance().api();
                const Json list = dataOf(api.get("/modifier-groups"));
                chosenGroups->clear();
                if (productId && list.is_array() && !list.empty()) {
                    const Json links = dataOf(api.get("/product-modifiers"));
                    const std::string key = std::to_string(*productId);
                    if (links.is_object() && links.contains(key) && links[key].is_array())
                        for (const Json& id : links[key])
                            if (id.is_number())
                                chosenGroups->push_back(static_cast<std::int64_t>(id.get<double>()));
                }
                *groupsLoaded = list.is_array() && !list.empty();
                while (QLayoutItem* item = groupsColumn->takeAt(0)) {
                    if (QWidget* w = item->widget())
                        w->deleteLater();
                    delete item;
                }
                groups->setVisible(*groupsLoaded && moduleOn("modifiers"));
                if (!*groupsLoaded)
                    return;
                groupsColumn->addWidget(plainLine(mw::tr("Menu options offered with this item"), groups));
                auto* chips = new QWidget(groups);
                auto* chipRow = new QHBoxLayout(chips);
                chipRow->setContentsMargins(0, 0, 0, 0);
                chipRow->setSpacing(8);
                for (const Json& group : list) {
                    const std::int64_t id = group.value("id", Json(0)).get<std::int64_t>();
                    auto* chip =
                        new QPushButton(QString::fromStdString(group.value("name", std::string())), chips);
                    chip->setObjectName(QStringLiteral("optionGroup_%1").arg(id));
                    chip->setCheckable(true);
                    chip->setChecked(std::find(chosenGroups->begin(), chosenGroups->end(), id) !=
                                     chosenGroups->end());
                    chip->setProperty("variant", chip->isChecked() ? QString() : QStringLiteral("outlined"));
                    QObject::connect(chip, &QPushButton::toggled, chip, [chip, chosenGroups, id](bool on) {
                        auto& ids = *chosenGroups;
                        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
                        if (on)
                            ids.push_back(id);
                        chip->setProperty("variant", on ? QString() : QStringLiteral("outlined"));
                        chip->style()->unpolish(chip);
                        chip->style()->polish(chip);
                    });
                    chipRow->addWidget(chip);
                }
                chipRow->addStretch();
                groupsColumn->addWidget(chips);
            },
            [chosenGroups, groupsLoaded](Json& body) {
                if (*groupsLoaded)
                    body["groups"] = Json{{"group_ids", Json(*chosenGroups)}};
            });

        dialog.setFormWidth(380);
        dialog.setSave([&savedId, &stored, fields, picture](const Json& body) {
            ApiClient& api = AppState::instance().api();
            Json reply;
            if (savedId) {
                reply = api.put(productPath(*savedId), body["product"]);
            } else {
                reply = api.post("/products", body["product"]);
                const Json data = dataOf(reply);
                if (data.is_object() && data.value("id", Json()).is_number_integer())
                    savedId = data["id"].get<std::int64_t>();
            }
            // From here the product is stored: a later failure is shown and the next Save
            // changes it instead of adding it again.
            stored = true;
            if (!savedId)
                return reply;
            fields->save(api, *savedId);
            picture->commit(AppState::instance(), QStringLiteral("product"), *savedId);
            if (body.contains("vendor") && moduleOn("vendors"))
                api.put(productPath(*savedId, "/extras"), body["vendor"]);
            if (body.contains("serials") && moduleOn("serials"))
                api.put(productPath(*savedId, "/extras"), body["serials"]);
            if (body.contains("groups"))
                api.put(productPath(*savedId, "/modifier-groups"), body["groups"]);
            if (body.contains("settings"))
                api.put(productPath(*savedId, "/settings"), body["settings"]);
            if (body.contains("recipe"))
                api.put("/recipes/" + std::to_string(*savedId), body["recipe"]);
            return reply;
        });
        name->edit()->setFocus();
        dialog.exec();
    }
    fields->dispose();
    fields->deleteLater();
    if (self && stored)
        reload();
}

}  // namespace mw
