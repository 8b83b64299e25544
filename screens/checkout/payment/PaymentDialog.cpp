/*
 * Takes the payment for a sale in one modal dialog: cash with a keypad, a gift card checked by its
 * code, or another method that the cashier charges and confirms. state_ holds the chosen method,
 * the typed cash and the gift card's answer; tiles, keys, keyboard and the gift check change it
 * and then call refresh(), which redraws the dialog from it. complete() stores result_ and accepts
 * only when state_ allows it, and openPaymentDialog() returns that result. The constructor has to
 * build the cash part before it places the change box, which that part creates.
 */
#include "screens/checkout/payment/PaymentDialog.h"

#include "app/client/ApiClient.h"
#include "app/kit/FocusOrder.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/SurfaceColors.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/forms/FormField.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/checkout/customers/CustomerIcons.h"
#include "screens/checkout/payment/GiftCardLookup.h"
#include "screens/checkout/payment/PaymentIcons.h"
#include "screens/checkout/till/TillFormParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

namespace mw {

namespace {

// Enter in a field runs its own action and goes no further, so the dialog's default button does
// not take the same key.
class EnterRunsOnly : public QObject {
  public:
    EnterRunsOnly(QObject* parent, std::function<void()> run) : QObject(parent), run_(std::move(run)) {}

  protected:
    // True swallows the press, so neither the field nor the dialog sees it; false lets everything
    // else through, so typing still works. Return and Enter are two keys to Qt, the second being
    // the numeric block's.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        run_();
        return true;
    }

