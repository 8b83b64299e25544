/*
 * Builds a form dialog that creates or edits one promotion and sends it to the server as JSON. The
 * constructor reads the given record into ids, dates and starting texts, then adds the name,
 * discount, target and date parts in that order; each part also registers a function that writes
 * its own keys into the request body. Combo box changes go through followKind and followScope,
 * which show just the inputs that suit the choice. Ids and dates live in optional members rather
 * than in the widgets, so the buttons and pickers only display or replace them.
 */
#include "screens/settings/pages/promotions/PromotionEditor.h"

#include "app/kit/NumberField.h"
#include "app/kit/ProductPicker.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/InterfaceDirection.h"
#include "app/widgets/forms/DatePicker.h"
#include "app/widgets/forms/FormField.h"
#include "core/values/NumberText.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/settings/pages/shared/SettingsPageParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace mw {

namespace {

constexpr const char* kDateFormat = "yyyy-MM-dd";

// Reads a whole number, or none when the key is missing, null, text or a fraction. The object
// check comes first because value() throws on JSON that is not an object. The discount part uses
// it for quantities as well as for ids.
std::optional<std::int64_t> idOf(const Json& row, const char* key) {
    const Json value = row.is_object() ? row.value(key, Json()) : Json();
    return value.is_number_integer() ? std::optional<std::int64_t>(value.get<std::int64_t>()) : std::nullopt;
}

std::optional<QDate> dateOf(const Json& row, const char* key) {
    // Only the first ten characters count, so a full timestamp works too: "2025-01-01T08:00:00Z"
    // is cut to "2025-01-01". Empty or malformed text gives an invalid QDate, which becomes none.
    const QDate date = QDate::fromString(settingsText(row, key).left(10), QString::fromLatin1(kDateFormat));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// An unset id is written as an explicit null, so the key is still present in the body.
Json idOrNull(const std::optional<std::int64_t>& id) {
    return id ? Json(*id) : Json(nullptr);
}

// The counterpart of dateOf: it writes the same yyyy-MM-dd text that dateOf reads, and null for a
// date that is not set.
Json dateOrNull(const std::optional<QDate>& date) {
    return date ? Json(date->toString(QString::fromLatin1(kDateFormat)).toStdString()) : Json(nullptr);
}

// The entries of a picker: id and name of each map, cut with an ellipsis when long.
void fillPicker(QComboBox* box, const Json& reply, const std::optional<std::int64_t>& current) {
    const auto data = reply.is_object() ? reply.find("data") : reply.end();
    // Nothing has been cleared yet when this throws, so a malformed reply leaves the entries of
    // the box as they were.
    if (data == reply.end() || !data->is_array())
        throw std::invalid_argument("The list has an unexpected form.");
    box->clear();
    for (const Json& row : *data)
        if (const auto id = idOf(row, "id"))
            box->addItem(settingsText(row, "name"), QVariant::fromValue<qlonglong>(*id));
    // Qt selects the first entry when items are added to an empty box, so the index is set in
    // either case: to the entry with the current id, or to -1 for no selection. findData also
    // gives -1 when the id is no longer in the list.
    box->setCurrentIndex(current ? box->findData(QVariant::fromValue<qlonglong>(*current)) : -1);
}

}  // namespace

// Trims the text and parses it as an int. " 3 " gives 3; empty text, "2.5" and numbers beyond the
// range of int give none.
std::optional<int> PromotionEditor::wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

PromotionEditor::PromotionEditor(const std::optional<Json>& promotion, QWidget* parent)
    : FormDialog(QStringLiteral("promotion"), promotion ? mw::tr("Edit promotion") : mw::tr("New promotion"),
                 mw::tr("Save"), parent) {
    // A new promotion starts from an empty object, so the reads below find nothing and fall back
    // to their defaults without a separate branch.
    const Json start = promotion.value_or(Json::object());
    const QString startKind =
        settingsText(start, "kind").isEmpty() ? QStringLiteral("percent") : settingsText(start, "kind");
    const QString startScope =
        settingsText(start, "scope").isEmpty() ? QStringLiteral("all") : settingsText(start, "scope");
    // These members must be filled before the parts are added: addAppliesPart shows the chosen
    // product from them and addWhenPart writes the dates on its buttons.
    productId_ = idOf(start, "product_id");
    // The record's target text names a category when the scope is category, so it is taken as the
    // product's name only when the scope is product.
    productName_ =
        settingsText(start, "scope") == QLatin1String("product") ? settingsText(start, "target") : QString();
    categoryId_ = idOf(start, "category_id");
    start_ = dateOf(start, "starts_on");
    end_ = dateOf(start, "ends_on");

    name_ = new FormField(QStringLiteral("promotionName"), mw::tr("Name"));
    const QString nameHint = mw::tr("Weekend special");
    name_->edit()->setPlaceholderText(nameHint);
    name_->edit()->setText(settingsText(start, "name"));
    addPart(name_, {}, [this](Json& body) { body["name"] = name_->text().trimmed().toStdString(); });

    addDiscountPart(start, startKind, promotion.has_value());
    addAppliesPart(startScope);
    addWhenPart(start);

    setFormWidth(460);
    // The path decides between change and create: a promotion with id 7 is sent with PUT to
    // /promotions/7, a new one has no path and is sent with POST to /promotions.
    const std::optional<std::string> path =
        promotion ? std::optional<std::string>(
                        "/promotions/" + std::to_string(promotion->value("id", Json(0)).get<std::int64_t>()))
                  : std::nullopt;
    // The path is captured by value because the function runs on a later save, after the
    // constructor's locals are gone.
    setSave([path](const Json& body) {
        ApiClient& api = AppState::instance().api();
        return path ? api.put(*path, body) : api.post("/promotions", body);
    });
    name_->edit()->setFocus();
}

// Builds the kind box and both sets of inputs, the value field and the two quantities. Both sets
// exist for the whole life of the dialog and followKind only switches their visibility, so typed
// text survives a change of kind.
void PromotionEditor::addDiscountPart(const Json& start, const QString& startKind, bool editing) {
    // What it takes off.
    auto* discount = new QWidget;
    auto* discountColumn = new QVBoxLayout(discount);
    discountColumn->setContentsMargins(0, 0, 0, 0);
    discountColumn->setSpacing(12);
    kind_ = new QComboBox;
    kind_->addItem(mw::tr("Percent off"), QStringLiteral("percent"));
    kind_->addItem(mw::tr("Amount off each item"), QStringLiteral("fixed"));
    kind_->addItem(mw::tr("Buy some, get some free"), QStringLiteral("buy_x_get_y"));
    // findData gives -1 for a kind that is not in the box; max turns that into 0, so the box opens
    // on the percent entry.
    kind_->setCurrentIndex(std::max(0, kind_->findData(startKind)));
    discountColumn->addWidget(
        SettingsPageParts::labelledDropDown(mw::tr("Discount"), kind_, QStringLiteral("promotionKind")));

    value_ = new FormField(QStringLiteral("promotionValue"), mw::tr("Percent"));
    value_->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    NumberField::watch(value_->edit(), saveButton());
    const Json startValue = start.value("value", Json());
    // For a buy-some-get-some promotion the field starts empty, since a stored value has no
    // meaning for that kind.
    if (editing && startKind != QLatin1String("buy_x_get_y") && startValue.is_number())
        value_->edit()->setText(QString::fromStdString(realText(startValue.get<double>())));
    // The suffix label is handed back through percentSign_, so followKind can hide the sign alone
    // for a fixed amount while the field beside it stays.
    valueBox_ = SettingsPageParts::withSuffix(value_, QStringLiteral("%"), &percentSign_);
    discountColumn->addWidget(valueBox_);

    buyGetBox_ = new QWidget(discount);
    auto* buyGetLine = new QHBoxLayout(buyGetBox_);
    buyGetLine->setContentsMargins(0, 0, 0, 0);
    buyGetLine->setSpacing(12);
    buy_ = new FormField(QStringLiteral("promotionBuy"), mw::tr("Buy"), buyGetBox_);
    get_ = new FormField(QStringLiteral("promotionGet"), mw::tr("Get free"), buyGetBox_);
    for (FormField* field : {buy_, get_})
        field->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    // A missing quantity starts as 1, so a new promotion of this kind opens as buy 1, get 1 free.
    // The reference to start is fine here because the lambda is called only within this method.
    const auto quantityText = [&start](const char* key) {
        const auto id = idOf(start, key);
        return id ? QString::number(*id) : QStringLiteral("1");
    };
    buy_->edit()->setText(quantityText("buy_qty"));
    get_->edit()->setText(quantityText("get_qty"));
    buyGetLine->addWidget(buy_, 1);
    buyGetLine->addWidget(get_, 1);
    discountColumn->addWidget(buyGetBox_);
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] { followKind(); });
    // The signal was connected after the starting index was set, so the first state has to be
    // applied by hand. Both boxes are already in the layout at this point; setVisible(true) on a
    // widget without a parent would open it as a window of its own.
    followKind();
    addPart(discount, {}, [this](Json& body) {
        body["kind"] = kind().toStdString();
        // The value field of a buy-some-get-some promotion is hidden but keeps its text.
        body["value"] = parseMoney(value_->text()).value_or(0.0);
        // The quantities are sent for this kind only. Text that is not a whole number goes out as
        // null instead of being replaced by a default.
        if (kind() == QLatin1String("buy_x_get_y")) {
            const auto buy = wholeNumber(buy_->text());
            const auto get = wholeNumber(get_->text());
            body["buy_qty"] = buy ? Json(*buy) : Json(nullptr);
            body["get_qty"] = get ? Json(*get) : Json(nullptr);
        }
    });
}

