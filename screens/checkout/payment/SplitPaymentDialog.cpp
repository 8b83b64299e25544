/*
 * Lets a sale be paid in several parts, each a Json object with a method, an amount and, for a
 * gift card, its code as the reference. add() and removeAt() change payments_ and then call
 * redraw(), which rebuilds the rows and the sum from that list alone. A gift card must pass
 * checkGiftCard() before add() takes it, and any edit of the code undoes the check. A separate
 * small dialog at the end asks for a sale discount.
 */
#include "screens/checkout/payment/SplitPaymentDialog.h"

#include "app/kit/FocusOrder.h"
#include "app/kit/NumberField.h"
#include "app/state/AppState.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/lists/ElidedLabel.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/PaymentMethodLabel.h"
#include "i18n/Translation.h"
#include "screens/checkout/dialogs/TillDialogParts.h"
#include "screens/checkout/payment/GiftCardLookup.h"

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

#include <algorithm>

namespace mw {

namespace {

constexpr int longPressMs = 600;
constexpr const char* rowIndexProperty = "splitRowIndex";

// Every entry needs an "amount": at() throws when the key is missing, while value(), used for the
// method, falls back to a default.
double splitPaidSum(const std::vector<Json>& payments) {
    double sum = 0;
    for (const Json& p : payments)
        sum += toDouble(p.at("amount"));
    return sum;
}

bool isGiftCardPayment(const Json& payment) {
    return payment.value("method", std::string()) == "gift_card";
}

// The gift card's code the payment carries; empty for any other.
QString giftCardCodeOf(const Json& payment) {
    const Json reference = payment.value("reference", Json());
    return isGiftCardPayment(payment) && reference.is_string()
               ? QString::fromStdString(reference.get<std::string>())
               : QString();
}

// What the rows already take from the card of that code.
double takenFromCard(const std::vector<Json>& payments, const QString& code) {
    double taken = 0;
    for (const Json& p : payments) {
        // The code must not be empty: giftCardCodeOf() gives an empty string for cash and the
        // other methods, so an empty code would match those rows and add up their amounts.
        if (giftCardCodeOf(p) == code)
            taken += toDouble(p.at("amount"));
    }
    return taken;
}

}  // namespace

// The keys go into the combo box as item data beside their labels, so chooseMethod() and add()
// compare keys and do not depend on the wording shown.
std::vector<const char*> SplitPaymentDialog::methods(bool withGiftCards) {
    std::vector<const char*> keys{"cash", "card", "mobile_wallet", "store_credit"};
    if (withGiftCards)
        keys.push_back("gift_card");
    return keys;
}

SplitPaymentDialog::SplitPaymentDialog(ApiClient& api, bool withGiftCards, std::vector<Json>& payments,
                                       double saleTotal, QWidget* parent)
    : QDialog(parent), api_(api), payments_(payments), saleTotal_(saleTotal) {
    setObjectName(QStringLiteral("splitPaymentDialog"));
    FocusOrder::follow(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    addDialogHeading(this, column, mw::tr("Split Payment"), QStringLiteral("splitTitle"));
    // 380 for the content plus the margin of 20 on each side. With the width fixed, adjustSize()
    // in chooseMethod() changes only the height.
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
    for (const char* key : methods(withGiftCards))
        method_->addItem(paymentMethodLabel(QString::fromLatin1(key)), QString::fromLatin1(key));
    // Connected only after the items are in: the first addItem() moves the index from -1 to 0, and
    // chooseMethod() would then use giftPart_ before it is created. The constructor calls it once
    // itself when all the parts exist.
    connect(method_, &QComboBox::currentIndexChanged, this, &SplitPaymentDialog::chooseMethod);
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
    // Push buttons in a QDialog are auto-default, so Enter in a field could click one of them,
    // although Enter in the code field already runs the check.
    plus->setAutoDefault(false);
    connect(plus, &QPushButton::clicked, this, &SplitPaymentDialog::add);
    entry->addWidget(plus);
    column->addLayout(entry);

    // The gift card's code, its check and what the check found, shown while the card is chosen.
    giftPart_ = new QWidget(this);
    giftPart_->setObjectName(QStringLiteral("splitGiftPart"));
    auto* giftColumn = new QVBoxLayout(giftPart_);
    giftColumn->setContentsMargins(0, 0, 0, 0);
    auto* codeRow = new QHBoxLayout;
    giftCode_ = new QLineEdit(giftPart_);
    giftCode_->setObjectName(QStringLiteral("splitGiftCode"));
    giftCode_->setPlaceholderText(mw::tr("Gift card code"));
    giftCode_->setMaxLength(60);
    // Any change of the code, typed or pasted, makes the last check stale.
    connect(giftCode_, &QLineEdit::textChanged, this, [this] {
        checkedCard_.reset();
        showGiftMessage(QString(), Tone::neutral);
    });
    connect(giftCode_, &QLineEdit::returnPressed, this, &SplitPaymentDialog::checkGiftCard);
    codeRow->addWidget(giftCode_, 1);
    giftCheck_ = new QPushButton(mw::tr("Check"), giftPart_);
    giftCheck_->setObjectName(QStringLiteral("splitGiftCheck"));
    giftCheck_->setAutoDefault(false);
    connect(giftCheck_, &QPushButton::clicked, this, &SplitPaymentDialog::checkGiftCard);
    codeRow->addWidget(giftCheck_);
    giftColumn->addLayout(codeRow);
    giftMessage_ = new QLabel(giftPart_);
    giftMessage_->setObjectName(QStringLiteral("splitGiftMessage"));
    giftMessage_->setTextFormat(Qt::PlainText);
    giftMessage_->setWordWrap(true);
    giftMessage_->hide();
    giftColumn->addWidget(giftMessage_);
    column->addWidget(giftPart_);
    // The style sheet holds a fixed colour, so a theme change shows the same text again with its
    // stored tone to pick up the new one.
    onThemeChange(this, [this](const Theme&) { showGiftMessage(giftMessage_->text(), giftTone_); });

    auto* done = new QPushButton(mw::tr("Done"), this);
    done->setObjectName(QStringLiteral("splitDone"));
    done->setAutoDefault(false);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(done);
    column->addLayout(buttons);
    chooseMethod();
    redraw();
}

void SplitPaymentDialog::chooseMethod() {
    const bool giftCard = method_->currentData().toString() == QLatin1String("gift_card");
    giftPart_->setVisible(giftCard);
    // The constructor's call comes before the dialog is shown, so it only decides whether the gift
    // part is visible; resizing and focus wait for a change of method in the open dialog.
    if (!isVisible())
        return;
    // The dialog grew for the code's row; it gives the room back when the row goes.
    adjustSize();
    if (giftCard)
        giftCode_->setFocus();
}

void SplitPaymentDialog::showGiftMessage(const QString& text, Tone tone) {
    giftTone_ = tone;
    giftMessage_->setText(text);
    giftMessage_->setVisible(!text.isEmpty());
    giftMessage_->setStyleSheet(
        tone == Tone::neutral ? QString() : QStringLiteral("color: %1;").arg(toneTextColor(tone).name()));
}

void SplitPaymentDialog::checkGiftCard() {
    checkGiftCardIn(
        this, giftCheck_, api_, giftCode_,
        [this](const QString& code, const GiftCardLookup& found) {
            if (!found.balance) {
                showGiftMessage(found.refusal, Tone::danger);
                return;
            }
            checkedCard_ = CheckedCard{code, *found.balance};
            showGiftMessage(giftCardBalanceText(*found.balance), Tone::success);
        },
        [this](const QString& message) { showGiftMessage(message, Tone::danger); });
}

// Turns the entry line into one payment. An unreadable, zero or negative amount is dropped without
// a message; a refused gift card shows the reason, and the typed amount stays for correction. The
// amount is not compared with the sale total.
void SplitPaymentDialog::add() {
    const auto amount = parseMoney(amount_->text());
    if (!amount || !(*amount > 0))
        return;
    const QString method = method_->currentData().toString();
    Json payment{{"method", method.toStdString()}, {"amount", *amount}};
    if (method == QLatin1String("gift_card")) {
        const QString code = giftCode_->text().trimmed();
        if (!checkedCard_ || checkedCard_->code != code) {
            showGiftMessage(mw::tr("Check the gift card's code first."), Tone::danger);
            return;
        }
        // The balance from the check is reduced by what the rows already take from this card: with
        // 50 on it and a row of 30, 20 is left, so 20 passes and 25 is refused. Rounding clears
        // the noise of the subtraction.
        const double left = roundMoney(checkedCard_->balance - takenFromCard(payments_, code));
        if (*amount > left + 0.001) {
            showGiftMessage(
                mw::tr(
                    "This gift card has only {amount} left.",
                    {{"amount",
                      InterfaceDirection::leftToRightRun(formatMoney(std::max(0.0, left))).toStdString()}}),
                Tone::danger);
            return;
        }
        // takenFromCard() finds a card's earlier rows by this reference; without it a second entry
        // could spend the same balance again.
        payment["reference"] = code.toStdString();
        showGiftMessage(giftCardBalanceText(checkedCard_->balance), Tone::success);
    }
    payments_.push_back(std::move(payment));
    amount_->clear();
    redraw();
}

// The index was fixed when the press began, so it is checked against the list as it is now.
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
    // The sum takes the success colour from the sale total upward; the 0.001 keeps added fractions
    // that land a hair below the total from missing it.
    entered_->setStyleSheet(sum >= saleTotal_ - 0.001
                                ? QStringLiteral("color: %1;").arg(toneTextColor(Tone::success).name())
                                : QString());
    while (QLayoutItem* item = rows_->takeAt(0)) {
        // A long press gets here from the timeout of a timer that is the row's own child, so the
        // row must outlive this call and is deleted later. takeAt() hands over the layout item,
        // which does not own its widget, so both are freed here.
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (std::size_t i = 0; i < payments_.size(); ++i) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("splitRow_%1").arg(i));
        // Marks the widget as a row for eventFilter() and gives its place in payments_. The number
        // stays right because each change to the list rebuilds all the rows.
        row->setProperty(rowIndexProperty, static_cast<int>(i));
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(4, 4, 4, 4);
        QString method =
            paymentMethodLabel(QString::fromStdString(payments_[i].value("method", std::string())));
        if (isGiftCardPayment(payments_[i]))
            method += QLatin1Char(' ') + InterfaceDirection::leftToRightRun(giftCardCodeOf(payments_[i]));
        // A long gift card code ends in "…" rather than widening the dialog.
        auto* key = new ElidedLabel(method, row);
        key->setObjectName(QStringLiteral("splitRowMethod"));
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
        // The timer belongs to the row, so it goes when the row goes. A release before 600 ms
        // deletes it, and a short tap removes nothing.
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
    AppState& app = AppState::instance();
    SplitPaymentDialog dialog(app.api(), app.shop().hasModule(QStringLiteral("gift_cards")), payments,
                              saleTotal, context);
    // The result of exec() is not used: Done and dismissing the dialog end the same way, and
    // nothing is undone here.
    dialog.exec();
}

// Gives none when the dialog is dismissed, and 0 when Apply is pressed on text that does not read
// as an amount, so a caller can tell "leave it as it was" from "no discount". A current discount
// of 0 opens with an empty field.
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
