#include "screens/backoffice/purchasing/LowStockDialog.h"

#include "app/i18n/Translation.h"
#include "app/kit/DialogParts.h"
#include "app/kit/FocusOrder.h"
#include "app/records/RecordJson.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/forms/FormField.h"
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

QString shownNumber(const Json& row, const char* key) {
    const std::optional<double> value = RecordJson::decimalOf(row.value(key, Json()));
    return value ? realNumberText(*value) : QString::fromStdString(RecordJson::looseText(row, key));
}

}  // namespace

LowStockDialog::LowStockDialog(Json rows, std::vector<SupplierRow> suppliers, QWidget* parent)
    : QDialog(parent), rows_(std::move(rows)), suppliers_(std::move(suppliers)) {
    setObjectName(QStringLiteral("lowStockDialog"));
    FocusOrder::follow(this);
    if (!suppliers_.empty())
        defaultSupplier_ = suppliers_.front().id;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(12);
    addDialogHeading(this, outer, mw::tr("Low stock list"), QStringLiteral("lowStockTitle"));
    setMaximumWidth(QWIDGETSIZE_MAX);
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
    clearScrollBackground(body->parentWidget());
    if (rows_.is_array())
        for (const Json& row : rows_)
            if (row.is_object() && row.value("variant_id", Json()).is_number_integer())
                body->addWidget(rowView(row, body->parentWidget()));
    body->addStretch();

    QPushButton* create = addDialogButtons(this, outer, QStringLiteral("lowStock"), mw::tr("Create orders"));
    if (auto* close = findChild<QPushButton*>(QStringLiteral("lowStock_cancel")))
        close->setText(mw::tr("Close"));
    connect(create, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumHeight(std::min(420 + 160, DialogFit::room(parent).height()));
    DialogFit::capToScreen(this);
}

QWidget* LowStockDialog::rowView(const Json& row, QWidget* parent) {
    const std::int64_t variant = row["variant_id"].get<std::int64_t>();
    const QString id = QString::number(variant);
    const bool offered = PurchaseOrdersScreenState::reorderRowOffered(row, suppliers_);
    ReorderChoice& choice = choices_[variant];
    choice.ticked = offered;
    choice.quantity = PurchaseOrdersScreenState::suggestedText(row);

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
    const QString supplierText = row.value("supplier", Json()).is_null() || supplier.empty()
                                     ? mw::tr("no supplier yet")
                                     : QString::fromStdString(supplier);
    QLabel* subtitle = mutedLine(mw::tr("On Hand") + QStringLiteral(": ") + shownNumber(row, "on_hand") +
                                     QStringLiteral(" / ") + shownNumber(row, "reorder_level") +
                                     QStringLiteral("  ·  ") + supplierText,
                                 view, nullptr);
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
    return view;
}

std::vector<Json> LowStockDialog::orders() const {
    return PurchaseOrdersScreenState::lowStockOrders(rows_, choices_, defaultSupplier_, suppliers_);
}

}  // namespace mw