  private:
    std::function<void()> run_;
};

// The widest the dialog gets unless the method tiles need more, in which case the constructor
// raises the limit.
constexpr int maxWidth = 440;
// Below this much room (a 1024 x 600 till) the dialog is drawn compact, so the keypad, the
// change and "Complete sale" all stand in view without scrolling.
constexpr int kRoomyHeight = 700;

void setBold(QLabel* label, qreal scale) {
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
}

// A box tinted with the colour, its border in the colour itself.
QString tintedBox(QWidget* box, const QColor& colour) {
    // The box needs its object name by now: the selector is built from it, and keeps the tint off
    // the widgets inside. An alpha of 40 out of 255 is about 16 percent, and HexArgb is what
    // carries it into the sheet, as a plain name() drops it.
    QColor tint = colour;
    tint.setAlpha(40);
    return QStringLiteral("QWidget#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
        .arg(box->objectName(), tint.name(QColor::HexArgb), colour.name());
}

// A method's tile: its icon above its whole label, at least as tall as asked. The least height
// is part of its size hint, so a layout short of room never squeezes the label below it.
class MethodTile : public QToolButton {
  public:
    MethodTile(const QString& label, int leastHeight, QWidget* parent)
        : QToolButton(parent), leastHeight_(leastHeight) {
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setIconSize(QSize(22, 22));
        setToolTip(label);
        setText(label);
    }

    // With 64 asked, a natural height of 50 gives 64 and one of 70 stays 70; compact tiles ask for
    // 0 and keep their natural height.
    QSize sizeHint() const override {
        const QSize hint = QToolButton::sizeHint();
        return {hint.width(), std::max(hint.height(), leastHeight_)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

  private:
    int leastHeight_;
};

// The keypad's key a typed key stands for, or an empty text: a digit 0-9, a mark ("." or ",",
// kept as typed for the amount's one reading) and Backspace. Read from the key's own text,
// never through the machine's locale.
QString keypadKeyOf(const QKeyEvent& event) {
    // Ctrl, Alt and Meta make a shortcut of a key, so such presses type nothing. Shift and the
    // numeric block's own modifier are let by, so the block's digits count.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    if (event.key() == Qt::Key_Backspace)
        return QStringLiteral("<");
    const QString text = event.text();
    // Compared with the characters 0 to 9 themselves, so digits of other scripts are not taken.
    if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9'))
        return text;
    if (text == QLatin1String(".") || text == QLatin1String(","))
        return text;
    return {};
}

// A key without a picture of its own gets the wallet, so each tile has an icon.
QIcon methodIcon(const QString& key, const QColor& colour) {
    constexpr int size = 22;
    if (key == QLatin1String("cash"))
        return PaymentIcons::icon(PaymentIcons::Banknotes, size, colour);
    if (key == QLatin1String("card"))
        return PaymentIcons::icon(PaymentIcons::Card, size, colour);
    if (key == QLatin1String("mobile_wallet"))
        return PaymentIcons::icon(PaymentIcons::Phone, size, colour);
    if (key == QLatin1String("gift_card"))
        return PaymentIcons::icon(PaymentIcons::GiftCard, size, colour);
    return CustomerIcons::icon(CustomerIcons::Wallet, size, colour);
}

// The method's English label in lower case for the charge sentence, which is not translated.
// What the cashier is to do for a method the till does not count itself: a whole sentence for
// each, so every language can put the method where it belongs.
QString chargeText(const QString& method, const QString& amount) {
    const Json values{{"amount", amount.toStdString()}};
    if (method == QLatin1String("card"))
        return mw::tr("Charge {amount} to card and confirm when the payment has gone through.", values);
    if (method == QLatin1String("mobile_wallet"))
        return mw::tr("Charge {amount} to wallet and confirm when the payment has gone through.", values);
    // Whatever is neither card nor mobile_wallet gets the credit sentence; refresh() never asks
    // for cash or gift_card, which have pages of their own.
    return mw::tr("Charge {amount} to credit and confirm when the payment has gone through.", values);
}

}  // namespace

// state_ is given the decimals and separator of the money format once, as the dialog is made.
// compact_ is settled here too, from the height DialogFit::room() reports: 699 is compact, 700 is
// not.
PaymentDialog::PaymentDialog(ApiClient& api, QString currencySymbol, double cashDue, double total,
                             bool withGiftCards, QWidget* parent)
    : QDialog(parent),
      api_(api),
      symbol_(std::move(currencySymbol)),
      state_(cashDue, total, MoneyFormat::current().decimals, MoneyFormat::current().decimalSeparator),
      withGiftCards_(withGiftCards),
      compact_(DialogFit::room(parent).height() < kRoomyHeight) {
    setObjectName(QStringLiteral("paymentDialog"));
    FocusOrder::follow(this);
    setWindowTitle(mw::tr("Payment"));
    setMaximumWidth(maxWidth);
    setMinimumWidth(380);

    const int gap = compact_ ? 8 : 12;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, compact_ ? 10 : 16, 20, compact_ ? 12 : 20);
    outer->setSpacing(gap);

    auto* titleRow = new QHBoxLayout;
    auto* title = plainLine(mw::tr("Payment"), this);
    setBold(title, 1.25);
    titleRow->addWidget(title, 1);
    auto* close = new QPushButton(QStringLiteral("\u2715"), this);
    close->setObjectName(QStringLiteral("pay_close"));
    close->setToolTip(mw::tr("Cancel"));
    close->setProperty("variant", QStringLiteral("text"));
    // Push buttons in a QDialog are auto-default and take Enter while focused. The buttons around
    // the sale turn that off, so Enter stays with "Complete sale".
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    titleRow->addWidget(close);
    outer->addLayout(titleRow);

    auto* middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("pay_middle"));
    // The tiles, quick amounts and keys share the dialog's width: the app's wide button minimum
    // would push the row past the dialog's edge.
    middle->setStyleSheet(
        QStringLiteral("QWidget#pay_middle { background: transparent; }"
                       " QPushButton { min-width: 0; padding: 0 4px; }"));
    auto* column = new QVBoxLayout(middle);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);

