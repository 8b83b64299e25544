#include "screens/checkout/history/SalesHistoryScreen.h"

#include "app/kit/BackendText.h"
#include "app/kit/ListPage.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/InterfaceDirection.h"
#include "app/widgets/feedback/EmptyStateView.h"
#include "app/widgets/feedback/SnackBar.h"
#include "core/values/Numbers.h"
#include "documents/ReceiptFlow.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/checkout/history/HistoryIcons.h"
#include "screens/checkout/history/ReturnDialog.h"
#include "screens/checkout/history/SaleCard.h"
#include "screens/checkout/sell/RefreshShift.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace mw {

namespace {

// Calls back whenever the watched widget is resized (it goes with the widget).
class ResizeHook : public QObject {
  public:
    ResizeHook(QWidget* watched, std::function<void()> resized)
        : QObject(watched), resized_(std::move(resized)) {
        watched->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            resized_();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> resized_;
};

}  // namespace

QString returnProcessedText(const Json& reply) {
    // The refund is what the stored return says it is, never what the dialog worked out: the
    // part out of the drawer and the part taken off the customer's account.
    double cash = 0, credit = 0;
    if (reply.is_object() && reply.contains("data") && reply["data"].is_object()) {
        const Json& data = reply["data"];
        try {
            cash = toDouble(data.contains("cash_refund") ? data["cash_refund"]
                                                         : data.value("grand_total", Json(0)));
            credit = toDouble(data.value("credit_back", Json(0)));
        } catch (...) {
        }
    }
    const auto shown = [](double amount) {
        return InterfaceDirection::leftToRightRun(formatMoney(amount)).toStdString();
    };
    if (credit > 0 && cash > 0)
        return mw::tr("Return processed. Hand back {cash}; {credit} was taken off the customer's account.",
                      {{"cash", shown(cash)}, {"credit", shown(credit)}});
    if (credit > 0)
        return mw::tr(
            "Return processed. Nothing to hand back: {credit} was taken off the customer's account.",
            {{"credit", shown(credit)}});
    if (cash > 0)
        return mw::tr("Return processed. Hand back {amount}.", {{"amount", shown(cash)}});
    return mw::tr("Return processed.");
}

SalesHistoryScreen::SalesHistoryScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("salesHistoryScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    page_ = new ListPage(QStringLiteral("salesHistoryBody"), this);
    page_->setSource([] { return AppState::instance().api().get("/sales"); },
                     [this](const Json& reply) {
                         state_.sales = saleRecordsFromReply(reply);
                         return !state_.sales.empty();
                     });
    page_->setViews(
        mw::tr("Could not load sales."),
        [this]() -> QWidget* {
            return new EmptyStateView(
                HistoryIcons::icon(HistoryIcons::Receipt, 44, ActiveTheme::get().colors.muted),
                mw::tr("No sales yet"),
                mw::tr("Completed sales appear here, and you can return items from them."), std::nullopt, {},
                this);
        },
        [this] { return listPage(); });
    connect(page_, &ListPage::statusChanged, this, [this](ListPage::Status status) {
        state_.loadError = page_->error();
        switch (status) {
            case ListPage::Status::Loading:
                state_.load = SalesHistoryScreenState::Load::Running;
                break;
            case ListPage::Status::Failed:
                state_.sales.clear();
                state_.load = SalesHistoryScreenState::Load::Failed;
                break;
            case ListPage::Status::Loaded:
                state_.load = SalesHistoryScreenState::Load::Done;
                break;
        }
    });
    column->addWidget(page_);
}

void SalesHistoryScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each opening of the page reads the list afresh; the window coming back from the task
    // bar is no new opening.
    if (!event->spontaneous())
        reload();
}

void SalesHistoryScreen::reload() {
    page_->reload();
}

QWidget* SalesHistoryScreen::listPage() {
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > #qt_scrollarea_viewport, #salesHistoryList { background: "
                       "transparent; }"));
    auto* page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("salesHistoryList"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 12, 20, 20);
    layout->setSpacing(10);
    layout->addStretch();
    scroll->setWidget(page);
    // The first cards come at once, the rest a batch at a time as the list is scrolled near its
    // end: a long history opens as fast as a short one.
    auto next = std::make_shared<std::size_t>(0);
    const auto addCards = [this, page, layout, next] {
        const std::size_t end = std::min(state_.sales.size(), *next + kCardsPerBatch);
        for (; *next < end; ++*next) {
            const SaleRecord& sale = state_.sales[*next];
            const std::int64_t id = sale.id;
            auto* card = new SaleCard(
                sale, [this, id] { showSaleReceipt(this, id); },
                [this, sale, page] { processReturn(sale, page); }, page);
            layout->insertWidget(layout->count() - 1, card);
        }
    };
    addCards();
    QScrollBar* bar = scroll->verticalScrollBar();
    // A list replaced by a newer load takes nothing more.
    const auto more = [this, scroll, next] { return page_->body() == scroll && *next < state_.sales.size(); };
    // Scrolled within half a page of the end: the next batch.
    connect(bar, &QScrollBar::valueChanged, page, [scroll, bar, more, addCards] {
        if (more() && bar->value() >= bar->maximum() - scroll->viewport()->height() / 2)
            addCards();
    });
    // A page the cards do not fill yet takes more until they do.
    const auto fill = [scroll, page, more, addCards] {
        while (more() && page->sizeHint().height() <= scroll->viewport()->height())
            addCards();
    };
    connect(bar, &QScrollBar::rangeChanged, page, fill);
    new ResizeHook(scroll->viewport(), fill);
    return scroll;
}

namespace {

// The variants of the sale's lines that the return names.
std::vector<std::int64_t> returnedVariants(const SaleRecord& sale, const Json& lines) {
    std::vector<std::int64_t> variants;
    for (const Json& returned : lines) {
        for (const SaleLineRecord& line : sale.lines) {
            if (returned.value("sale_line_id", Json()) == Json(line.id))
                variants.push_back(line.variantId);
        }
    }
    return variants;
}

}  // namespace

void SalesHistoryScreen::processReturn(const SaleRecord& sale, QWidget* busy) {
    // The backend would refuse the return only once the whole form is filled in: say so first.
    const QString right = QStringLiteral("pos.return");
    if (!AppState::instance().user().hasPermission(right)) {
        SnackBar::of(this).enqueue(
            mw::tr("You need the right \"{permission}\" for this.",
                   {{"permission", BackendText::permissionName(right).toStdString()}}));
        return;
    }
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

    const std::string path = "/sales/" + std::to_string(sale.id) + "/returns";
    const Json body{{"lines", lines}, {"reason", reason.toStdString()}};
    ScreenCall::start(
        this, busy,
        [this, path, body] {
            AppState& app = AppState::instance();
            const Json reply = ScreenCall::postWithApproval(this, app.api(), path, body);
            // The refund left the drawer: the till's figures follow at once.
            refreshShiftAfterCashMoved(app);
            return reply;
        },
        [this, variants = returnedVariants(sale, lines)](const Json& reply) {
            emit stockReturned(variants);
            reload();
            if (isVisible())
                SnackBar::of(this).enqueue(returnProcessedText(reply));
        },
        [this](const QString& message) {
            if (isVisible())
                SnackBar::of(this).enqueue(mw::tr("Return failed: ") + message);
        });
}

}  // namespace mw
