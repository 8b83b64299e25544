/*
 * Shows the held sales as a list of two-line entries and returns the id of the one tapped. The
 * constructor fills the model and ids_ in the same order, so a clicked row number leads straight
 * to its sale. The click stores that id in picked_ and accepts the dialog; pick() runs the whole
 * exchange modally and hands the id to the caller. Nothing here changes the held sales themselves.
 */
#include "screens/checkout/held/HeldSalesDialog.h"

#include "app/kit/FocusOrder.h"
#include "app/kit/RowActionGuard.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/checkout/cart/CartRules.h"
#include "screens/checkout/dialogs/TillDialogParts.h"
#include "screens/checkout/dialogs/TwoLineEntryDelegate.h"
#include "screens/checkout/till/TillFormParts.h"

#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace mw {

// A stored customer name wins; otherwise the count is of lines, not of quantities, so one line of
// five loaves reads "Walk-in — 1 item".
QString HeldSalesDialog::titleOf(const HeldSale& sale) {
    if (sale.customerName)
        return QString::fromStdString(*sale.customerName);
    return mw::tr("Walk-in") + QStringLiteral(" — ") +
           mw::trCount(static_cast<long long>(sale.lines.size()), "{n} item", "{n} items");
}

double HeldSalesDialog::linesSum(const HeldSale& sale) {
    double sum = 0;
    for (const CartLine& line : sale.lines)
        sum += lineTotal(line);
    return sum;
}

int HeldSalesDialog::listHeight(std::size_t count, int rowHeight) {
    // With 64 per row, one sale gives 64, raised to 80; three give 192; six give 384, cut to 360,
    // and the list scrolls. A rowHeight below 64 counts as 64.
    const auto row = static_cast<std::size_t>(std::max(64, rowHeight));
    return static_cast<int>(std::clamp<std::size_t>(row * count, 80, 360));
}

HeldSalesDialog::HeldSalesDialog(const std::vector<HeldSale>& sales, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("heldSalesDialog"));
    FocusOrder::follow(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    addDialogHeading(this, column, mw::tr("Held Sales"), QStringLiteral("heldSalesTitle"));

    auto* model = new QStandardItemModel(this);
    for (const HeldSale& sale : sales) {
        auto* item = new QStandardItem(titleOf(sale));
        item->setData(formatMoney(linesSum(sale)), TwoLineEntryDelegate::kSubtitleRole);
        item->setToolTip(item->text());
        model->appendRow(item);
        // Must stay in step with appendRow: the click handler uses the model's row as the index
        // into ids_.
        ids_.push_back(sale.id);
    }
    auto* list = new QListView(this);
    list->setObjectName(QStringLiteral("heldSalesList"));
    list->setModel(model);
    auto* delegate = new TwoLineEntryDelegate(list);
    list->setItemDelegate(delegate);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setMouseTracking(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->viewport()->setAutoFillBackground(false);
    list->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    // The option takes the list's font and style, so the delegate measures a row as this list
    // would draw it. No model index is needed, and the one height serves for all rows.
    QStyleOptionViewItem rowOption;
    rowOption.initFrom(list);
    const int rowHeight = delegate->sizeHint(rowOption, QModelIndex()).height();
    list->setFixedSize(360, listHeight(sales.size(), rowHeight));
    TillFormParts::thinScrollBars(list->verticalScrollBar());
    // One pick for one press: the second press of a double click picks nothing more.
    new RowActionGuard(list);
    connect(list, &QListView::clicked, this, [this, list](const QModelIndex& index) {
        const auto row = static_cast<std::size_t>(index.row());
        if (!index.isValid() || row >= ids_.size())
            return;
        // The row number is captured by value because index is only a reference to the signal's
        // argument.
        RowActionGuard::press(list, [this, row] {
            picked_ = ids_[row];
            accept();
        });
    });
    column->addWidget(list);

    addDialogCloseButton(this, column, QStringLiteral("heldSalesClose"));
}

std::optional<std::string> HeldSalesDialog::pick(QWidget* context, const std::vector<HeldSale>& sales) {
    // exec() runs its own event loop, in which the parent may be destroyed and take the dialog
    // with it. The QPointer then turns null, and the call ends as if nothing was picked.
    QPointer<HeldSalesDialog> dialog = new HeldSalesDialog(sales, context);
    const int code = dialog->exec();
    if (!dialog)
        return std::nullopt;
    // The id is copied out before the delete, since picked() returns a reference into the dialog.
    std::optional<std::string> result = code == QDialog::Accepted ? dialog->picked() : std::nullopt;
    delete dialog;
    return result;
}

}  // namespace mw