    // Compact: the caption beside the amount rather than over it.
    auto* dueRow = new QBoxLayout(compact_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    dueRow->setSpacing(compact_ ? 8 : 12);
    dueRow->addWidget(plainLine(mw::tr("Amount due"), middle), compact_ ? 1 : 0);
    due_ = plainLine(QString(), middle);
    due_->setObjectName(QStringLiteral("pay_amount_due"));
    setBold(due_, compact_ ? 1.6 : 2.0);
    dueRow->addWidget(due_);
    column->addLayout(dueRow);

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(8);
    for (const PaymentMethod& m : paymentMethods(withGiftCards_)) {
        auto* tile = new MethodTile(mw::tr(m.label), compact_ ? 0 : 64, middle);
        const QString key = QString::fromLatin1(m.key);
        tile->setObjectName(QStringLiteral("pay_method_") + key);
        tile->setProperty("method", key);
        // Never narrower than its whole label: the dialog widens for a long method name.
        tile->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        // The key is captured by value, as the loop's variable is gone by the time of a click.
        // refresh() comes before setFocus() because it brings the gift page forward, and the code
        // field can take the focus only when it shows.
        connect(tile, &QToolButton::clicked, this, [this, key] {
            state_.chooseMethod(key);
            refresh();
            if (key == QLatin1String("gift_card") && giftCode_)
                giftCode_->setFocus();
        });
        tiles->addWidget(tile, 1);
        tiles_.push_back(tile);
    }
    column->addLayout(tiles);
    // The width the tiles need in one row: four tiles have three gaps of 8, so 24 plus their own
    // widths. The max() keeps the number of gaps from falling to -1 when there are no tiles.
    int tilesWidth = tiles->spacing() * std::max(0, static_cast<int>(tiles_.size()) - 1);
    for (QToolButton* tile : tiles_) {
        // Polishing applies the style sheets first; without it sizeHint() could measure with the
        // wrong font and padding.
        tile->ensurePolished();
        tilesWidth += tile->sizeHint().width();
    }
    const QMargins margins = outer->contentsMargins();
    // With margins of 20 on each side, tiles of 450 give 490, while tiles of 300 give 340 and the
    // limit stays 440.
    setMaximumWidth(std::max(maxWidth, tilesWidth + margins.left() + margins.right()));

    // refresh() picks the pages by number, so the order counts: 0 is cash, 1 the gift card, 2 the
    // charge sentence. makeCashPart() also creates changeBox_, which is added to the outer layout
    // further down and does not exist before this call.
    parts_ = new QStackedWidget(middle);
    parts_->addWidget(makeCashPart());
    parts_->addWidget(makeGiftPart());
    auto* chargePart = new QWidget(parts_);
    auto* chargeColumn = new QVBoxLayout(chargePart);
    chargeColumn->setContentsMargins(0, 0, 0, 0);
    charge_ = plainLine(QString(), chargePart);
    charge_->setObjectName(QStringLiteral("pay_charge"));
    charge_->setWordWrap(true);
    charge_->setAlignment(Qt::AlignCenter);
    chargeColumn->addWidget(charge_);
    chargeColumn->addStretch(1);
    parts_->addWidget(chargePart);
    column->addWidget(parts_);
    column->addStretch(1);
    // The part asks for its whole content, so the keypad stands in view without scrolling
    // whenever the screen has room; the change due stands below it, beside the button that
    // completes the sale, always in view.
    QScrollArea* scroll = DialogFit::wrapInScrollArea(middle, this);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    TillFormParts::thinScrollBars(scroll->verticalScrollBar());
    outer->addWidget(scroll, 1);
    outer->addWidget(changeBox_);

    complete_ = new QPushButton(QStringLiteral("\u2713  ") + mw::tr("Complete sale"), this);
    complete_->setObjectName(QStringLiteral("pay_complete"));
    complete_->setMinimumHeight(compact_ ? 48 : 60);
    complete_->setDefault(true);
    connect(complete_, &QPushButton::clicked, this, &PaymentDialog::complete);
    outer->addWidget(complete_);

    // Registered once the widgets exist, since refresh() uses due_, parts_, changeBox_ and
    // complete_ without a null test.
    onThemeChange(this, [this](const Theme&) { refresh(); });
    resize(maximumWidth(), sizeHint().height());
    DialogFit::capToScreen(this);
}

// Builds the received amount, the quick amounts and the keypad, and returns the page without a
// parent; the stack takes ownership when it is added. changeBox_ is made here as well but belongs
// to the dialog, since it stands outside the pages, and so refresh() has to show and hide it
// itself.
QWidget* PaymentDialog::makeCashPart() {
    auto* part = new QWidget;
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(compact_ ? 6 : 10);
    const int boxMargin = compact_ ? 6 : 10;

    auto* box = new QWidget(part);
    box->setObjectName(QStringLiteral("pay_received_box"));
    box->setAttribute(Qt::WA_StyledBackground);
    setThemedStyleSheet(box, [box](const Theme&) { return tintedBox(box, surfaceColorsOf(box).border); });
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(12, boxMargin, 12, boxMargin);
    boxRow->addWidget(plainLine(mw::tr("Cash received"), box), 1);
    received_ = plainLine(QString(), box);
    received_->setObjectName(QStringLiteral("pay_received"));
    setBold(received_, 1.3);
    boxRow->addWidget(received_);
    column->addWidget(box);

    exact_ = new QPushButton(mw::tr("Exact"), part);
    exact_->setObjectName(QStringLiteral("pay_exact"));
    exact_->setAutoDefault(false);
    connect(exact_, &QPushButton::clicked, this, [this] {
        state_.exact();
        refresh();
    });
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(part);
        b->setObjectName(QStringLiteral("pay_quick_%1").arg(i));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] {
            // Asked for at the click instead of being captured, so the button uses the amount that
            // holds now. There may be fewer than three amounts; refresh() hides the buttons left
            // over, and the test keeps the index in range.
            const auto amounts = state_.quickCashAmounts();
            if (i < static_cast<int>(amounts.size()))
                state_.quickAmount(amounts[i]);
            refresh();
        });
        quick_.push_back(b);
    }
    // A row of their own over the keypad; compact, a fourth column of the keypad instead.
    if (!compact_) {
        auto* quickRow = new QHBoxLayout;
        quickRow->setSpacing(6);
        quickRow->addWidget(exact_, 1);
        for (QPushButton* b : quick_)
            quickRow->addWidget(b, 1);
        column->addLayout(quickRow);
    }

    // Digits run left to right in every language, so the keypad keeps 7 8 9 from the left
    // in a right-to-left interface too.
    auto* pad = new QWidget(part);
    keypad_ = pad;
    pad->setObjectName(QStringLiteral("pay_keypad"));
    pad->setLayoutDirection(Qt::LeftToRight);
    auto* keypad = new QGridLayout(pad);
    keypad->setContentsMargins(0, 0, 0, 0);
    keypad->setSpacing(compact_ ? 4 : 6);
    const QStringList keys{"7", "8", "9", "4", "5", "6", "1", "2", "3", ".", "0", "<"};
    // Times a held Backspace key, which sends C after 600 ms in place of its usual key. A press of
    // 200 ms stops the timer and sends the usual one; a hold of 900 ms sends C at 600, and
    // longPressed_ then keeps the release from sending anything more.
    longPress_ = new QTimer(this);
    longPress_->setSingleShot(true);
    longPress_->setInterval(600);
    connect(longPress_, &QTimer::timeout, this, [this] {
        longPressed_ = true;
        pressKey(QStringLiteral("C"));
    });
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = keys[i];
        auto* b = new QPushButton(pad);
        b->setMinimumHeight(compact_ ? 40 : 48);
        b->setProperty("variant", QStringLiteral("outlined"));
        b->setAutoDefault(false);
        // A click on a key leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        QFont font = b->font();
        font.setPointSizeF(font.pointSizeF() * 1.3);
        b->setFont(font);
        if (key == QLatin1String("<")) {
            b->setText(QStringLiteral("\u232B"));
            b->setObjectName(QStringLiteral("pay_key_back"));
            connect(b, &QPushButton::pressed, this, [this] {
                // Cleared at each press, or one long press would leave the later short ones
                // without effect.
                longPressed_ = false;
                longPress_->start();
            });
            connect(b, &QPushButton::released, this, [this] {
                longPress_->stop();
                if (!longPressed_)
                    pressKey(QStringLiteral("<"));
            });
        } else {
            // The point key shows the shop's own decimal separator, which it types.
            b->setText(key == QLatin1String(".") ? MoneyFormat::current().decimalSeparator : key);
            b->setObjectName(key == QLatin1String(".") ? QStringLiteral("pay_key_dot")
                                                       : QStringLiteral("pay_key_") + key);
            // Sends the key's fixed name, so the point key sends "." even where its face shows a
            // comma.
            connect(b, &QPushButton::clicked, this, [this, key] { pressKey(key); });
        }
        // Fills rows of three: 5 has index 4 and lands in row 1, column 1; 0 has index 10 and
        // lands in row 3, column 1.
        keypad->addWidget(b, i / 3, i % 3);
    }
    if (compact_) {
        // Exact takes row 0 and the three quick amounts rows 1 to 3, which fills a fourth column
        // beside the keypad's four rows.
        keypad->addWidget(exact_, 0, 3);
        for (int i = 0; i < static_cast<int>(quick_.size()); ++i)
            keypad->addWidget(quick_[static_cast<std::size_t>(i)], i + 1, 3);
    }
    column->addWidget(pad);

    changeBox_ = new QWidget(this);
    changeBox_->setObjectName(QStringLiteral("pay_change_box"));
    changeBox_->setAttribute(Qt::WA_StyledBackground);
    auto* changeRow = new QHBoxLayout(changeBox_);
    changeRow->setContentsMargins(12, boxMargin, 12, boxMargin);
    changeCaption_ = plainLine(QString(), changeBox_);
    changeCaption_->setObjectName(QStringLiteral("pay_change_caption"));
    changeRow->addWidget(changeCaption_, 1);
    changeValue_ = plainLine(QString(), changeBox_);
    changeValue_->setObjectName(QStringLiteral("pay_change"));
    setBold(changeValue_, 1.3);
    changeRow->addWidget(changeValue_);
    return part;
}

