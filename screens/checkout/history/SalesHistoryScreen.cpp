#include "screens/checkout/history/SalesHistoryScreen.h"

#include "app/i18n/MoneyFormat.h"
#include "app/i18n/Translation.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/widgets/BusySpinner.h"
#include "app/widgets/EmptyStateView.h"
#include "app/widgets/ErrorRetryView.h"
#include "app/widgets/SnackBar.h"
#include "core/db/Numbers.h"
#include "output/dialogs/ReceiptFlow.h"
#include "screens/checkout/complete/ManagerApproval.h"
#include "screens/checkout/history/HistoryIcons.h"
#include "screens/checkout/history/ReturnDialog.h"
#include "screens/checkout/history/SaleCard.h"
#include "screens/checkout/sell/RefreshShift.h"
#include "screens/checkout/till/TillErrorText.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <string>

namespace mw {

std::vector<SaleRecord> loadSales() {
    return saleRecordsFromReply(AppState::instance().api().get("/sales"));
}

QString returnProcessedText(const Json& reply) {
    // The refund is what the stored return says it is, never what the dialog worked out.
    double refund = 0;
    if (reply.is_object() && reply.contains("data") && reply["data"].is_object()) {
        try {
            refund = toDouble(reply["data"].value("grand_total", Json(0)));
        } catch (...) {
        }
    }
    if (!(refund > 0))
        return mw::tr("Return processed.");
    return mw::tr("Return processed. Hand back {amount}.", {{"amount", formatMoney(refund).toStdString()}});
}

SalesHistoryScreen::SalesHistoryScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("salesHistoryScreen"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void SalesHistoryScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each opening of the page reads the list afresh; the window coming back from the task
    // bar is no new opening.
    if (!event->spontaneous())
        reload();
}

void SalesHistoryScreen::reload() {
    state_.load = SalesHistoryScreenState::Load::Running;
    state_.loadError.clear();
    rebuild();
    // The request runs from the event loop, so the page shows its progress first; a newer
    // load supersedes an older one still waiting.
    const int round = ++loadRound_;
    QTimer::singleShot(0, this, [this, round] {
        if (round != loadRound_)
            return;
        try {
            state_.sales = loadSales();
            state_.load = SalesHistoryScreenState::Load::Done;
        } catch (...) {
            state_.sales.clear();
            state_.load = SalesHistoryScreenState::Load::Failed;
            state_.loadError = tillErrorText(std::current_exception());
        }
        rebuild();
    });
}

void SalesHistoryScreen::rebuild() {
    if (body_) {
        column_->removeWidget(body_);
        body_->hide();
        body_->deleteLater();
    }
    switch (state_.load) {
        case SalesHistoryScreenState::Load::Running: {
            body_ = new QWidget(this);
            auto* centre = new QVBoxLayout(body_);
            centre->addStretch();
            centre->addWidget(new BusySpinner(ActiveTheme::get().colors.primary, 36, body_), 0, Qt::AlignCenter);
            centre->addStretch();
            break;
        }
        case SalesHistoryScreenState::Load::Failed:
            body_ = new ErrorRetryView(QStringLiteral("Could not load sales.") + QLatin1Char('\n') + state_.loadError,
                                       [this] { reload(); }, this);
            break;
        case SalesHistoryScreenState::Load::Done:
            if (state_.sales.empty()) {
                body_ = new EmptyStateView(HistoryIcons::receipt(44, ActiveTheme::get().colors.muted),
                                           QStringLiteral("No sales yet"),
                                           QStringLiteral("Completed sales appear here, and you can return items from them."),
                                           std::nullopt, {}, this);
            } else {
                body_ = listPage();
            }
            break;
    }
    body_->setObjectName(QStringLiteral("salesHistoryBody"));
    column_->addWidget(body_);
}

QWidget* SalesHistoryScreen::listPage() {
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > #qt_scrollarea_viewport, #salesHistoryList { background: transparent; }"));
    auto* page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("salesHistoryList"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 12, 20, 20);
    layout->setSpacing(10);
    for (const SaleRecord& sale : state_.sales) {
        const std::int64_t id = sale.id;
        auto* card = new SaleCard(
            sale, [this, id] { showSaleReceipt(this, id); }, [this, sale] { processReturn(sale); }, page);
        layout->addWidget(card);
    }
    layout->addStretch();
    scroll->setWidget(page);
    return scroll;
}

void SalesHistoryScreen::processReturn(const SaleRecord& sale) {
    QPointer<SalesHistoryScreen> self(this);
    QString reason;
    std::map<std::int64_t, QString> quantities;
    {
        QPointer<ReturnDialog> dialog = new ReturnDialog(sale, this);
        const int result = dialog->exec();
        if (!dialog || !self)
            return;
        reason = dialog->reason();
        quantities = dialog->quantityTexts();
        delete dialog;
        if (result != QDialog::Accepted)
            return;
    }
    const Json lines = returnedLines(sale, quantities);
    if (lines.empty() || !isVisible())
        return;

    AppState& app = AppState::instance();
    Json reply;
    try {
        reply = postWithApproval(this, app.api(), "/sales/" + std::to_string(sale.id) + "/returns",
                                 Json{{"lines", lines}, {"reason", reason.toStdString()}});
    } catch (...) {
        const QString message = tillErrorText(std::current_exception());
        if (self && isVisible())
            SnackBar::of(this).enqueue(mw::tr("Return failed: ") + message);
        return;
    }
    // The refund left the drawer: the till's figures follow at once.
    refreshShiftAfterCashMoved(app);
    if (!self)
        return;
    reload();
    if (isVisible())
        SnackBar::of(this).enqueue(returnProcessedText(reply));
}

}  // namespace mw
