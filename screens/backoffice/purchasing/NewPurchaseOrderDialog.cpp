/*
 * Runs a modal form that gathers a supplier and product lines and posts them as one purchase
 * order. The parts added to the form bring functions that write their share of the body:
 * supplier_id from the box, lines from a local vector. The row for product, quantity and cost
 * brings none, as its values count only once the add button has turned them into a line. The
 * handlers refer to locals of showNewOrderDialog, which stay alive because exec() does not return
 * until the form is closed.
 */
#include "screens/backoffice/purchasing/NewPurchaseOrderDialog.h"

#include "app/kit/FormDialog.h"
#include "app/kit/NumberField.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/theme/Tone.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/forms/FormField.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/backoffice/purchasing/LabelledControl.h"
#include "screens/backoffice/purchasing/PurchaseOrdersScreenState.h"
#include "screens/backoffice/purchasing/PurchasingIcons.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace mw {

namespace {

struct OrderLine {
    Json line;  // product_variant_id, quantity_ordered, unit_cost
    QString label;
};

// Wide enough for the dearest product's cost as it starts and as the shop writes it, and for
// five figures with their grouping however cheap the catalogue is.
int unitCostFieldWidth(QLineEdit* field, const std::vector<CatalogProduct>& products) {
    // The style may change the font when it polishes the field, so this comes before the font is
    // measured.
    field->ensurePolished();
    const QFontMetrics metrics(field->font());
    int widest = metrics.horizontalAdvance(formatAmount(99999.99));
    for (const CatalogProduct& p : products) {
        widest = std::max(widest, metrics.horizontalAdvance(PurchaseOrdersScreenState::unitCostText(p)));
        if (!p.variants.empty())
            widest = std::max(widest, metrics.horizontalAdvance(formatAmount(p.variants.front().costPrice)));
    }
    // What the style puts around the text, as the field works out its own size; the field keeps
    // two pixels inside that on each side, and a text drawn into exactly its advance may lose
    // its last pixel.
    QStyleOptionFrame panel;
    panel.initFrom(field);
    panel.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, field);
    const QMargins margins = field->textMargins();
    // A widest text of 60 pixels with no text margins asks for 60 + 4 + 1 = 65; sizeFromContents
    // then adds what the style needs around it.
    const QSize text(widest + 2 * 2 + 1 + margins.left() + margins.right(), metrics.height());
    return field->style()->sizeFromContents(QStyle::CT_LineEdit, &panel, text, field).width();
}

}  // namespace