// Builds the scope box with a product picker and a category box under it. The choices are copied
// into productId_ and categoryId_ as the user makes them, and the body is written from those
// members, not from the widgets.
void PromotionEditor::addAppliesPart(const QString& startScope) {
    // What it applies to; the pickers come from the server for every opening.
    auto* applies = new QWidget;
    auto* appliesColumn = new QVBoxLayout(applies);
    appliesColumn->setContentsMargins(0, 0, 0, 0);
    appliesColumn->setSpacing(12);
    scope_ = new QComboBox;
    scope_->addItem(mw::tr("Everything"), QStringLiteral("all"));
    scope_->addItem(mw::tr("A category"), QStringLiteral("category"));
    scope_->addItem(mw::tr("One product"), QStringLiteral("product"));
    scope_->setCurrentIndex(std::max(0, scope_->findData(startScope)));
    appliesColumn->addWidget(
        SettingsPageParts::labelledDropDown(mw::tr("Applies to"), scope_, QStringLiteral("promotionScope")));
    // Any product of the catalogue, found as the user types.
    product_ = new ProductPicker([](const Json& row) -> std::optional<QVariant> {
        const auto id = idOf(row, "id");
        return id ? std::optional<QVariant>(QVariant::fromValue<qlonglong>(*id)) : std::nullopt;
    });
    product_->setPlaceholderText(mw::tr("Search by name, barcode or SKU"));
    if (productId_)
        product_->setChosen(productName_, QVariant::fromValue<qlonglong>(*productId_));
    category_ = new QComboBox;
    // The width follows the minimum of 12 characters rather than the longest entry, so a long
    // category name cannot stretch the dialog when the list arrives.
    category_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    category_->setMinimumContentsLength(12);
    productBox_ =
        SettingsPageParts::labelledDropDown(mw::tr("Product"), product_, QStringLiteral("promotionProduct"));
    categoryBox_ = SettingsPageParts::labelledDropDown(mw::tr("Category"), category_,
                                                       QStringLiteral("promotionCategory"));
    appliesColumn->addWidget(productBox_);
    appliesColumn->addWidget(categoryBox_);
    connect(scope_, &QComboBox::currentIndexChanged, this, [this] { followScope(); });
    connect(product_, &ProductPicker::chosen, this, [this] { productId_ = product_->value().toLongLong(); });
    // activated fires only on a choice by the user. With currentIndexChanged, clearing and
    // refilling the box in fillPicker would overwrite the stored category id.
    connect(category_, &QComboBox::activated, this,
            [this](int index) { categoryId_ = category_->itemData(index).toLongLong(); });
    // Called after both boxes are in the layout, for the starting scope; the change signal covers
    // later changes.
    followScope();
    addPart(
        applies, [this] { loadPickers(); },
        [this](Json& body) {
            body["scope"] = scope().toStdString();
            // Sent as the form holds them whatever the scope; the server keeps only the one in scope.
            body["product_id"] = idOrNull(productId_);
            body["category_id"] = idOrNull(categoryId_);
        },
        IfNotLoaded::RefuseSave);
}

