/*
 * Builds the gift card page and the modal dialog around it: a form that sells a card, a box with
 * the code just sold, and a short list of cards. The form's fields write into the state object,
 * and the sale itself is asked of that object. Its changed signal leads back to refresh, which
 * copies the state into the widgets and rebuilds the list. The widgets must exist before the
 * signals are connected, and the state before the first refresh.
 */
#include "screens/checkout/giftcards/GiftCardsScreen.h"

#include "app/kit/FocusOrder.h"
#include "app/kit/NumberField.h"
#include "app/records/LocalDayText.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/forms/MoneyLineEdit.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/checkout/giftcards/GiftCardsScreenState.h"
#include "screens/checkout/payment/PaymentIcons.h"
#include "screens/checkout/till/TillFormParts.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mw {

namespace {

// The list stops after this many cards; the total above it comes from the state and is not summed
// from the rows.
constexpr int kShownCards = 12;
constexpr int kBodyWidth = 520;
// The thin scroll bar beside the body (TillFormParts::thinScrollBars).
constexpr int kScrollBarWidth = 6;

// Reads a field as text without throwing: a value that is no object, a missing key and a null all
// give an empty string. Anything but a string is shown as its JSON text, so the number 1234
// becomes "1234".
QString textOf(const Json& map, const char* key) {
    if (!map.is_object() || !map.contains(key) || map[key].is_null())
        return QString();
    const Json& v = map[key];
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
}

QFont boldFont(TextRole role = TextRole::BodyMedium) {
    QFont f = ActiveTheme::get().textFont(role);
    f.setBold(true);
    return f;
}

}  // namespace

// The order matters. The form is filled before connectForm, so adding the payment choices does not
// call a handler while state_ is still unset. refresh comes last because it reads the state and
// writes to widgets of all three sections.
GiftCardsScreen::GiftCardsScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("giftCardsScreen"));
    AppState& appState = AppState::instance();
    QWidget* body = scrolledBody();
    // The cast relies on scrolledBody having given the body a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(body->layout());
    addSaleForm(body, column);
    addSoldBox(body, column);
    addCardList(body, column);
    state_ = new GiftCardsScreenState(appState, this);
    connectForm();
    refresh();
}

// The page scrolls; its body keeps its width, and its column is the body's layout.
QWidget* GiftCardsScreen::scrolledBody() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TillFormParts::thinScrollBars(scroll);
    // A scroll area asks for less than its content's width: the whole body must show.
    scroll->setMinimumWidth(kBodyWidth + kScrollBarWidth);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    body->setFixedWidth(kBodyWidth);
    scroll->setWidget(body);
    // The dialog's own background shows through, as around the title and "Done".
    scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, which turns the background filling of its widget on.
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    // Room for the scroll bar, which stands at the trailing edge: the left one in Urdu.
    const bool rightToLeft = body->layoutDirection() == Qt::RightToLeft;
    // The 8 pixels are taken from the fixed width, so the content is 512 of the 520 pixels wide in
    // either direction.
    column->setContentsMargins(rightToLeft ? 8 : 0, 0, rightToLeft ? 0 : 8, 0);
    column->setSpacing(0);

    return body;
}

// Lays out the form without connecting it; what the fields do is set in connectForm, once the
// state exists.
void GiftCardsScreen::addSaleForm(QWidget* body, QVBoxLayout* column) {
    auto* heading = plainLine(mw::tr("Sell a gift card"), body);
    heading->setFont(boldFont(TextRole::TitleSmall));
    column->addWidget(heading);
    column->addSpacing(10);

    amount_ = new MoneyLineEdit(MoneyFormat::current().symbol, body);
    amount_->setObjectName(QStringLiteral("gift_amount"));
    amount_->setPlaceholderText(mw::tr("Amount"));
    amount_->setAccessibleName(mw::tr("Amount"));
    amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    code_ = new QLineEdit(body);
    code_->setObjectName(QStringLiteral("gift_code"));
    code_->setPlaceholderText(mw::tr("Code (empty makes one)"));
    code_->setAccessibleName(mw::tr("Code (empty makes one)"));
    code_->setMaxLength(64);
    auto* fields = new QHBoxLayout;
    fields->setSpacing(8);
    fields->addWidget(amount_, 1);
    fields->addWidget(code_, 1);
    column->addLayout(fields);
    column->addSpacing(10);

    paidBy_ = new QComboBox(body);
    paidBy_->setObjectName(QStringLiteral("gift_paid_by"));
    paidBy_->setAccessibleName(mw::tr("Paid by"));
    paidBy_->setToolTip(mw::tr("Paid by"));
    // Each entry shows a translated label and carries the raw key as its data. For "mobile_wallet"
    // the text looked up for translation is "mobile wallet", while the state receives
    // "mobile_wallet", so the choice does not depend on the language.
    for (const char* key : {"cash", "card", "mobile_wallet"})
        paidBy_->addItem(mw::tr(QString::fromLatin1(key).replace(QLatin1Char('_'), QLatin1Char(' '))),
                         QString::fromLatin1(key));
    sell_ = new QPushButton(mw::tr("Sell card"), body);
    sell_->setObjectName(QStringLiteral("gift_sell"));
    sell_->setProperty("variant", QStringLiteral("filled"));
    sell_->setCursor(Qt::PointingHandCursor);
    // Return in either field already sells through returnPressed. As an automatic default button
    // of the dialog, this one would be clicked by the same key press and ask for the sale a second
    // time.
    sell_->setAutoDefault(false);
    auto* paidRow = new QHBoxLayout;
    paidRow->setSpacing(8);
    paidRow->addWidget(plainLine(mw::tr("Paid by"), body));
    paidRow->addWidget(paidBy_, 1);
    paidRow->addWidget(sell_);
    column->addLayout(paidRow);

    error_ = TillFormParts::errorLine(body, "gift_error");
    column->addSpacing(6);
    column->addWidget(error_);
}

