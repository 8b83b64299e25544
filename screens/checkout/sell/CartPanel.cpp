/*
 * Builds every widget of the cart panel once, in the constructor, and from then on only changes
 * texts, visibility and layout. Callers push data in through the setters, and a click goes out as
 * the tapped signal with the button's key. The panel's height drives its form: resizeEvent chooses
 * compact_ and pairedFigures_, setCompact restyles the parts, and placeFigures lays the money
 * figures out again. The theme hooks read the same flags, so a theme change keeps the current
 * form. Whatever alters a figure's text or visibility must be followed by placeFigures, as
 * setTotals does.
 */
#include "screens/checkout/sell/CartPanel.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/SurfaceColors.h"
#include "app/theme/ThemeHooks.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/checkout/cart/CartLinesView.h"
#include "screens/checkout/sell/SellIcons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace mw {

namespace {

QFrame* cartDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setProperty("cartDivider", true);
    return line;
}

QString px(qreal size) {
    return QString::number(size) + QStringLiteral("px");
}

QString totalValueSheet(bool compact) {
    return QStringLiteral("font-size: %1px; font-weight: 800;").arg(compact ? 26 : 32);
}

// Pay keeps the height it is given. A fixed height would not hold: each time the sheets are
// applied they give every button the application's lower minimum height again.
class PayButton : public QPushButton {
  public:
    using QPushButton::QPushButton;
    // Both size hints report height_ and the maximum caps it, so the layout is left with a single
    // height to give. This holds without setMinimumHeight, the property the sheets overwrite.
    void setHeight(int height) {
        height_ = height;
        setMaximumHeight(height);
        updateGeometry();
    }
    QSize sizeHint() const override { return {QPushButton::sizeHint().width(), height_}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

  private:
    int height_ = 0;
};

int payHeight(bool compact) {
    return compact ? 48 : 60;
}

// Room above and below the header's title and buttons.
int headerPadding(bool compact) {
    return compact ? 3 : 10;
}

// Compact with long labels (Spanish's "Presupuesto"), the buttons' font is a point smaller so
// every label stands whole.
QString actionButtonSheet(const Theme& t, bool compact, bool smallFont = false) {
    const SurfaceColors s = surfaceColorsOf();
    return QStringLiteral(
               "QToolButton { background: %1; color: %2; border: none; border-radius: 10px; font-size: %4;"
               " font-weight: 600; padding: %6 2px; }"
               "QToolButton:hover { background: %5; }"
               "QToolButton:disabled { color: %3; background: %1; }")
        .arg(s.subtle.name(), t.colors.text.name(), t.colors.muted.name(), px(smallFont ? 11 : 12),
             s.border.name(), px(compact ? 2 : 6));
}

}  // namespace

