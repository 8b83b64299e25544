/*
 * Lists the low-stock items and keeps what the user picks for each in choices_, keyed by variant
 * id. rowView first fills an item's entry with the proposed values, then lets the row's widgets
 * write each change back to it. The create button has unreadableCost look through rows, choices,
 * default supplier and suppliers: a product coming back keeps the dialog open with an error, none
 * accepts it. orders() builds the bodies from the same four inputs, so the check and the result
 * see the same choices.
 */
#include "screens/backoffice/purchasing/LowStockDialog.h"

#include "app/kit/DialogParts.h"
#include "app/kit/FocusOrder.h"
#include "app/kit/NumberField.h"
#include "app/records/RecordJson.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/forms/MoneyLineEdit.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/backoffice/purchasing/LabelledControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mw {

namespace {

constexpr int kLowStockWidth = 640;

// A value that replyNumber cannot read is shown as the text the row holds, instead of passing for
// a quantity.
QString shownNumber(const Json& row, const char* key) {
    const std::optional<double> value = replyNumber(row.value(key, Json()));
    return value ? shownQuantity(*value) : QString::fromStdString(RecordJson::looseText(row, key));
}

}  // namespace

LowStockDialog::LowStockDialog(Json rows, std::vector<SupplierRow> suppliers, QWidget* parent)
    : QDialog(parent), rows_(std::move(rows)), suppliers_(std::move(suppliers)) {
    setObjectName(QStringLiteral("lowStockDialog"));
    FocusOrder::follow(this);
    // Matches the box below, which starts at its first entry, so the default holds even if the
    // user never touches it. Without suppliers it stays unset and no box is built.
    if (!suppliers_.empty())
        defaultSupplier_ = suppliers_.front().id;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(12);
    addDialogHeading(this, outer, mw::tr("Low stock list"), QStringLiteral("lowStockTitle"));
    setMaximumWidth(QWIDGETSIZE_MAX);
    // 640 pixels for the content plus the outer margins of 24 on either side make 688, or less
    // where the room is narrower.
    setMinimumWidth(std::min(kLowStockWidth + 48, DialogFit::room(parent).width()));

    if (!suppliers_.empty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        QLabel* label = plainLine(mw::tr("Supplier for items without one"), this, "lowStockSupplierLabel");
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("lowStockSupplier"));
        for (const SupplierRow& s : suppliers_)
            box->addItem(QString::fromStdString(s.name), QVariant::fromValue<qlonglong>(s.id));
        box->setCurrentIndex(0);
        // activated answers the user's own choice and not setCurrentIndex, which is why the
        // default is also set by hand above.
        connect(box, &QComboBox::activated, this, [this, box](int index) {
            if (index >= 0)
                defaultSupplier_ = static_cast<std::int64_t>(box->itemData(index).toLongLong());
        });
        row->addWidget(label);
        row->addWidget(box, 1);
        outer->addLayout(row);
    }

    QVBoxLayout* body = DialogFit::addScrollingBody(this, outer);
    body->setSpacing(4);
    // Has to follow addScrollingBody, as the call climbs from the body to the scroll area around
    // it.
    clearScrollBackground(body->parentWidget());
    // A row without a whole-number variant_id gets no view and so no entry in choices_. rowView
    // relies on this test and reads the id without another.
    if (rows_.is_array())
        for (const Json& row : rows_)
            if (row.is_object() && row.value("variant_id", Json()).is_number_integer())
                body->addWidget(rowView(row, body->parentWidget()));
    body->addStretch();

    error_ = plainLabel(QString(), this, "lowStockError");
    error_->setWordWrap(true);
    setThemedStyleSheet(error_, [](const Theme& t) {
        return QStringLiteral("QLabel { color: %1; }").arg(t.colors.error.name());
    });
    error_->hide();
    outer->addWidget(error_);

    QPushButton* create = addDialogButtons(this, outer, QStringLiteral("lowStock"), mw::tr("Create orders"));
    if (auto* close = findChild<QPushButton*>(QStringLiteral("lowStock_cancel")))
        close->setText(mw::tr("Close"));
    connect(create, &QPushButton::clicked, this, [this] { createOrders(); });
    // Done after the rows are built, because watch is given the create button and that did not
    // exist while rowView ran. The name prefixes pick out the quantity and cost fields among all
    // the line edits.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        if (field->objectName().startsWith(QLatin1String("lowStockQty_")) ||
            field->objectName().startsWith(QLatin1String("lowStockCost_")))
            NumberField::watch(field, create);
    // Asks for 580 pixels, or the height of the room where that is less; a longer list scrolls
    // inside.
    setMinimumHeight(std::min(420 + 160, DialogFit::room(parent).height()));
    DialogFit::capToScreen(this);
}

