/*
 * Draws one reply of payment totals in two ways: as cards on the screen and as plain rows for the
 * export. Both builders are static functions handed to the base class, so they work from the reply
 * alone and keep no state between calls. The screen adds up the items before it draws anything,
 * because the takings card at the top and the bar of each method both depend on that sum.
 */
#include "screens/reports/reports/PaymentsReport.h"

#include "app/theme/ThemeHooks.h"
#include "app/widgets/feedback/EmptyStateView.h"
#include "app/widgets/forms/FormField.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/PaymentMethodLabel.h"
#include "i18n/Translation.h"
#include "screens/reports/ranges/ReportCards.h"
#include "screens/reports/ranges/ReportIcons.h"
#include "screens/reports/ranges/ReportValues.h"
#include "screens/reports/ranges/ShareBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mw {

namespace {

// The screen and the export both take the name from here, so a method reads the same in both.
QString methodLabel(const Json& item) {
    return paymentMethodLabel(textAt(item, "method"));
}

}  // namespace

PaymentsReport::PaymentsReport(QWidget* parent)
    : RangeReport(QStringLiteral("payments"), QStringLiteral("payments"), &PaymentsReport::buildTable,
                  &PaymentsReport::buildExport, parent) {}

QWidget* PaymentsReport::buildTable(const SharedJson& reply, QWidget* parent) {
    const Json& items = replyList(*reply);
    // Summed from the items, not read from the reply: 300 in cash and 100 by card give takings of
    // 400.
    double takings = 0;
    for (const Json& item : items)
        takings += replyNumberAt(item, "total");

    // The column is set by scrollingColumn(), so the body can be taken from it only after that
    // call.
    QVBoxLayout* column = nullptr;
    auto* scroll = ReportCards::scrollingColumn(parent, column);
    QWidget* body = column->parentWidget();
    column->setSpacing(0);
    column->addWidget(ReportCards::summaryCard(
        QStringLiteral("takings"), ReportIcons::icon(ReportIcons::Wallet, 24, ReportCards::brand()),
        mw::tr("Total takings"), formatAmount(takings), ReportCards::brand(), ReportCards::Look::Large,
        body));
    column->addSpacing(16);
    // The takings card above is added in either case, so a period without payments shows a total
    // of zero over the empty view.
    if (items.empty()) {
        auto* empty = new EmptyStateView(ReportIcons::icon(ReportIcons::Payments, 40, ReportCards::brand()),
                                         mw::tr("No payments in this period"),
                                         mw::tr("Try a wider date range."), std::nullopt, {}, body);
        empty->setObjectName(QStringLiteral("paymentsEmpty"));
        empty->setMinimumHeight(300);
        column->addWidget(empty);
    } else {
        auto* card = new QFrame(body);
        card->setObjectName(QStringLiteral("paymentsCard"));
        card->setProperty("card", true);
        auto* lines = new QVBoxLayout(card);
        lines->setContentsMargins(18, 16, 18, 16);
        lines->setSpacing(16);
        for (const Json& item : items) {
            auto* line = new QVBoxLayout;
            line->setSpacing(6);
            auto* head = new QHBoxLayout;
            auto* name = plainLine(methodLabel(item), card);
            name->setObjectName(QStringLiteral("paymentMethod"));
            QFont bold = name->font();
            bold.setWeight(QFont::DemiBold);
            name->setFont(bold);
            // The number is cut to a whole one, which then picks the wording: in English 1 gives
            // "1 payment" and 3 gives "3 payments".
            auto* count = plainLine(mw::trCount(static_cast<long long>(replyNumberAt(item, "payments")),
                                                "{n} payment", "{n} payments"),
                                    card);
            setThemedStyleSheet(count, [](const Theme& t) {
                return QStringLiteral("color: %1;").arg(t.colors.muted.name());
            });
            auto* total = plainLine(numberRun(formatAmount(replyNumberAt(item, "total"))), card);
            total->setObjectName(QStringLiteral("paymentTotal"));
            QFont heavy = total->font();
            heavy.setWeight(QFont::ExtraBold);
            total->setFont(heavy);
            head->addWidget(name, 1);
            head->addWidget(count);
            head->addSpacing(12);
            head->addWidget(total);
            line->addLayout(head);
            // The share is a fraction of the takings: 300 of 400 gives 0.75. When the takings are
            // zero or negative there is no division and the bar gets 0.
            auto* bar =
                new ShareBar(takings > 0 ? replyNumberAt(item, "total") / takings : 0.0, 8, QColor(), card);
            bar->setObjectName(QStringLiteral("paymentShare"));
            line->addWidget(bar);
            lines->addLayout(line);
        }
        column->addWidget(card);
    }
    column->addStretch(1);
    return scroll;
}

ReportExport PaymentsReport::buildExport(const Json& reply) {
    // The last list names the money columns, counted from zero, so 2 is the total.
    ReportExport out{{mw::tr("Method"), mw::tr("Payments"), mw::tr("Total")}, {}, {2}};
    // The figures go out as the reply holds them, unformatted; a field that an item lacks becomes
    // null.
    for (const Json& item : replyList(reply))
        out.rows.push_back({Json(methodLabel(item).toStdString()), item.value("payments", Json()),
                            item.value("total", Json())});
    return out;
}

}  // namespace mw