CartPanel::CartPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("cartPanel"));
    // Since the width never changes, placeFigures and setCompact can work out the room for a row
    // from panelWidth instead of asking the laid-out widgets.
    setFixedWidth(panelWidth);
    setThemedStyleSheet(this, [](const Theme& t) {
        return QStringLiteral(
                   "QFrame#cartPanel { background: %1; border: 1px solid %2; border-radius: 16px; }")
            .arg(surfaceColorsOf().card.name(), surfaceColorsOf().border.name());
    });
    onThemeChange(this, [this](const Theme&) { applyCardShadow(this); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    column->addWidget(makeHeader());
    column->addWidget(cartDivider(this));
    column->addWidget(makeLines(), 1);
    column->addWidget(cartDivider(this));
    column->addWidget(makeTotals());
}

// Header row: the title, leave the bill, the customer.
QWidget* CartPanel::makeHeader() {
    auto* header = new QWidget(this);
    header_ = header;
    header->setObjectName(QStringLiteral("cartHeader"));
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, headerPadding(false), 10, headerPadding(false));
    headerRow->setSpacing(4);
    title_ = new QLabel(header);
    title_->setObjectName(QStringLiteral("cartTitle"));
    title_->setTextFormat(Qt::PlainText);
    title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setThemedStyleSheet(title_,
                        [](const Theme&) { return QStringLiteral("font-size: 17px; font-weight: 800;"); });
    // Ignored keeps a long title from asking for its full width, which would squeeze the buttons
    // beside it. The title takes what they leave, and its tooltip (setHeader) holds the whole
    // text.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    headerRow->addWidget(title_, 1);

    leaveBill_ = new QToolButton(header);
    leaveBill_->setObjectName(QStringLiteral("leaveBillButton"));
    leaveBill_->setToolTip(mw::tr("Leave this bill open"));
    leaveBill_->setAutoRaise(true);
    onThemeChange(leaveBill_, [this](const Theme& t) {
        leaveBill_->setIcon(SellIcons::icon(SellIcons::Exit, 20, t.colors.text));
    });
    // The emitted keys are the names that button() accepts, so a receiver can use one key for both
    // the tap and the button.
    connect(leaveBill_, &QToolButton::clicked, this, [this] { emit tapped(QStringLiteral("leaveBill")); });
    headerRow->addWidget(leaveBill_);

    customer_ = new QPushButton(header);
    customer_->setObjectName(QStringLiteral("customerButton"));
    customer_->setProperty("variant", "text");
    customer_->setCursor(Qt::PointingHandCursor);
    customer_->setMaximumWidth(170);
    onThemeChange(customer_, [this](const Theme& t) {
        customer_->setIcon(SellIcons::icon(SellIcons::PersonAdd, 18, t.colors.primary));
    });
    connect(customer_, &QPushButton::clicked, this, [this] { emit tapped(QStringLiteral("customer")); });
    headerRow->addWidget(customer_);

    removeCustomer_ = new QToolButton(header);
    removeCustomer_->setObjectName(QStringLiteral("removeCustomerButton"));
    removeCustomer_->setToolTip(mw::tr("Remove customer"));
    removeCustomer_->setAutoRaise(true);
    onThemeChange(removeCustomer_, [this](const Theme& t) {
        removeCustomer_->setIcon(SellIcons::icon(SellIcons::Close, 14, t.colors.muted));
    });
    connect(removeCustomer_, &QToolButton::clicked, this,
            [this] { emit tapped(QStringLiteral("removeCustomer")); });
    headerRow->addWidget(removeCustomer_);
    return header;
}