void PromotionEditor::addWhenPart(const Json& start) {
    // When it runs.
    auto* when = new QWidget;
    auto* whenColumn = new QVBoxLayout(when);
    whenColumn->setContentsMargins(0, 10, 0, 0);
    whenColumn->setSpacing(12);
    auto* dates = new QHBoxLayout;
    dates->setSpacing(8);
    starts_ = new QPushButton(when);
    starts_->setObjectName(QStringLiteral("promotionStarts"));
    ends_ = new QPushButton(when);
    ends_->setObjectName(QStringLiteral("promotionEnds"));
    for (QPushButton* button : {starts_, ends_}) {
        button->setProperty("variant", QStringLiteral("outlined"));
        // Push buttons in a dialog are auto-default in Qt, so without this Enter could open a date
        // picker.
        button->setAutoDefault(false);
        dates->addWidget(button, 1);
    }
    connect(starts_, &QPushButton::clicked, this, [this] { pickStartDate(); });
    connect(ends_, &QPushButton::clicked, this, [this] { pickEndDate(); });
    whenColumn->addLayout(dates);
    active_ = new QCheckBox(mw::tr("Active"), when);
    active_->setObjectName(QStringLiteral("promotionActive"));
    // Only an explicit false clears the box. A new promotion has no such key, null differs from
    // false, and so it starts as active.
    active_->setChecked(start.value("is_active", Json()) != Json(false));
    whenColumn->addWidget(active_);
    showDates();
    addPart(when, {}, [this](Json& body) {
        body["starts_on"] = dateOrNull(start_);
        body["ends_on"] = dateOrNull(end_);
        body["is_active"] = active_->isChecked();
    });
}

