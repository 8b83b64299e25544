#include "screens/checkout/customers/CustomerPickerDialog.h"

#include "app/client/ApiClient.h"
#include "app/i18n/InterfaceDirection.h"
#include "app/i18n/Translation.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/ViewIcons.h"
#include "screens/checkout/dialogs/TillDialogParts.h"
#include "screens/checkout/till/TillFormParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QVBoxLayout>

namespace mw {

namespace {

constexpr int kSubtitleRole = Qt::UserRole + 1;

// Each entry: the name as its title and the phone under it in grey (an empty line without one).
class CustomerEntryDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const QFontMetrics title(titleFont(option));
        const QFontMetrics sub(subtitleFont(option));
        return QSize(option.rect.width(), 12 + title.height() + 2 + sub.height() + 12);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const Theme& theme = ActiveTheme::get();
        p->save();
        if (option.state & (QStyle::State_MouseOver | QStyle::State_Selected)) {
            QColor hover = theme.colors.primary;
            hover.setAlphaF(0.08);
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(Qt::NoPen);
            p->setBrush(hover);
            p->drawRoundedRect(QRectF(option.rect).adjusted(0, 1, 0, -1), 8, 8);
        }
        const QRect inner = option.rect.adjusted(12, 12, -12, -12);
        const Qt::Alignment leading = InterfaceDirection::leadingEdge(option.widget);
        const QFont title = titleFont(option);
        const QFont sub = subtitleFont(option);
        const int titleHeight = QFontMetrics(title).height();
        p->setFont(title);
        p->setPen(theme.colors.text);
        const QRect titleRect(inner.left(), inner.top(), inner.width(), titleHeight);
        p->drawText(titleRect, leading | Qt::AlignVCenter,
                    QFontMetrics(title).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                   inner.width()));
        p->setFont(sub);
        p->setPen(theme.colors.muted);
        const QRect subRect(inner.left(), titleRect.bottom() + 3, inner.width(), QFontMetrics(sub).height());
        p->drawText(subRect, leading | Qt::AlignVCenter, index.data(kSubtitleRole).toString());
        p->restore();
    }

  private:
    static QFont titleFont(const QStyleOptionViewItem&) {
        QFont f = ActiveTheme::get().textFont(TextRole::BodyLarge);
        f.setWeight(QFont::DemiBold);
        return f;
    }
    static QFont subtitleFont(const QStyleOptionViewItem&) {
        return ActiveTheme::get().textFont(TextRole::BodySmall);
    }
};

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
    onThemeChange(search_, [this](const Theme& t) {
        for (QAction* a : search_->actions())
            search_->removeAction(a);
        search_->addAction(ViewIcons::search(18, t.colors.muted), QLineEdit::LeadingPosition);
    });
    // Only Enter searches; typing alone leaves the list as it is.
    connect(search_, &QLineEdit::returnPressed, this, [this] { searchCustomers(); });
    inner->addWidget(search_);

    model_ = new QStandardItemModel(this);
    list_ = new QListView(body);
    list_->setObjectName(QStringLiteral("customerPickerList"));
    list_->setModel(model_);
    list_->setItemDelegate(new CustomerEntryDelegate(list_));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setMouseTracking(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->viewport()->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    TillFormParts::thinScrollBars(list_->verticalScrollBar());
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
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    column->addLayout(buttons);

    search_->setFocus(Qt::OtherFocusReason);
}

void CustomerPickerDialog::searchCustomers() {
    // The whole text as one value: "&", "%", "+", "#" and blanks cannot start another key.
    const std::string value = QUrl::toPercentEncoding(search_->text()).toStdString();
    QPointer<CustomerPickerDialog> self(this);
    try {
        std::vector<Customer> customers = customersOf(api_.get("/pos/customers?search=" + value));
        if (!self)
            return;
        found_ = std::move(customers);
    } catch (...) {
        return;  // the list stays as it was
    }
    showFound();
}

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
    QPointer<CustomerPickerDialog> dialog = new CustomerPickerDialog(api, context);
    const int code = dialog->exec();
    if (!dialog)
        return std::nullopt;
    std::optional<Customer> result = code == QDialog::Accepted ? dialog->picked() : std::nullopt;
    delete dialog;
    return result;
}

}  // namespace mw
