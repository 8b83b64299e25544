/*
 * Runs a search field over a list of results and hands back the customer that was clicked. Enter
 * sends the text to the backend on a worker; the answer comes back on the window's thread,
 * replaces the kept customers and refills the list model in the same order, so a list row is also
 * an index into them. A click copies that customer and accepts the dialog. A failed search only
 * shows its reason, leaving customers and rows as they were.
 */
#include "screens/checkout/customers/CustomerPickerDialog.h"

#include "app/client/ApiClient.h"
#include "app/kit/FocusOrder.h"
#include "app/kit/ScreenCall.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/forms/DialogFit.h"
#include "i18n/Translation.h"
#include "screens/checkout/dialogs/TillDialogParts.h"
#include "screens/checkout/dialogs/TwoLineEntryDelegate.h"
#include "screens/checkout/till/TillFormParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QUrl>
#include <QVBoxLayout>

namespace mw {

namespace {

constexpr int kSubtitleRole = TwoLineEntryDelegate::kSubtitleRole;

// Runs on the worker and touches no dialog state. A reply without a "data" list throws, and so
// does a single row that Customer::fromJson refuses: one bad row fails the whole search rather
// than going missing unnoticed.
std::vector<Customer> customersOf(const Json& reply) {
    auto data = reply.is_object() ? reply.find("data") : reply.end();
    if (data == reply.end() || !data->is_array())
        throw std::invalid_argument("the customer search reply has no list");
    std::vector<Customer> customers;
    customers.reserve(data->size());
    for (const Json& row : *data)
        customers.push_back(Customer::fromJson(row));
    return customers;
}

}  // namespace

CustomerPickerDialog::CustomerPickerDialog(ApiClient& api, QWidget* parent) : QDialog(parent), api_(api) {
    setObjectName(QStringLiteral("customerPickerDialog"));
    FocusOrder::follow(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    addDialogHeading(this, column, mw::tr("Attach Customer"), QStringLiteral("customerPickerTitle"));

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("customerPickerBody"));
    body->setFixedSize(360, 320);
    auto* inner = new QVBoxLayout(body);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(8);

    search_ = new QLineEdit(body);
    search_->setObjectName(QStringLiteral("customerSearchEdit"));
    search_->setPlaceholderText(mw::tr("Search by name or phone"));
    search_->setAccessibleName(search_->placeholderText());
    // The icon is drawn in a theme colour, so a new one is made for a new theme. The old action is
    // taken off first, or the field would gather one more icon at each change.
    onThemeChange(search_, [this](const Theme& t) {
        for (QAction* a : search_->actions())
            search_->removeAction(a);
        search_->addAction(ViewIcons::search(18, t.colors.muted), QLineEdit::LeadingPosition);
    });
    // Only Enter searches; typing alone leaves the list as it is.
    connect(search_, &QLineEdit::returnPressed, this, [this] { searchCustomers(); });
    inner->addWidget(search_);

    // Why the last search found nothing to show: the list keeps what it had.
    error_ = new QLabel(body);
    error_->setObjectName(QStringLiteral("customerPickerError"));
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: %1;").arg(toneTextColor(Tone::danger).name()));
    error_->hide();
    inner->addWidget(error_);

    model_ = new QStandardItemModel(this);
    list_ = new QListView(body);
    list_->setObjectName(QStringLiteral("customerPickerList"));
    list_->setModel(model_);
    list_->setItemDelegate(new TwoLineEntryDelegate(list_));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setMouseTracking(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->viewport()->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    TillFormParts::thinScrollBars(list_->verticalScrollBar());
    // Row n of the list is found_[n], as showFound fills it. The check against the size keeps an
    // index outside the list from being read.
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        const auto row = static_cast<std::size_t>(index.row());
        if (!index.isValid() || row >= found_.size())
            return;
        picked_ = found_[row];
        accept();
    });
    inner->addWidget(list_, 1);
    column->addWidget(body);

    auto* cancel = new QPushButton(mw::tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("customerPickerCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    // Enter in the search field also reaches the dialog, which would press an auto-default button:
    // Cancel would then close the dialog at each search.
    cancel->setAutoDefault(false);
    // Its full height counts in the dialog's least size: a window system that shows the dialog
    // at that size (no window manager) would otherwise squeeze Cancel, the only button, to a sliver.
    cancel->ensurePolished();
    cancel->setMinimumHeight(cancel->sizeHint().height());
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    column->addLayout(buttons);

    search_->setFocus(Qt::OtherFocusReason);
}

// The path is built here, on the window's thread, since the worker must not read the field. A text
// of "a&b 1" is sent as "a%26b%201".
void CustomerPickerDialog::searchCustomers() {
    // The whole text as one value: "&", "%", "+", "#" and blanks cannot start another key.
    const std::string path =
        "/pos/customers?search=" + QUrl::toPercentEncoding(search_->text()).toStdString();
    // Each Enter asks again; only the latest search answers, and a failed one keeps the list.
    searching_ = true;
    searches_.run<std::vector<Customer>>(
        this, api_, [path](ApiClient& api) { return customersOf(api.get(path)); },
        [this](const JobRunner::Outcome<std::vector<Customer>>& outcome) {
            searching_ = false;
            try {
                // get() throws what the worker threw. The assignment is not reached then, so
                // found_ still matches the rows in the list.
                found_ = outcome.get();
            } catch (...) {
                DialogFit::showMessage(error_, ScreenCall::errorText(std::current_exception()));
                return;
            }
            DialogFit::showMessage(error_, QString());
            showFound();
        });
}

// Keeps the order of found_, on which the click handler relies. A search that finds nobody simply
// leaves the list empty, with no message.
void CustomerPickerDialog::showFound() {
    model_->clear();
    for (const Customer& c : found_) {
        auto* item = new QStandardItem(QString::fromStdString(c.name));
        item->setData(QString::fromStdString(c.phone.value_or(std::string())), kSubtitleRole);
        item->setToolTip(QString::fromStdString(c.name));
        model_->appendRow(item);
    }
}

std::optional<Customer> CustomerPickerDialog::pick(QWidget* context, ApiClient& api) {
    // A guarded pointer, because exec() runs an event loop in which the parent can be deleted and
    // take the dialog with it; the answer is then none.
    QPointer<CustomerPickerDialog> dialog = new CustomerPickerDialog(api, context);
    const int code = dialog->exec();
    if (!dialog)
        return std::nullopt;
    // Copied out before the dialog, which owns the picked customer, is deleted.
    std::optional<Customer> result = code == QDialog::Accepted ? dialog->picked() : std::nullopt;
    delete dialog;
    return result;
}

}  // namespace mw