// The box is built once and starts hidden; refresh shows it and fills in the code and balance when
// the state holds a sold card.
void GiftCardsScreen::addSoldBox(QWidget* body, QVBoxLayout* column) {
    soldBox_ = new QFrame(body);
    soldBox_->setObjectName(QStringLiteral("gift_sold_box"));
    // The colour is worked out inside the function so that it can be made again for another theme.
    // The selector names the frame, which keeps the tint and the round corners off the labels
    // within it.
    setThemedStyleSheet(soldBox_, [](const Theme&) {
        const QColor c = toneColor(Tone::success);
        return QStringLiteral("#gift_sold_box { background: rgba(%1, %2, %3, 0.12); border-radius: 10px; }")
            .arg(c.red())
            .arg(c.green())
            .arg(c.blue());
    });
    auto* sold = new QVBoxLayout(soldBox_);
    sold->setContentsMargins(14, 12, 14, 12);
    sold->setSpacing(4);
    sold->addWidget(plainLine(mw::tr("Card sold. Give the customer this code:"), soldBox_));
    soldCode_ = plainLine(QString(), soldBox_);
    soldCode_->setObjectName(QStringLiteral("gift_new_code"));
    // Lets the code be marked and copied, with the mouse or from the keyboard.
    soldCode_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont codeFont = ActiveTheme::get().textFont(TextRole::BodyLarge);
    codeFont.setPointSize(26);
    codeFont.setWeight(QFont::ExtraBold);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    soldCode_->setFont(codeFont);
    // A code of letters and digits reads left to right in every language (its paragraph is
    // left to right without a right-to-left letter) and stands at the leading edge like the
    // lines around it.
    sold->addWidget(soldCode_);
    soldBalance_ = plainLine(QString(), soldBox_);
    soldBalance_->setObjectName(QStringLiteral("gift_new_balance"));
    sold->addWidget(soldBalance_);
    column->addSpacing(12);
    column->addWidget(soldBox_);
    soldBox_->hide();
}

// Sets up the total and an empty layout; fillList puts the rows into it. The stretch at the end
// keeps a short list at the top.
void GiftCardsScreen::addCardList(QWidget* body, QVBoxLayout* column) {
    column->addSpacing(16);
    outstanding_ = plainLine(QString(), body);
    outstanding_->setObjectName(QStringLiteral("gift_outstanding"));
    outstanding_->setFont(boldFont());
    column->addWidget(outstanding_);
    column->addSpacing(6);
    list_ = new QVBoxLayout;
    list_->setSpacing(2);
    column->addLayout(list_);
    column->addStretch(1);
}

// Typing only stores the text, while a new payment choice also calls update on the state. The
// button and Return in either field start the same sale, with the button passed along each time.
void GiftCardsScreen::connectForm() {
    connect(amount_, &QLineEdit::textChanged, this, [this](const QString& t) { state_->amountText = t; });
    connect(code_, &QLineEdit::textChanged, this, [this](const QString& t) { state_->codeText = t; });
    connect(paidBy_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index below zero means that nothing is selected, and cash is then taken.
        state_->paidBy = index < 0 ? QStringLiteral("cash") : paidBy_->itemData(index).toString();
        state_->update();
    });
    connect(sell_, &QPushButton::clicked, this, [this] { state_->sellGiftCard(this, sell_); });
    NumberField::watch(amount_, sell_);
    connect(amount_, &QLineEdit::returnPressed, this, [this] { state_->sellGiftCard(this, sell_); });
    connect(code_, &QLineEdit::returnPressed, this, [this] { state_->sellGiftCard(this, sell_); });
    connect(state_, &GiftCardsScreenState::changed, this, [this] { refresh(); });
    // The row icons are pixmaps painted in a theme colour, so the rows are made anew when the
    // theme changes.
    onThemeChange(this, [this](const Theme&) { fillList(); });
}