QString PromotionEditor::kind() const {
    const QString value = kind_->currentData().toString();
    return value.isEmpty() ? QStringLiteral("percent") : value;
}

QString PromotionEditor::scope() const {
    const QString value = scope_->currentData().toString();
    return value.isEmpty() ? QStringLiteral("all") : value;
}

// Shows either the quantities or the value field, and the percent sign only for percent. The
// caption is found by object name inside the field; if no such label exists, the text is left
// alone.
void PromotionEditor::followKind() {
    const QString current = kind();
    const bool buyGet = current == QLatin1String("buy_x_get_y");
    buyGetBox_->setVisible(buyGet);
    valueBox_->setVisible(!buyGet);
    percentSign_->setVisible(current == QLatin1String("percent"));
    if (auto* label = value_->findChild<QLabel*>(QStringLiteral("promotionValueLabel")))
        label->setText(current == QLatin1String("percent") ? mw::tr("Percent") : mw::tr("Amount"));
}

void PromotionEditor::followScope() {
    productBox_->setVisible(scope() == QLatin1String("product"));
    categoryBox_->setVisible(scope() == QLatin1String("category"));
}

// Runs when the form loads its parts. The category id from the record is passed on so that its
// entry is selected once the list is in.
void PromotionEditor::loadPickers() {
    ApiClient& api = AppState::instance().api();
    fillPicker(category_, api.get("/categories"), categoryId_);
}

void PromotionEditor::showDates() {
    const QString format = QString::fromLatin1(kDateFormat);
    // The date reads as written in an Urdu line ("2025-01-01 سے", not "سے 01-01-2025").
    const auto dateOf = [&format](const QDate& day) {
        return Json{{"date", InterfaceDirection::leftToRightRun(day.toString(format)).toStdString()}};
    };
    starts_->setText(start_ ? mw::tr("From {date}", dateOf(*start_)) : mw::tr("Starts: now"));
    ends_->setText(end_ ? mw::tr("Until {date}", dateOf(*end_)) : mw::tr("Never ends"));
}

// Opens the date picker on the current date, or on today when none is set. The range runs from
// 2020-01-01 to 3650 days from now: on 2025-01-01 the last day offered is 2034-12-30.
std::optional<QDate> PromotionEditor::pick(const std::optional<QDate>& current) {
    const QDate today = QDate::currentDate();
    return DatePicker::pickDate(this, QDate(2020, 1, 1), today.addDays(3650), current.value_or(today));
}

void PromotionEditor::pickStartDate() {
    // When no day comes back, the stored date and the button text stay as they are.
    if (const auto day = pick(start_)) {
        start_ = *day;
        showDates();
    }
}

void PromotionEditor::pickEndDate() {
    if (const auto day = pick(end_)) {
        end_ = *day;
        showDates();
    }
}

}  // namespace mw