// Records the item's starting choice and builds its line: tick, texts, quantity and cost. The row
// must be an object with an integer variant_id. Two rows with the same id would share one entry in
// choices_.
QWidget* LowStockDialog::rowView(const Json& row, QWidget* parent) {
    const std::int64_t variant = row["variant_id"].get<std::int64_t>();
    const QString id = QString::number(variant);
    // A row that is not offered stays in the list, but starts unticked, has its tick, quantity and
    // cost disabled, and carries a line that says why.
    const bool offered = PurchaseOrdersScreenState::reorderRowOffered(row, suppliers_);
    // Filled before the widgets are made, since they take their starting values from it. The
    // handlers capture the variant id and look the entry up again, so they do not depend on this
    // reference.
    ReorderChoice& choice = choices_[variant];
    choice.ticked = offered;
    choice.quantity = PurchaseOrdersScreenState::suggestedText(row);
    choice.unitCost = PurchaseOrdersScreenState::orderCostText(row);

    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("lowStockRow_") + id);
    auto* line = new QHBoxLayout(view);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(12);
    auto* tick = new QCheckBox(view);
    tick->setObjectName(QStringLiteral("lowStockTick_") + id);
    tick->setChecked(choice.ticked);
    tick->setEnabled(offered);
    connect(tick, &QCheckBox::toggled, this, [this, variant](bool on) { choices_[variant].ticked = on; });
    line->addWidget(tick, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = plainLabel(QString::fromStdString(RecordJson::looseText(row, "product")), view, nullptr);
    title->setObjectName(QStringLiteral("lowStockProduct_") + id);
    QFont bold = title->font();
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    tick->setAccessibleName(title->text());
    const std::string supplier = RecordJson::looseText(row, "supplier");
    // Both a null supplier and an empty text count as none.
    const QString supplierText = row.value("supplier", Json()).is_null() || supplier.empty()
                                     ? mw::tr("no supplier yet")
                                     : QString::fromStdString(supplier);
    // With 2 on hand, a reorder level of 5 and 3 on order the line starts "On Hand: 2 / 5  ·  On
    // order: 3"; with nothing on order that middle part is left out.
    QString stock = mw::tr("On Hand") + QStringLiteral(": ") + shownNumber(row, "on_hand") +
                    QStringLiteral(" / ") + shownNumber(row, "reorder_level");
    // What open orders still bring is why the quantity proposed is lower, or 0.
    if (replyNumberAt(row, "on_order") > 0)
        stock += QStringLiteral("  ·  ") + mw::tr("On order") + QStringLiteral(": ") +
                 shownNumber(row, "on_order");
    QLabel* subtitle = mutedLine(stock + QStringLiteral("  ·  ") + supplierText, view, nullptr);
    subtitle->setObjectName(QStringLiteral("lowStockDetail_") + id);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    if (!offered)
        texts->addWidget(mutedLine(
            mw::tr("This supplier was removed; order this item from the new order dialog."), view, nullptr));
    line->addLayout(texts, 1);

    auto* quantityBox = new QVBoxLayout;
    quantityBox->setSpacing(2);
    quantityBox->addWidget(mutedLine(mw::tr("Quantity"), view, nullptr));
    auto* quantity = new QLineEdit(choice.quantity, view);
    quantity->setObjectName(QStringLiteral("lowStockQty_") + id);
    quantity->setFixedWidth(96);
    quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    quantity->setEnabled(offered);
    connect(quantity, &QLineEdit::textChanged, this,
            [this, variant](const QString& text) { choices_[variant].quantity = text; });
    quantityBox->addWidget(quantity);
    line->addLayout(quantityBox);

    auto* costBox = new QVBoxLayout;
    costBox->setSpacing(2);
    costBox->addWidget(mutedLine(mw::tr("Unit cost"), view, nullptr));
    auto* cost = new MoneyLineEdit(MoneyFormat::current().symbol, view);
    cost->setText(choice.unitCost);
    cost->setObjectName(QStringLiteral("lowStockCost_") + id);
    cost->setAccessibleName(mw::tr("Unit cost"));
    cost->setFixedWidth(112);
    cost->setEnabled(offered);
    // Connected after setText, so the starting text is not written back; choices_ already holds
    // the proposed cost.
    connect(cost, &QLineEdit::textChanged, this,
            [this, variant](const QString& text) { choices_[variant].unitCost = text; });
    costBox->addWidget(cost);
    line->addLayout(costBox);
    return view;
}

// unreadableCost gives back a product when a cost does not read, and its name goes into the
// message. Otherwise accept() closes the dialog, with nothing sent from here.
void LowStockDialog::createOrders() {
    const std::optional<QString> product =
        PurchaseOrdersScreenState::unreadableCost(rows_, choices_, defaultSupplier_, suppliers_);
    if (!product) {
        accept();
        return;
    }
    // Never ordered at a cost nobody typed: the goods would be booked as worth nothing.
    error_->setText(
        mw::tr("Enter a unit cost of 0 or more for {product}.", {{"product", product->toStdString()}}));
    error_->show();
}

// Worked out from the current choices at each call, so the dialog object must still exist when the
// caller asks after it has closed.
std::vector<Json> LowStockDialog::orders() const {
    return PurchaseOrdersScreenState::lowStockOrders(rows_, choices_, defaultSupplier_, suppliers_);
}

}  // namespace mw
