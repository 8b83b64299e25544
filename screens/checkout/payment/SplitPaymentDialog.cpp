#include "screens/checkout/payment/SplitPaymentDialog.h"

#include "app/kit/FocusOrder.h"
#include "app/kit/NumberField.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/Tone.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/PaymentMethodLabel.h"
#include "i18n/Translation.h"
#include "screens/checkout/dialogs/TillDialogParts.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace mw {

namespace {

constexpr int longPressMs = 600;
constexpr const char* rowIndexProperty = "splitRowIndex";

double splitPaidSum(const std::vector<Json>& payments) {
    double sum = 0;
    for (const Json& p : payments)
        sum += toDouble(p.at("amount"));
    return sum;
}

}  // namespace

const std::vector<const char*>& SplitPaymentDialog::methods() {
    static const std::vector<const char*> keys{"cash", "card", "mobile_wallet", "store_credit"};
    return keys;
}

SplitPaymentDialog::SplitPaymentDialog(std::vector<Json>& payments, double saleTotal, QWidget* parent)
    : QDialog(parent), payments_(payments), saleTotal_(saleTotal) {
    setObjectName(QStringLiteral("splitPaymentDialog"));
    FocusOrder::follow(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    addDialogHeading(this, column, mw::tr("Split Payment"), QStringLiteral("splitTitle"));
    setFixedWidth(380 + 40);

    auto* total = new QLabel(mw::tr("Total due") + QStringLiteral(": ") +
                                 InterfaceDirection::leftToRightRun(formatMoney(saleTotal_)),
                             this);
    total->setObjectName(QStringLiteral("splitTotal"));
    column->addWidget(total);
    entered_ = new QLabel(this);
    entered_->setObjectName(QStringLiteral("splitEntered"));
    column->addWidget(entered_);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);

    rows_ = new QVBoxLayout;
    rows_->setSpacing(2);
    column->addLayout(rows_);

    auto* entry = new QHBoxLayout;
    method_ = new QComboBox(this);
    method_->setObjectName(QStringLiteral("splitMethod"));
    for (const char* key : methods())
        method_->addItem(paymentMethodLabel(QString::fromLatin1(key)), QString::fromLatin1(key));
    entry->addWidget(method_, 1);
    amount_ = new QLineEdit(this);
    amount_->setObjectName(QStringLiteral("splitAmount"));
    amount_->setPlaceholderText(mw::tr("Amount"));
    amount_->setFixedWidth(100);
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    entry->addWidget(amount_);
    auto* plus = new QPushButton(QStringLiteral("\u2295"), this);
    plus->setObjectName(QStringLiteral("splitAdd"));
    plus->setToolTip(mw::tr("Add"));
    plus->setAutoDefault(false);
    connect(plus, &QPushButton::clicked, this, &SplitPaymentDialog::add);
    entry->addWidget(plus);
    column->addLayout(entry);

    auto* done = new QPushButton(mw::tr("Done"), this);
    done->setObjectName(QStringLiteral("splitDone"));
    done->setAutoDefault(false);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(done);
    column->addLayout(buttons);
    redraw();
}

void SplitPaymentDialog::add() {
    const auto amount = parseMoney(amount_->text());
    if (!amount || !(*amount > 0))
        return;
    payments_.push_back(
        Json{{"method", method_->currentData().toString().toStdString()}, {"amount", *amount}});
    amount_->clear();
    redraw();
}

void SplitPaymentDialog::removeAt(int index) {
    if (index < 0 || index >= static_cast<int>(payments_.size()))
        return;
    payments_.erase(payments_.begin() + index);
    redraw();
}

void SplitPaymentDialog::redraw() {
    const double sum = splitPaidSum(payments_);
    entered_->setText(mw::tr("Entered so far") + QStringLiteral(": ") +
                      InterfaceDirection::leftToRightRun(formatMoney(sum)));
    entered_->setStyleSheet(sum >= saleTotal_ - 0.001
                                ? QStringLiteral("color: %1;").arg(toneTextColor(Tone::success).name())
                                : QString());
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (std::size_t i = 0; i < payments_.size(); ++i) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("splitRow_%1").arg(i));
        row->setProperty(rowIndexProperty, static_cast<int>(i));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(4, 4, 4, 4);
        auto* key = new QLabel(
            paymentMethodLabel(QString::fromStdString(payments_[i].value("method", std::string()))), row);
        key->setTextFormat(Qt::PlainText);
        h->addWidget(key, 1);
        h->addWidget(new QLabel(formatMoney(toDouble(payments_[i].at("amount"))), row));
        row->installEventFilter(this);
        rows_->addWidget(row);
    }
}

// A press held on a row removes that row's entry.
bool SplitPaymentDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* row = qobject_cast<QWidget*>(watched);
    if (!row || !row->property(rowIndexProperty).isValid())
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* timer = new QTimer(row);
        timer->setObjectName(QStringLiteral("longPress"));
        timer->setSingleShot(true);
        const int index = row->property(rowIndexProperty).toInt();
        connect(timer, &QTimer::timeout, this, [this, index] { removeAt(index); });
        timer->start(longPressMs);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        for (QTimer* t : row->findChildren<QTimer*>(QStringLiteral("longPress"), Qt::FindDirectChildrenOnly))
            t->deleteLater();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void showSplitPaymentDialog(QWidget* context, std::vector<Json>& payments, double saleTotal) {
    SplitPaymentDialog dialog(payments, saleTotal, context);
    dialog.exec();
}

std::optional<double> askSaleDiscount(QWidget* context, double current) {
    QDialog dialog(context);
    dialog.setObjectName(QStringLiteral("saleDiscountDialog"));
    FocusOrder::follow(&dialog);
    auto* column = new QVBoxLayout(&dialog);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    addDialogHeading(&dialog, column, mw::tr("Sale Discount"), QStringLiteral("discountTitle"));
    column->addWidget(new QLabel(mw::tr("Flat discount amount"), &dialog));
    auto* field = new QLineEdit(current != 0 ? moneyInputText(current) : QString(), &dialog);
    field->setObjectName(QStringLiteral("discount_amount"));
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(field);
    QPushButton* apply = addDialogButtons(&dialog, column, QStringLiteral("discount"), mw::tr("Apply"));
    // Enter in the field does nothing: only Apply applies.
    apply->setDefault(false);
    apply->setAutoDefault(false);
    QObject::connect(apply, &QPushButton::clicked, &dialog, &QDialog::accept);
    NumberField::watch(field, apply);
    field->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return parseMoney(field->text()).value_or(0);
}

}  // namespace mw
