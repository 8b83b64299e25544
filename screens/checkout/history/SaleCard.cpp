/*
 * Draws one sale of the history as a card: badge, invoice number, date and customer, amount, and
 * the buttons for receipt and return. Whether the record is itself a return is settled once and
 * decides the icon, the colours, the "Return" pill and whether a return can be started. Colours
 * are set inside theme callbacks, so the card follows a theme switch without being rebuilt. The
 * card does no work of its own on a press; it calls the functions handed to the constructor.
 */
#include "screens/checkout/history/SaleCard.h"

#include "app/theme/ThemeHooks.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/feedback/Pill.h"
#include "i18n/MoneyFormat.h"
#include "i18n/TextRuns.h"
#include "i18n/Translation.h"
#include "screens/checkout/history/HistoryIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace mw {

namespace {

constexpr int kBadgeSize = 44;

// Plain text keeps an invoice number or customer name from being read as markup. The name becomes
// the object name, by which the label can be found.
QLabel* textLabel(const QString& text, QWidget* parent, const char* name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

QString SaleCard::subtitleText(const SaleRecord& sale) {
    return saleDateText(sale.saleDate) + QStringLiteral(" · ") +
           // A name keeps its own direction: "Traders Ltd." keeps its stop after an Urdu date.
           (sale.customerName ? ownDirectionRun(*sale.customerName) : mw::tr("Walk-in"));
}

// Either callback may be empty: without onReceipt the receipt button stays but does nothing, and
// without onReturn there is no return button at all.
SaleCard::SaleCard(const SaleRecord& sale, std::function<void()> onReceipt, std::function<void()> onReturn,
                   QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("saleCard"));
    setProperty("card", true);
    // Lets code that holds only the widget tell which sale it shows; stored as qlonglong, so it
    // should be read back as that type.
    setProperty("saleId", QVariant::fromValue<qlonglong>(sale.id));
    const bool isReturn = sale.isReturn();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(14);

    auto* badge = new QLabel(this);
    badge->setObjectName(QStringLiteral("saleBadge"));
    badge->setFixedSize(kBadgeSize, kBadgeSize);
    // The colour is painted into the pixmap, so a theme switch needs a new picture. The device
    // pixel ratio is passed along to keep it sharp on scaled screens.
    onThemeChange(badge, [badge, isReturn](const Theme& t) {
        const QColor colour = isReturn ? t.colors.error : t.colors.primary;
        const QIcon icon = isReturn ? HistoryIcons::icon(HistoryIcons::Undo, 24, colour)
                                    : HistoryIcons::icon(HistoryIcons::Receipt, 24, colour);
        badge->setPixmap(ViewIcons::badge(icon, kBadgeSize, colour, badge->devicePixelRatioF()));
    });
    row->addWidget(badge, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* invoice = textLabel(sale.invoiceNumber, this, "saleInvoice");
    // This is a copy of the label's font; the new weight counts only once it is set back below.
    QFont semiBold = invoice->font();
    semiBold.setWeight(QFont::DemiBold);
    invoice->setFont(semiBold);
    titleRow->addWidget(invoice);
    if (isReturn) {
        // The pill keeps its colour from construction: a new one after each theme switch.
        auto pill = std::make_shared<QPointer<Pill>>();
        // The callback holds a shared pointer, so copies of it share one record of the current
        // pill. The QPointer inside is null before the first pill is made and again if the pill is
        // destroyed elsewhere, so delete never meets a stale pointer.
        onThemeChange(this, [this, titleRow, pill](const Theme& t) {
            if (*pill)
                delete pill->data();
            auto* made = new Pill(mw::tr("Return"), t.colors.error, this);
            made->setObjectName(QStringLiteral("saleReturnPill"));
            // Position 1 is right after the invoice number and before the stretch, so each new
            // pill takes the place of the one just deleted.
            titleRow->insertWidget(1, made, 0, Qt::AlignVCenter);
            *pill = made;
        });
    }
    // Pushes the invoice number and the pill together to the leading edge.
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    auto* subtitle = textLabel(subtitleText(sale), this, "saleSubtitle");
    setThemedStyleSheet(
        subtitle, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    texts->addWidget(subtitle);
    // The stretch of 1 gives the texts all spare width, which keeps the amount and the buttons at
    // the far end.
    row->addLayout(texts, 1);

    auto* amount = textLabel(formatAmount(sale.grandTotal), this, "saleAmount");
    QFont big = amount->font();
    big.setBold(true);
    big.setPointSizeF(12);  // 16 logical pixels
    amount->setFont(big);
    // isReturn is captured by value, because the callback runs again long after the constructor
    // and its sale reference are gone.
    setThemedStyleSheet(amount, [isReturn](const Theme& t) {
        return QStringLiteral("color: %1;").arg((isReturn ? t.colors.error : t.colors.text).name());
    });
    row->addWidget(amount, 0, Qt::AlignVCenter);

    auto* receipt = new QToolButton(this);
    receipt->setObjectName(QStringLiteral("saleReceipt"));
    receipt->setToolTip(mw::tr("Receipt"));
    receipt->setAccessibleName(mw::tr("Receipt"));
    receipt->setAutoRaise(true);
    receipt->setIconSize(QSize(22, 22));
    onThemeChange(receipt, [receipt](const Theme& t) {
        receipt->setIcon(HistoryIcons::icon(HistoryIcons::Receipt, 22, t.colors.muted));
    });
    connect(receipt, &QToolButton::clicked, this, [onReceipt = std::move(onReceipt)] {
        if (onReceipt)
            onReceipt();
    });
    row->addWidget(receipt, 0, Qt::AlignVCenter);

    // A return cannot itself be returned. Since onReturn is tested here, before it is moved into
    // the handler, the handler can call it without a check.
    if (!isReturn && onReturn) {
        auto* back = new QPushButton(mw::tr("Return"), this);
        back->setObjectName(QStringLiteral("saleReturn"));
        back->setProperty("variant", QStringLiteral("text"));
        connect(back, &QPushButton::clicked, this, [onReturn = std::move(onReturn)] { onReturn(); });
        row->addWidget(back, 0, Qt::AlignVCenter);
    }
}

}  // namespace mw