QWidget* PaymentDialog::makeGiftPart() {
    auto* part = new QWidget;
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(plainLine(mw::tr("Gift card code"), part));
    auto* row = new QHBoxLayout;
    giftCode_ = new QLineEdit(part);
    giftCode_->setObjectName(QStringLiteral("gift_code"));
    giftCode_->setPlaceholderText(mw::tr("Gift card code"));
    // A balance or refusal belongs to the code it was asked for, so an edit drops both. textEdited
    // reports only the user's typing, not text set by the program.
    connect(giftCode_, &QLineEdit::textEdited, this, [this] {
        state_.giftCardBalance.reset();
        state_.giftCardError.reset();
        refresh();
    });
    // Enter checks the card; it never completes the sale as well.
    giftCode_->installEventFilter(new EnterRunsOnly(giftCode_, [this] { checkGiftCard(); }));
    row->addWidget(giftCode_, 1);
    giftCheck_ = new QPushButton(mw::tr("Check"), part);
    giftCheck_->setObjectName(QStringLiteral("gift_check"));
    giftCheck_->setAutoDefault(false);
    giftCheck_->setStyleSheet(QStringLiteral("QPushButton { padding: 0 16px; }"));
    connect(giftCheck_, &QPushButton::clicked, this, &PaymentDialog::checkGiftCard);
    row->addWidget(giftCheck_);
    column->addLayout(row);
    giftError_ = plainLine(QString(), part);
    giftError_->setObjectName(QStringLiteral("gift_error"));
    giftError_->setWordWrap(true);
    giftError_->setStyleSheet(QStringLiteral("color: %1;").arg(toneTextColor(Tone::danger).name()));
    column->addWidget(giftError_);
    giftBalance_ = plainLine(QString(), part);
    giftBalance_->setObjectName(QStringLiteral("gift_balance"));
    giftBalance_->setWordWrap(true);
    column->addWidget(giftBalance_);
    column->addStretch(1);
    return part;
}

void PaymentDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Styles applied as it is shown can make the keys taller than they were measured at.
    DialogFit::showWhole(keypad_);
}

void PaymentDialog::keyPressEvent(QKeyEvent* event) {
    // Cash is typed on a keyboard as well as on the keypad; a focused button lets such keys by.
    if (state_.method == QLatin1String("cash")) {
        // Marks go to typeMark() with the character as typed, so a comma and a point stay
        // distinct; digits and Backspace take the keypad's way through pressKey().
        if (const QString key = keypadKeyOf(*event); !key.isEmpty()) {
            if (key == QLatin1String(".") || key == QLatin1String(","))
                state_.typeMark(key[0]);
            else
                state_.pressKey(key);
            refresh();
            event->accept();
            return;
        }
    }
    // What was not used above goes on to QDialog, which lets Enter press the default button and
    // Escape cancel.
    QDialog::keyPressEvent(event);
}

void PaymentDialog::pressKey(const QString& key) {
    state_.pressKey(key);
    refresh();
}

// Either answer leaves exactly one of balance and error set, so an old balance never stands beside
// a new refusal. The callbacks hold a plain this, which works because checkGiftCardIn() runs them
// only while giftCode_, a child widget of this dialog, still exists.
void PaymentDialog::checkGiftCard() {
    checkGiftCardIn(
        this, giftCheck_, api_, giftCode_,
        [this](const QString&, const GiftCardLookup& found) {
            state_.giftCardBalance = found.balance;
            state_.giftCardError = found.balance ? std::nullopt : std::optional<QString>(found.refusal);
            refresh();
        },
        [this](const QString& message) {
            state_.giftCardBalance.reset();
            state_.giftCardError = message;
            refresh();
        });
}