// Runs at the start and on each change of the state. It may be called again at any time, since it
// sets widgets from the state and asks for no sale.
void GiftCardsScreen::refresh() {
    const GiftCardsScreenState& s = *state_;
    // The text is set only when it differs: setText moves the cursor to the end, which would
    // disturb someone typing in the middle of the field.
    if (amount_->text() != s.amountText)
        amount_->setText(s.amountText);
    if (code_->text() != s.codeText)
        code_->setText(s.codeText);
    // The entry is found by its key, not its label. An unknown key gives -1 and leaves the choice
    // as it is; an unchanged index is skipped too.
    const int index = paidBy_->findData(s.paidBy);
    if (index >= 0 && index != paidBy_->currentIndex())
        paidBy_->setCurrentIndex(index);
    TillFormParts::showError(error_, s.error.value_or(QString()));
    soldBox_->setVisible(s.lastSold.has_value());
    // Without a sold card the labels keep their old text, but the box around them is hidden.
    if (s.lastSold) {
        soldCode_->setText(textOf(*s.lastSold, "code"));
        soldBalance_->setText(formatMoney(replyNumberAt(*s.lastSold, "balance")));
    }
    // The amount is wrapped as a left-to-right run so that its digits and sign keep their order
    // inside a right-to-left line.
    outstanding_->setText(mw::tr("Cards in circulation") + QStringLiteral(": ") +
                          InterfaceDirection::leftToRightRun(formatMoney(s.outstanding)));
    fillList();
}

// Throws away the present rows and makes new ones from the state's cards, so no pointer to a row
// or its labels may be kept across a call.
void GiftCardsScreen::fillList() {
    while (QLayoutItem* item = list_->takeAt(0)) {
        // A layout item does not own its widget, so both are deleted. Deleting at once, not later,
        // leaves no old row on screen beside the new ones.
        delete item->widget();
        delete item;
    }
    const Theme& theme = ActiveTheme::get();
    const Json& cards = state_->cards;
    // Takes the first cards in the state's order: of 30 cards 12 are shown, of 5 all 5.
    const std::size_t shown = std::min<std::size_t>(cards.size(), kShownCards);
    for (std::size_t i = 0; i < shown; ++i) {
        const Json& card = cards[i];
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("gift_card_row"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(4, 6, 4, 6);
        line->setSpacing(12);
        auto* icon = new QLabel(row);
        icon->setPixmap(PaymentIcons::icon(PaymentIcons::GiftCard, 22, theme.colors.muted).pixmap(22, 22));
        line->addWidget(icon, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* title = plainLine(textOf(card, "code"), row);
        title->setObjectName(QStringLiteral("gift_card_code"));
        title->setFont(theme.textFont(TextRole::BodyLarge));
        texts->addWidget(title);
        // The day the card was sold, in the shop's calendar.
        auto* subtitle = plainLine(localDayText(textOf(card, "created_at")), row);
        subtitle->setObjectName(QStringLiteral("gift_card_day"));
        subtitle->setFont(theme.textFont(TextRole::BodySmall));
        setThemedStyleSheet(
            subtitle, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
        texts->addWidget(subtitle);
        line->addLayout(texts, 1);
        // Only a JSON true counts as active. A missing field, null, 1 or "true" shows the card as
        // off, without an exception, because the value is compared as JSON and not converted to
        // bool.
        const bool active = card.is_object() && card.value("active", Json(false)) == Json(true);
        auto* balance = plainLine(
            active ? formatMoney(replyNumberAt(card, "balance")) : mw::trIn("switched off", "off"), row);
        balance->setObjectName(QStringLiteral("gift_card_balance"));
        balance->setFont(boldFont());
        line->addWidget(balance, 0, Qt::AlignVCenter);
        list_->addWidget(row);
        // Must follow addWidget, which gives the row its parent; shown without one, it would open
        // as a window of its own.
        row->show();
    }
}

// Opens the page as a modal dialog and returns when it is closed. The page is a child of the
// dialog and goes with it, so each opening starts with a new state object.
void showGiftCardsDialog(QWidget* context) {
    // If context is destroyed while the dialog is open, it takes the dialog along. The QPointer is
    // then null and the delete at the end does nothing, where a plain pointer would be deleted
    // twice.
    QPointer<QDialog> dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("giftCardsDialog"));
    FocusOrder::follow(dialog);
    dialog->setWindowTitle(mw::tr("Gift cards"));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto* title = plainLine(mw::tr("Gift cards"), dialog);
    title->setFont(boldFont(TextRole::TitleLarge));
    column->addWidget(title);
    auto* page = new GiftCardsScreen(dialog);
    // The page scrolls: on a short screen it gives way and Done stays in view.
    page->setMinimumHeight(120);
    column->addWidget(page, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* done = new QPushButton(mw::tr("Done"), dialog);
    done->setObjectName(QStringLiteral("gift_done"));
    done->setProperty("variant", QStringLiteral("text"));
    // Keeps Return in the amount or code field from closing the dialog through this button.
    done->setAutoDefault(false);
    QObject::connect(done, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(done);
    column->addLayout(buttons);
    // A scroll area's size hint does not grow with its whole content, so 320 pixels are added: a
    // hint of 300 opens at 620. The limit to the screen is applied afterwards, to the enlarged
    // size.
    dialog->resize(dialog->sizeHint().width(), dialog->sizeHint().height() + 320);
    DialogFit::capToScreen(dialog);
    dialog->exec();
    delete dialog;
}

}  // namespace mw