// Lines area, with the empty cart's picture until a line is added.
QWidget* CartPanel::makeLines() {
    lines_ = new QStackedWidget(this);
    lines_->setObjectName(QStringLiteral("cartLines"));
    empty_ = new QWidget(lines_);
    empty_->setObjectName(QStringLiteral("emptyCart"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    // Stretches centre the picture and hint: a layout aligned as a whole would give the hint only
    // the width of its one-line text and the height of fewer lines than it wraps to.
    emptyColumn->addStretch(1);
    emptyColumn->setSpacing(10);
    auto* basket = new QLabel(empty_);
    onThemeChange(basket, [basket](const Theme& t) {
        basket->setPixmap(
            SellIcons::pixmap(SellIcons::Basket, 44, t.colors.muted, basket->devicePixelRatioF()));
    });
    emptyColumn->addWidget(basket, 0, Qt::AlignHCenter);
    auto* emptyText = new QLabel(mw::tr("Scan or tap a product to start"), empty_);
    emptyText->setObjectName(QStringLiteral("emptyCartText"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    setThemedStyleSheet(
        emptyText, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    emptyColumn->addWidget(emptyText);
    emptyColumn->addStretch(1);
    // A QStackedWidget makes its first page the current one, so a new panel starts on the empty
    // view without a call to showEmptyCart.
    lines_->addWidget(empty_);
    return lines_;
}

// Totals block: the figures, then the total and the buttons.
QWidget* CartPanel::makeTotals() {
    auto* totals = new QWidget(this);
    totals->setObjectName(QStringLiteral("cartTotals"));
    totals->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* totalsColumn = new QVBoxLayout(totals);
    totalsColumn_ = totalsColumn;
    totalsColumn->setContentsMargins(16, 12, 16, 16);
    totalsColumn->setSpacing(4);
    figuresGrid_ = new QGridLayout;
    figuresGrid_->setContentsMargins(0, 0, 0, 0);
    figuresGrid_->setHorizontalSpacing(6);
    figuresGrid_->setVerticalSpacing(4);
    // Caption and figure, a gap that takes the rest of the width, caption and figure.
    figuresGrid_->setColumnStretch(2, 1);
    figuresGrid_->setColumnMinimumWidth(2, 10);
    totalsColumn->addLayout(figuresGrid_);
    // The order of these calls becomes the order of figures_, which placeFigures follows on
    // screen. No label has a grid cell yet; placeFigures assigns them all.
    subtotal_ = addTotalsRow(totals, QStringLiteral("subtotal"), mw::tr("Subtotal"), &subtotalCaption_);
    promotions_ =
        addTotalsRow(totals, QStringLiteral("promotions"), mw::tr("Promotions"), &promotionsCaption_);
    tax_ = addTotalsRow(totals, QStringLiteral("tax"), mw::tr("Tax"), &taxCaption_);
    discount_ = addTotalsRow(totals, QStringLiteral("discount"), mw::tr("Discount"), &discountCaption_);
    serviceCharge_ = addTotalsRow(totals, QStringLiteral("serviceCharge"), mw::tr("Service charge"),
                                  &serviceChargeCaption_);
    rounding_ = addTotalsRow(totals, QStringLiteral("rounding"), mw::tr("Cash rounding"), &roundingCaption_);
    // The rows that only some sales have show once the totals say so (setTotals).
    for (QLabel* l : {promotions_, promotionsCaption_, tax_, taxCaption_, discount_, discountCaption_,
                      serviceCharge_, serviceChargeCaption_, rounding_, roundingCaption_})
        l->hide();
    totalsColumn->addSpacing(6);
    // addSpacing returns nothing, so the spacer is fetched back as the last item of the column.
    // placeFigures resizes it later; adding another item between these two lines would fetch the
    // wrong one.
    rowsGap_ = totalsColumn->itemAt(totalsColumn->count() - 1)->spacerItem();

    addTotalAndButtons(totals, totalsColumn);
    // The optional rows are hidden by now, so only the subtotal gets a cell here. The call comes
    // after rowsGap_ is set because placeFigures changes that spacer.
    placeFigures();
    return totals;
}

void CartPanel::addTotalAndButtons(QWidget* totals, QVBoxLayout* totalsColumn) {
    auto* totalRow = new QHBoxLayout;
    totalRow_ = totalRow;
    auto* totalCaption = new QLabel(mw::tr("Total"), totals);
    totalCaption->setObjectName(QStringLiteral("totalCaption"));
    setThemedStyleSheet(totalCaption,
                        [](const Theme&) { return QStringLiteral("font-size: 16px; font-weight: 600;"); });
    totalCaption->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    total_ = new QLabel(totals);
    total_->setObjectName(QStringLiteral("totalValue"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    // The lambda reads compact_ each time it runs, so a theme change in the compact form gives 26
    // px again and not 32.
    setThemedStyleSheet(total_, [this](const Theme&) { return totalValueSheet(compact_); });
    totalRow->addWidget(totalCaption, 0, Qt::AlignBaseline);
    totalRow->addStretch(1);
    totalRow->addWidget(total_, 0, Qt::AlignBaseline);
    totalsColumn->addLayout(totalRow);
    totalsColumn->addSpacing(12);
    // gaps_ collects this spacer and the one above Pay, so setCompact can shrink both from 12 to
    // 4.
    gaps_.append(totalsColumn->itemAt(totalsColumn->count() - 1)->spacerItem());

    tablesRow_ = new QWidget(totals);
    auto* tablesLayout = new QHBoxLayout(tablesRow_);
    // The 8 px below the buttons belong to the row widget itself, so they disappear with it when
    // setTablesRow hides the row.
    tablesLayout->setContentsMargins(0, 0, 0, 8);
    tablesLayout->setSpacing(8);
    tables_ = actionButton(QStringLiteral("tables"), mw::tr("Tables"), SellIcons::Table);
    kitchen_ = actionButton(QStringLiteral("kitchen"), mw::tr("Send to kitchen"), SellIcons::Kitchen);
    tablesLayout->addWidget(tables_, 1);
    tablesLayout->addWidget(kitchen_, 1);
    reprint_ = actionButton(QStringLiteral("reprint"), mw::tr("Print again"), SellIcons::Kitchen);
    reprint_->hide();
    tablesLayout->addWidget(reprint_, 1);
    totalsColumn->addWidget(tablesRow_);

    auto* actionsRow = new QHBoxLayout;
    actionsRow_ = actionsRow;
    actionsRow->setSpacing(8);
    actionsRow->addWidget(actionButton(QStringLiteral("hold"), mw::tr("Hold"), SellIcons::Pause), 1);
    actionsRow->addWidget(actionButton(QStringLiteral("held"), mw::tr("Held"), SellIcons::History), 1);
    actionsRow->addWidget(actionButton(QStringLiteral("discount"), mw::tr("Discount"), SellIcons::PriceTag),
                          1);
    actionsRow->addWidget(actionButton(QStringLiteral("split"), mw::tr("Split"), SellIcons::Split), 1);
    actionsRow->addWidget(actionButton(QStringLiteral("quote"), mw::tr("Quote"), SellIcons::Quote), 1);
    totalsColumn->addLayout(actionsRow);
    totalsColumn->addSpacing(12);
    gaps_.append(totalsColumn->itemAt(totalsColumn->count() - 1)->spacerItem());

    // The local pointer keeps the PayButton type for setHeight. pay_ is declared as a QPushButton
    // and setCompact casts it back with static_cast, so nothing but a PayButton may be stored
    // there.
    auto* pay = new PayButton(mw::tr("Pay"), totals);
    pay_ = pay;
    pay_->setObjectName(QStringLiteral("payButton"));
    pay_->setCursor(Qt::PointingHandCursor);
    setThemedStyleSheet(pay_,
                        [](const Theme&) { return QStringLiteral("font-size: 18px; font-weight: 800;"); });
    pay->setHeight(payHeight(false));
    connect(pay_, &QPushButton::clicked, this, [this] { emit tapped(QStringLiteral("pay")); });
    totalsColumn->addWidget(pay_);
}

// Makes a caption and its value and records the pair in figures_, without placing either. The
// value is returned and the caption handed out through the pointer, because setTotals hides and
// shows the two together.
QLabel* CartPanel::addTotalsRow(QWidget* totals, const QString& objectName, const QString& label,
                                QLabel** caption) {
    auto* name = new QLabel(label, totals);
    name->setObjectName(objectName + QStringLiteral("Caption"));
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setThemedStyleSheet(
        name, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    auto* value = new QLabel(totals);
    value->setObjectName(objectName + QStringLiteral("Value"));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setThemedStyleSheet(value, [](const Theme&) { return QStringLiteral("font-weight: 600;"); });
    figures_.append(Figure{name, value});
    *caption = name;
    return value;
}

// One key names the button in three ways: as object name with "Button" added, which button()
// searches for, as the argument of tapped, and in the test below that sorts the buttons. The
// parent given here is provisional: the layout that takes the button moves it to its own widget.
QToolButton* CartPanel::actionButton(const QString& key, const QString& label, int icon) {
    auto* b = new QToolButton(this);
    b->setObjectName(key + QStringLiteral("Button"));
    b->setText(label);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(20, 20));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setMinimumHeight(56);
    b->setCursor(Qt::PointingHandCursor);
    const auto which = static_cast<SellIcons::Icon>(icon);
    onThemeChange(b, [b, which](const Theme& t) {
        QIcon i = SellIcons::icon(which, 20, t.colors.text);
        // An explicit disabled pixmap gives a disabled button the theme's muted colour, where
        // QIcon would otherwise derive a greyed picture from the normal one.
        i.addPixmap(SellIcons::pixmap(which, 20, t.colors.muted), QIcon::Disabled);
        b->setIcon(i);
    });
    // Both flags are read when the sheet is built, not when the button is made, so a theme change
    // keeps the font size that setCompact settled on.
    setThemedStyleSheet(b, [this](const Theme& t) { return actionButtonSheet(t, compact_, smallActions_); });
    connect(b, &QToolButton::clicked, this, [this, key] { emit tapped(key); });
    // actions_ holds just the five buttons that share the bottom row. setCompact adds up their
    // widths to see whether they fit; the tables row has a width of its own and would spoil that
    // sum.
    if (key != QStringLiteral("tables") && key != QStringLiteral("kitchen") &&
        key != QStringLiteral("reprint"))
        actions_.append(b);
    return b;
}

void CartPanel::setHeader(const QString& title, bool openBill, const QString& customerLabel,
                          bool customerAttached) {
    title_->setText(title);
    title_->setToolTip(title);
    leaveBill_->setVisible(openBill);
    const QFontMetrics fm(customer_->font());
    // The text is cut at 120 px while the button may be 170 wide, which leaves 50 for the 18 px
    // icon and the padding. The tooltip keeps the full label.
    customer_->setText(fm.elidedText(customerLabel, Qt::ElideRight, 120));
    customer_->setToolTip(customerLabel);
    removeCustomer_->setVisible(customerAttached);
    // This comes last because the header's height is taken from the customer button's size hint,
    // which depends on the text just set.
    fitHeader();
}

void CartPanel::fitHeader() {
    // The header is as tall as the customer's name needs, descenders and all.
    const int padding = headerPadding(compact_);
    header_->layout()->setContentsMargins(16, padding, 10, padding);
    // The padding counts twice, above and below: a button hint of 30 gives a header of at least 50
    // in the full form and 36 in the compact one. setCompact calls this again since the padding
    // depends on compact_.
    header_->setMinimumHeight(customer_->sizeHint().height() + 2 * padding);
}

void CartPanel::setTotals(const CartTotalsRows& rows) {
    const QString pending(QChar(0x2026));
    subtotal_->setText(rows.pending ? pending : formatMoney(rows.subtotal));
    // An absent amount hides both labels, while an amount of 0 still shows its row. With minus
    // set, 5 is shown as -5, so callers pass promotions and discount as positive numbers. These
    // rows follow their values even while the totals are pending.
    auto row = [](QLabel* value, QLabel* caption, const std::optional<double>& amount, bool minus) {
        value->setVisible(amount.has_value());
        caption->setVisible(amount.has_value());
        if (amount)
            value->setText(formatMoney(minus ? -*amount : *amount));
    };
    row(promotions_, promotionsCaption_, rows.promotions, true);
    row(tax_, taxCaption_, rows.tax, false);
    row(discount_, discountCaption_, rows.discount, true);
    row(serviceCharge_, serviceChargeCaption_, rows.serviceCharge, false);
    row(rounding_, roundingCaption_, rows.rounding, false);
    total_->setText(rows.pending ? pending : formatMoney(rows.total));
    // Both the set of visible rows and the width of their texts may have changed, and either can
    // alter which figures fit side by side.
    placeFigures();
}

int CartPanel::compactSaving() const {
    // A lower header, tighter totals margins, a lower Pay, lower action buttons and, where shown,
    // the tables row with its labels beside the icons; a little less than the compact form
    // really saves.
    return 2 * (headerPadding(false) - headerPadding(true)) + 10 + 12 + 12 + 4 +
           (tablesRow_->isVisibleTo(this) ? 16 + 4 : 0);
}

QSize CartPanel::minimumSizeHint() const {
    // The page may give the panel as little as its compact form needs: given less than the full
    // form's height it turns compact (resizeEvent), so a short screen never holds the window
    // taller than itself.
    QSize hint = QFrame::minimumSizeHint();
    // A full form that needs 600 reports 548, or 528 with the tables row. Once compact, the
    // layout's own minimum is already the smaller one, so nothing is taken off a second time.
    if (!compact_)
        hint.rheight() -= compactSaving();
    return hint;
}

void CartPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Gives the full form's need in either state, by adding the saving back when the panel is
    // compact: a compact minimum of 560 counts as 612. QFrame's hint is called by name because
    // this class's override has already subtracted the saving.
    const int fullHeight = QFrame::minimumSizeHint().height() + (compact_ ? compactSaving() : 0);
    const int height = event->size().height();
    // The second test matters above 640: at a height of 700 with a full form needing 720, the
    // panel still turns compact.
    setCompact(height < compactBelowHeight || height < fullHeight);
    // Between 640 and 760 the figures may pair up while the buttons keep their full size.
    // placeFigures is called here as well because setCompact returns early when the form stays the
    // same.
    if (const bool paired = height < lowLinesBelowHeight; paired != pairedFigures_) {
        pairedFigures_ = paired;
        placeFigures();
    }
    fitLines();
}

void CartPanel::fitLines() {
    // The cast gives null when no lines widget is set or when it is another kind of widget, and
    // then there is nothing to do. setLinesWidget calls this too, so a view that arrives after the
    // last resize gets the right row height.
    if (auto* view = qobject_cast<CartLinesView*>(linesHolder_))
        view->setCompact(height() < lowLinesBelowHeight);
}

void CartPanel::setCompact(bool compact) {
    // resizeEvent calls this for every new height, so the early return limits the restyling and
    // measuring below to real changes of form.
    if (compact == compact_)
        return;
    compact_ = compact;
    totalsColumn_->setContentsMargins(16, compact ? 6 : 12, 16, compact ? 8 : 16);
    // Tighter rows, so a sale with tax and cash rounding leaves its buttons their height.
    totalsColumn_->setSpacing(compact ? 1 : 4);
    // No theme change runs the hook at this point, so the sheet is set directly, built by the same
    // function the hook uses.
    total_->setStyleSheet(totalValueSheet(compact));
    static_cast<PayButton*>(pay_)->setHeight(payHeight(compact));
    fitHeader();
    tablesRow_->layout()->setContentsMargins(0, 0, 0, compact ? 2 : 8);
    // Tables and kitchen have the row's width: their labels go beside the icons.
    for (QToolButton* b : {tables_, kitchen_}) {
        b->setToolButtonStyle(compact ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
        b->setMinimumHeight(compact ? 40 : 56);
    }
    // Compact, the buttons stand closer, and take the width their labels need before the rest is
    // shared out.
    actionsRow_->setSpacing(compact ? 4 : 8);
    // Five buttons have four gaps of 4 px, so the sum starts at 16.
    int labelsWidth = 4 * (actions_.size() - 1);
    for (QToolButton* b : actions_) {
        // First pass: each button gets the normal font and is polished at once, because its size
        // hint would otherwise still describe the previous sheet.
        b->setStyleSheet(actionButtonSheet(ActiveTheme::get(), compact));
        b->ensurePolished();
        labelsWidth += b->sizeHint().width();
    }
    // The room is 380 less 2 for the border and 32 for the side margins, 346. Five buttons of 70
    // px come to 366 and get the smaller font; at 64 px they come to 336 and keep the normal one.
    // The full form never uses the small font.
    smallActions_ = compact && labelsWidth > panelWidth - 2 - 32;
    for (QToolButton* b : actions_) {
        // Second pass: the font can only be chosen once all labels are measured, and all five
        // buttons take the same size.
        b->setStyleSheet(actionButtonSheet(ActiveTheme::get(), compact, smallActions_));
        b->setMinimumHeight(compact ? 40 : 56);
        actionsRow_->setStretchFactor(b, compact ? 0 : 1);
    }
    // changeSize does not tell the layout that a spacer changed. The invalidate at the end of
    // placeFigures does that for these gaps too, so the call below must stay after this loop.
    for (QSpacerItem* gap : gaps_)
        gap->changeSize(0, compact ? 4 : 12, QSizePolicy::Minimum, QSizePolicy::Fixed);
    placeFigures();
}

void CartPanel::placeFigures() {
    // Each figure has a row of its own. In a short panel they stand two to a row in their order
    // and an odd last one goes to the head of the total's row, so a sale with tax and cash
    // rounding takes one row over the total instead of three; where a pair would not fit the
    // width, one to a row again.
    for (const Figure& f : figures_) {
        // Every figure leaves the grid first, since a label added again without this would hold
        // two cells. Only the layout item goes; the label keeps its parent and its visibility.
        figuresGrid_->removeWidget(f.caption);
        figuresGrid_->removeWidget(f.value);
    }
    if (besideFigure_) {
        totalRow_->removeWidget(besideFigure_->caption);
        totalRow_->removeWidget(besideFigure_->value);
        // The spacings around the figure's value.
        delete totalRow_->takeAt(1);
        delete totalRow_->takeAt(0);
        besideFigure_ = nullptr;
    }
    // These pointers, like besideFigure_, point into figures_. They stay valid because the list
    // grows only while the constructor runs; a later append could move its elements.
    QList<const Figure*> shown;
    for (const Figure& f : figures_)
        if (f.caption->isVisibleTo(this))
            shown.append(&f);
    const auto widthOf = [](const Figure* f) {
        // The 6 is the grid's horizontal spacing between caption and value.
        return f->caption->sizeHint().width() + 6 + f->value->sizeHint().width();
    };
    const int room = panelWidth - 2 - 32;
    bool paired = pairedFigures_ || compact_;
    // The even part of the list: 5 figures give 4, so the odd last one is not tested as half of a
    // pair.
    const qsizetype pairedCount = shown.size() - shown.size() % 2;
    // One pair that is too wide sets every figure back to its own row, so the columns stay
    // uniform. Widths of 150 and 180 with the gap of 10 make 340 and fit in 346; 170 and 170 make
    // 350 and do not.
    for (qsizetype i = 0; paired && i < pairedCount; i += 2)
        paired = widthOf(shown[i]) + 10 + widthOf(shown[i + 1]) <= room;
    const Figure* beside = nullptr;
    if ((pairedFigures_ || compact_) && shown.size() % 2 == 1) {
        const QFontMetrics totalFont(total_->font());
        // Item 0 is the total's caption only because an earlier figure was taken out of the row
        // above. The total's own width is measured from its text.
        const int totalWidth = 6 + 16 + totalRow_->itemAt(0)->widget()->sizeHint().width() +
                               totalFont.horizontalAdvance(total_->text());
        // Three figures become one pair in the grid and the third beside the total. If the pairs
        // did not fit, the last figure stays in the grid under the others, unless it is the only
        // one. takeLast removes it from shown, so the loop below does not place it again.
        if (widthOf(shown.last()) + 16 + totalWidth <= room && (paired || shown.size() == 1))
            beside = shown.takeLast();
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const int row = paired ? int(i / 2) : int(i);
        // An even index passes only if a partner follows, an odd one always does, having its
        // partner before it. With 3 figures, index 2 tests 3 < 3 and gets a row of its own; with
        // 2, index 1 tests 2 < 3 and goes to columns 3 and 4.
        if (paired && i + 1 < shown.size() + (i % 2)) {
            const int column = i % 2 == 1 ? 3 : 0;
            figuresGrid_->addWidget(shown[i]->caption, row, column);
            figuresGrid_->addWidget(shown[i]->value, row, column + 1);
        } else {
            // A row of its own: the caption at the leading edge, the figure at the trailing one,
            // neither held to the width of a pair's column.
            figuresGrid_->addWidget(shown[i]->caption, row, 0, 1, 3);
            figuresGrid_->addWidget(shown[i]->value, row, 3, 1, 2);
        }
    }
    if (beside) {
        // The indexes put caption, 6 px, value and 16 px ahead of the total's caption. The
        // clean-up at the top of this method counts on exactly this arrangement.
        totalRow_->insertWidget(0, beside->caption, 0, Qt::AlignBaseline);
        totalRow_->insertSpacing(1, 6);
        totalRow_->insertWidget(2, beside->value, 0, Qt::AlignBaseline);
        totalRow_->insertSpacing(3, 16);
        besideFigure_ = beside;
    }
    figuresGrid_->setVerticalSpacing(compact_ ? 1 : 4);
    // When the only figure has moved beside the total the grid is empty, and the compact form then
    // drops the gap altogether.
    rowsGap_->changeSize(0, compact_ ? (shown.isEmpty() ? 0 : 2) : 6, QSizePolicy::Minimum,
                         QSizePolicy::Fixed);
    // The spacers were resized behind the layout's back, so it has to be told to discard its
    // cached sizes. This also covers the gaps changed in setCompact.
    totalsColumn_->invalidate();
}

void CartPanel::showEmptyCart() {
    // The lines widget stays in the stack and keeps its state; passing it to setLinesWidget again
    // brings it back.
    lines_->setCurrentWidget(empty_);
}

void CartPanel::setLinesWidget(QWidget* lines) {
    // Passing the current widget again skips both the removal and the adding and only makes it the
    // visible page. A different one replaces the old widget, which the panel owns and deletes once
    // control is back in the event loop, so a call made from one of its own signals can still
    // finish.
    if (linesHolder_ && linesHolder_ != lines) {
        lines_->removeWidget(linesHolder_);
        linesHolder_->deleteLater();
    }
    linesHolder_ = lines;
    if (lines_->indexOf(lines) < 0)
        lines_->addWidget(lines);
    lines_->setCurrentWidget(lines);
    // The new view has seen no resize of the panel yet, so its row height is set here.
    fitLines();
}

QAbstractButton* CartPanel::button(const QString& key) const {
    if (key == QStringLiteral("pay"))
        return pay_;
    if (key == QStringLiteral("customer"))
        return customer_;
    if (key == QStringLiteral("removeCustomer"))
        return removeCustomer_;
    if (key == QStringLiteral("leaveBill"))
        return leaveBill_;
    // The remaining keys are found by the object name that actionButton gave, at any depth below
    // the panel. An unknown key gives null. Pay and customer could not be found this way, as they
    // are not QToolButtons.
    return findChild<QToolButton*>(key + QStringLiteral("Button"));
}

void CartPanel::setTablesRow(bool shown, bool kitchenShown) {
    // The row's visibility also counts in compactSaving, where it adds 20 px to the difference
    // between the two forms.
    tablesRow_->setVisible(shown);
    kitchen_->setVisible(kitchenShown);
}

void CartPanel::setReprintShown(bool shown) {
    // The button sits in the tables row, so it is seen only while setTablesRow shows that row.
    reprint_->setVisible(shown);
}

void CartPanel::setPayLabel(const QString& label) {
    pay_->setText(label);
}

}  // namespace mw