// The rule is tested again here although refresh() disables the button, so no caller can accept a
// payment that state_ refuses. result_ is set before accept(), as openPaymentDialog() reads it
// once exec() has returned.
void PaymentDialog::complete() {
    if (!state_.canComplete())
        return;
    result_ = state_.result(giftCode_ ? giftCode_->text() : QString());
    accept();
}

// Redraws the dialog from state_ and assigns nothing in it, so it can follow any event and run as
// often as needed.
void PaymentDialog::refresh() {
    const double due = state_.amountDue();
    // Every amount reads left to right, its symbol on the shop's side whatever the interface's
    // direction.
    const auto shown = [](const QString& amount) { return InterfaceDirection::leftToRightRun(amount); };
    due_->setText(shown(formatMoney(due)));
    const QColor accent = toneTextColor(Tone::brand);
    const SurfaceColors surfaces = surfaceColorsOf(this);
    for (QToolButton* tile : tiles_) {
        const QString key = tile->property("method").toString();
        const bool chosen = key == state_.method;
        // The colour is part of the icon, so the icon is made anew when the choice or the theme
        // changes.
        tile->setIcon(methodIcon(key, chosen ? accent : ActiveTheme::get().colors.text));
        QColor tint = accent;
        tint.setAlpha(40);
        tile->setStyleSheet(
            chosen ? QStringLiteral(
                         "QToolButton { background: rgba(%1,%2,%3,%4); border: 2px solid %5; color: %5; "
                         "border-radius: 8px; font-weight: normal; padding: 4px 2px; }")
                         .arg(tint.red())
                         .arg(tint.green())
                         .arg(tint.blue())
                         .arg(tint.alpha())
                         .arg(accent.name())
                   : QStringLiteral("QToolButton { background: %1; border: 1px solid %2; color: %3; "
                                    "border-radius: 8px; font-weight: normal; padding: 4px 2px; }")
                         .arg(surfaces.card.name(), surfaces.border.name(),
                              ActiveTheme::get().colors.text.name()));
    }

    changeBox_->setVisible(state_.method == QLatin1String("cash"));
    if (state_.method == QLatin1String("cash")) {
        parts_->setCurrentIndex(0);
        // A copy of the current format, given the symbol passed to this dialog. The typed text
        // gets the symbol without being turned into a number, so an unfinished "12." is shown as
        // typed; with nothing typed, a formatted zero stands there.
        MoneyFormat typedFormat = MoneyFormat::current();
        typedFormat.symbol = symbol_;
        received_->setText(
            shown(state_.typed.isEmpty() ? formatMoney(0) : typedFormat.withSymbol(state_.typed)));
        const auto amounts = state_.quickCashAmounts();
        for (std::size_t i = 0; i < quick_.size(); ++i) {
            quick_[i]->setVisible(i < amounts.size());
            if (i < amounts.size())
                quick_[i]->setText(shown(MoneyFormat::current().format(amounts[i], 0)));
        }
        const bool covered = state_.canComplete();
        const bool number = state_.typedIsNumber();
        // "Not a number" is tested first, as neither a change nor a rest can be worked out then,
        // and the value stays empty. Otherwise, with 20 due and 15 tendered, the box reads "Still
        // to pay" and 5; once canComplete() holds, it reads "Change due" with state_.change().
        changeCaption_->setText(!number   ? mw::tr("Not a number")
                                : covered ? mw::tr("Change due")
                                          : mw::tr("Still to pay"));
        changeValue_->setText(number ? shown(formatMoney(covered ? state_.change() : due - state_.tendered()))
                                     : QString());
        changeBox_->setStyleSheet(tintedBox(changeBox_, toneColor(!number   ? Tone::danger
                                                                  : covered ? Tone::success
                                                                            : Tone::warning)));
    } else if (state_.method == QLatin1String("gift_card")) {
        parts_->setCurrentIndex(1);
        DialogFit::showMessage(giftError_, state_.giftCardError.value_or(QString()));
        giftBalance_->setVisible(state_.giftCardBalance.has_value());
        if (state_.giftCardBalance) {
            const double balance = *state_.giftCardBalance;
            // The 0.001 takes up rounding in doubles: with 20.10 due, 20.0999999 is enough and
            // 20.09 is not. This only chooses the text and its colour; the button goes by
            // state_.canComplete().
            const bool enough = balance >= due - 0.001;
            // The amount keeps its symbol in front after an Urdu caption.
            QString text = giftCardBalanceText(balance);
            if (!enough)
                text +=
                    QStringLiteral(" - ") + mw::tr("not enough. Use Split payment to add another method.");
            giftBalance_->setText(text);
            giftBalance_->setStyleSheet(
                QStringLiteral("color: %1;")
                    .arg(toneTextColor(enough ? Tone::success : Tone::danger).name()));
        }
    } else {
        parts_->setCurrentIndex(2);
        charge_->setText(chargeText(state_.method, formatMoney(due)));
        // The padding lives in the style sheet: a sheet on a label replaces its contents margins.
        charge_->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 20px 16px;")
                                   .arg(surfaces.subtle.name()));
    }
    // Stands outside the branches, so a change of method updates the button too.
    complete_->setEnabled(state_.canComplete());
}

std::optional<PaymentResult> openPaymentDialog(QWidget* context, const QString& currencySymbol,
                                               double cashDue, double total) {
    AppState& app = AppState::instance();
    PaymentDialog dialog(app.api(), currencySymbol, cashDue, total,
                         app.shop().hasModule(QStringLiteral("gift_cards")), context);
    // The code exec() returns is not needed: result_ is assigned only in complete(), so a
    // cancelled dialog has none.
    dialog.exec();
    return dialog.result();
}

}  // namespace mw