// Gives true only when the form was accepted. With no supplier or no product it gives false before
// anything is shown: the form starts from products.front() and needs a supplier to send.
bool showNewOrderDialog(const std::vector<SupplierRow>& suppliers,
                        const std::vector<CatalogProduct>& products, QWidget* parent) {
    if (suppliers.empty() || products.empty())
        return false;
    FormDialog dialog(QStringLiteral("newOrder"), mw::tr("New Purchase Order"), mw::tr("Create PO"), parent);
    std::vector<OrderLine> lines;
    // Index into products of the entry shown in the product box. It starts at 0, as do the box and
    // the cost field's first text, and the three have to stay in step.
    std::size_t chosen = 0;

    auto* supplier = new QComboBox(&dialog);
    supplier->setObjectName(QStringLiteral("poSupplier"));
    for (const SupplierRow& s : suppliers)
        supplier->addItem(QString::fromStdString(s.name), QVariant::fromValue<qlonglong>(s.id));
    supplier->setCurrentIndex(0);
    // Reads the box when the body is put together, not now, so the supplier picked last is the one
    // sent. The id travels as the entry's item data.
    dialog.addPart(labelledControl(mw::tr("Supplier"), supplier, &dialog), {}, [supplier](Json& body) {
        body["supplier_id"] = static_cast<std::int64_t>(supplier->currentData().toLongLong());
    });

    auto* pick = new QWidget(&dialog);
    auto* pickRow = new QHBoxLayout(pick);
    pickRow->setContentsMargins(0, 0, 0, 0);
    pickRow->setSpacing(8);
    auto* product = new QComboBox(pick);
    product->setObjectName(QStringLiteral("poProduct"));
    product->setMinimumWidth(120);
    for (const CatalogProduct& p : products)
        product->addItem(QString::fromStdString(p.name));
    auto* quantity = new QLineEdit(QStringLiteral("1"), pick);
    quantity->setObjectName(QStringLiteral("poQty"));
    quantity->setFixedWidth(64);
    quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* cost = new QLineEdit(PurchaseOrdersScreenState::unitCostText(products.front()), pick);
    cost->setObjectName(QStringLiteral("poUnitCost"));
    // Measured over all products and not just the first, because picking another one changes the
    // text but not the width.
    cost->setFixedWidth(unitCostFieldWidth(cost, products));
    cost->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* add = new QToolButton(pick);
    add->setObjectName(QStringLiteral("poAddLine"));
    add->setToolTip(mw::tr("Add line"));
    add->setAccessibleName(mw::tr("Add line"));
    add->setAutoRaise(true);
    add->setIcon(PurchasingIcons::icon(PurchasingIcons::AddCircle, 30, toneColor(Tone::brand)));
    add->setIconSize(QSize(30, 30));
    add->setFixedSize(44, 44);
    // A line is added only at the quantity and cost typed, never at a guess of them.
    NumberField::watch(quantity, add);
    NumberField::watch(cost, add);
    pickRow->addWidget(labelledControl(mw::tr("Product"), product, pick), 1);
    pickRow->addWidget(labelledControl(mw::tr("Qty"), quantity, pick));
    pickRow->addWidget(labelledControl(mw::tr("Unit cost"), cost, pick));
    pickRow->addWidget(add, 0, Qt::AlignBottom);
    dialog.addPart(pick, {}, {});

    auto* listed = new QWidget(&dialog);
    listed->setObjectName(QStringLiteral("poLines"));
    auto* listColumn = new QVBoxLayout(listed);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(10);
    auto* divider = new QFrame(listed);
    divider->setProperty("divider", true);
    divider->setFrameShape(QFrame::HLine);
    listColumn->addWidget(divider);
    // Holds the vector by reference, since it is still empty here and fills while the form is
    // open. The array is built anew at each call, so saving again after a failure does not send a
    // line twice.
    dialog.addPart(listed, {}, [&lines](Json& body) {
        Json sent = Json::array();
        for (const OrderLine& l : lines)
            sent.push_back(l.line);
        body["lines"] = std::move(sent);
    });

    QPushButton* create = dialog.saveButton();
    // Stays off until the add handler has put in the first line, so an order without lines cannot
    // be saved by this button.
    create->setEnabled(false);
    // Picking a product replaces whatever cost was typed with that product's own, so a cost meant
    // for one product is not carried over to the next. The quantity stays as it is.
    QObject::connect(product, &QComboBox::activated, &dialog, [&, cost](int index) {
        if (index < 0 || index >= static_cast<int>(products.size()))
            return;
        chosen = static_cast<std::size_t>(index);
        cost->setText(PurchaseOrdersScreenState::unitCostText(products[chosen]));
    });
    QObject::connect(add, &QToolButton::clicked, &dialog, [&, quantity, cost, listed, listColumn, create] {
        const CatalogProduct& p = products[chosen];
        // orderLine gives nothing for a quantity or cost it does not take; the press then changes
        // neither the list nor the fields.
        const std::optional<Json> line =
            PurchaseOrdersScreenState::orderLine(p, quantity->text(), cost->text());
        if (!line)
            return;
        const QString label = QString::fromStdString(p.name);
        // Pushed before the row is built, so the size is the new line's number: the first row is
        // named poLine_1, the second poLine_2.
        lines.push_back(OrderLine{*line, label});
        const int number = static_cast<int>(lines.size());
        auto* row = new QWidget(listed);
        row->setObjectName(QStringLiteral("poLine_%1").arg(number));
        auto* rowColumn = new QVBoxLayout(row);
        rowColumn->setContentsMargins(0, 0, 0, 0);
        rowColumn->setSpacing(2);
        // A long name wraps: the quantity at its end must stay readable.
        QLabel* title =
            plainLabel(PurchaseOrdersScreenState::orderLineTitle(*line, label), row, "poLineTitle");
        QFont bold = title->font();
        bold.setWeight(QFont::DemiBold);
        title->setFont(bold);
        rowColumn->addWidget(title);
        rowColumn->addWidget(mutedLine(PurchaseOrdersScreenState::orderLineCost(*line), row, "poLineCost"));
        listColumn->addWidget(row);
        // Set again with each line; nothing in this form takes a line away, so the button need not
        // go off again.
        create->setEnabled(true);
        // The form grows with its lines while the screen has room, then scrolls; the newest
        // line is brought into view either way.
        DialogFit::showWhole(row);
    });

    dialog.setFormWidth(420);
    dialog.setSave([](const Json& body) -> Json {
        try {
            return AppState::instance().api().post("/purchase-orders", body);
        } catch (...) {
            // Whatever the call threw leaves as a runtime_error whose text starts with "Failed: ".
            // std::current_exception() gives the error only while it is being handled, so the text
            // has to be made inside this catch.
            throw std::runtime_error(
                (QStringLiteral("Failed: ") + ScreenCall::errorText(std::current_exception())).toStdString());
        }
    });
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace mw
