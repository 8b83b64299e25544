#include "screens/checkout/openbill/OpenBillController.h"

#include "app/jobs/JobRunner.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/widgets/feedback/SnackBar.h"
#include "i18n/Translation.h"
#include "output/kitchen/KitchenTicketPrinting.h"
#include "output/printer/PrintError.h"
#include "output/printer/PrinterSettings.h"
#include "screens/checkout/held/HeldSaleActions.h"
#include "screens/checkout/openbill/BillLines.h"
#include "screens/checkout/sell/CartPanel.h"
#include "screens/checkout/sell/SellScreen.h"
#include "screens/checkout/tables/TablesScreen.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <vector>

namespace mw {

namespace {

std::string tabPath(const Json& tab) {
    const Json id = tab.value("id", Json());
    return "/tabs/" + (id.is_string() ? id.get<std::string>() : id.dump());
}

}  // namespace

// Clears the sending flag however the send ends, unless the screen went with it.
class OpenBillController::SendingGuard {
  public:
    SendingGuard(SellScreenState& state, QPointer<SellScreen> screen)
        : state_(state), screen_(std::move(screen)) {
        state_.sendingToKitchen = true;
        state_.updateCart();
    }
    ~SendingGuard() {
        if (!screen_)
            return;
        state_.sendingToKitchen = false;
        state_.updateCart();
    }
    SendingGuard(const SendingGuard&) = delete;
    SendingGuard& operator=(const SendingGuard&) = delete;

  private:
    SellScreenState& state_;
    QPointer<SellScreen> screen_;
};

OpenBillController::OpenBillController(SellScreen& screen)
    : QObject(&screen), screen_(&screen), state_(screen.state()) {
    auto* timer = new QTimer(&state_);
    timer->setSingleShot(true);
    timer->setInterval(saveDelayMs);
    connect(timer, &QTimer::timeout, this, &OpenBillController::saveTab);
    state_.tabSaveTimer = timer;

    // The last changes reach the bill before the session or the program ends.
    connect(&state_.appState(), &AppState::signingOut, this, &OpenBillController::saveBeforeLeaving);
    connect(&state_.appState(), &AppState::closing, this, &OpenBillController::saveBeforeLeaving);
    // No window is left to ask from once the event loop ends.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &OpenBillController::flushTabSave);
}

bool OpenBillController::screenShown() const {
    return screen_ && screen_->isVisible();
}

void OpenBillController::showMessage(const QString& text) {
    if (screenShown())
        SnackBar::show(screen_, text);
}

bool OpenBillController::scheduleTabSave(bool immediate) {
    if (!state_.hasOpenTab())
        return true;
    state_.tabSaveTimer->stop();
    if (immediate)
        return saveTab();
    state_.tabSaveTimer->start();
    return true;
}

bool OpenBillController::flushTabSave() {
    if (!state_.tabSaveTimer || (!state_.tabSaveTimer->isActive() && !unsaved_))
        return true;
    state_.tabSaveTimer->stop();
    // At the program's end the app state may already be gone.
    if (AppState::instanceOrNull() != &state_.appState())
        return false;
    return saveTab();
}

bool OpenBillController::saveTab() {
    if (!state_.hasOpenTab()) {
        unsaved_ = false;
        return true;
    }
    const Json body = billSaveBody(state_.openTab, state_.cart);
    try {
        state_.appState().api().put(tabPath(state_.openTab), body);
        unsaved_ = false;
        return true;
    } catch (...) {
        // The server keeps its older copy; the cashier learns it, and the next save tries again.
        unsaved_ = true;
        lastSaveError_ = ScreenCall::errorText(std::current_exception());
        showMessage(mw::tr("The bill could not be saved") + QStringLiteral(": ") + lastSaveError_);
        return false;
    }
}

void OpenBillController::saveBeforeLeaving() {
    while (!flushTabSave()) {
        if (!screen_ || AppState::instanceOrNull() != &state_.appState())
            return;
        QWidget* parent = screen_->isVisible() ? screen_->window() : nullptr;
        QMessageBox ask(QMessageBox::Warning, mw::tr("Open bill"),
                        mw::tr("The bill could not be saved") + QStringLiteral(": ") + lastSaveError_,
                        QMessageBox::NoButton, parent);
        ask.setObjectName(QStringLiteral("billSaveFailed"));
        ask.setTextFormat(Qt::PlainText);
        QPushButton* retry = ask.addButton(mw::tr("Retry"), QMessageBox::AcceptRole);
        retry->setObjectName(QStringLiteral("billSaveRetry"));
        QPushButton* leave = ask.addButton(mw::tr("Leave without saving"), QMessageBox::RejectRole);
        leave->setObjectName(QStringLiteral("billSaveLeave"));
        ask.setDefaultButton(retry);
        ask.exec();
        if (ask.clickedButton() != retry) {
            unsaved_ = false;
            return;
        }
    }
}

void OpenBillController::loadTabIntoSale(const Json& bill) {
    if (!bill.is_object())
        return;
    // Whatever was waiting for the bill on the till goes out before the sale is replaced.
    flushTabSave();
    unsaved_ = false;
    state_.clearSale();
    state_.openTab = bill;
    if (auto lines = bill.find("lines"); lines != bill.end() && lines->is_array()) {
        for (const Json& line : *lines)
            state_.cart.push_back(cartLineOfBill(line, state_.catalog));
    }
    state_.updateCart();
}

Json OpenBillController::showTablesDialog() {
    return TablesScreen::pick(screen_);
}

void OpenBillController::pickTableTab() {
    // The bill in the cart is saved first; one that cannot be saved stays in the cart.
    if (!scheduleTabSave(true))
        return;
    const Json bill = showTablesDialog();
    if (!bill.is_object() || !screenShown())
        return;
    // A walk-in sale in the cart goes to the held sales, as F8 would put it, instead of being
    // dropped for the bill.
    if (!state_.hasOpenTab() && !state_.cart.empty()) {
        holdSale(*screen_);
        if (!screenShown())
            return;
    }
    loadTabIntoSale(bill);
    if (screen_)
        emit tableBillOpened();
}

void OpenBillController::sendToKitchen() {
    if (!state_.hasOpenTab() || state_.sendingToKitchen)
        return;
    // The flag keeps Send to kitchen disabled from here until the round is on paper.
    auto sending = std::make_shared<SendingGuard>(state_, screen_);
    state_.tabSaveTimer->stop();

    const std::string path = tabPath(state_.openTab);
    const std::string billKey = state_.openTabKey();
    ScreenCall::start(
        screen_, screen_->cartPanel()->button(QStringLiteral("kitchen")),
        [this, path] {
            ApiClient& api = state_.appState().api();
            api.put(path, billSaveBody(state_.openTab, state_.cart));
            return api.post(path + "/send", Json::object()).value("data", Json());
        },
        [this, billKey, sending](const Json& ticket) { takeSentRound(billKey, ticket, sending); },
        [this, sending](const QString& message) { showMessage(message); });
}

void OpenBillController::takeSentRound(const std::string& billKey, const Json& ticket,
                                       std::shared_ptr<SendingGuard> sending) {
    for (CartLine& line : state_.cart)
        line.sent = true;
    state_.updateCart();

    const PrinterSettings printer = loadKitchenPrinterSettings(appSettingsReply(state_.appState().api()));
    if (!isPrinterConfigured(printer)) {
        showMessage(mw::tr("Marked as sent. Set up a kitchen printer in Settings to print tickets."));
        return;
    }
    // The server counts the round as sent now, so its ticket is kept until it is on paper.
    state_.unprintedKitchenTickets[billKey].push_back(ticket);
    printKeptTickets(billKey, printer, std::move(sending));
}

void OpenBillController::reprintKitchenTickets() {
    if (!state_.hasOpenTab() || state_.sendingToKitchen)
        return;
    const std::string billKey = state_.openTabKey();
    if (!state_.unprintedKitchenTickets.count(billKey))
        return;
    printKeptTickets(billKey, loadKitchenPrinterSettings(appSettingsReply(state_.appState().api())),
                     std::make_shared<SendingGuard>(state_, screen_));
}

namespace {

// What a print of kept tickets ended with: how many printed, in order, and why the next did not.
struct KitchenPrintResult {
    std::size_t printed = 0;
    QString failure;
};

QString kitchenFailureText(const std::exception& e) {
    if (const auto* print = dynamic_cast<const PrintError*>(&e))
        return print->message();
    return QString::fromUtf8(e.what());
}

QString kitchenPrintFailed(const QString& reason) {
    return mw::tr("Sent, but the kitchen printer failed") + QStringLiteral(": ") + reason;
}

}  // namespace

void OpenBillController::printKeptTickets(const std::string& billKey, const PrinterSettings& printer,
                                          std::shared_ptr<SendingGuard> sending) {
    const std::vector<Json> tickets = state_.unprintedKitchenTickets[billKey];
    // The jobs are made here (fonts and pictures belong to this thread); only the sending waits.
    std::vector<PrintJob> jobs;
    QString failure;
    try {
        for (const Json& ticket : tickets)
            jobs.push_back(kitchenTicketPrintJob(ticket, printer));
    } catch (const std::exception& e) {
        failure = kitchenFailureText(e);
    }
    if (!failure.isEmpty()) {
        showMessage(kitchenPrintFailed(failure));
        return;
    }
    std::function<KitchenPrintResult()> send = [jobs] {
        KitchenPrintResult result;
        try {
            for (const PrintJob& job : jobs) {
                job.send();
                ++result.printed;
            }
        } catch (const std::exception& e) {
            result.failure = kitchenFailureText(e);
        }
        return result;
    };
    JobRunner::run<KitchenPrintResult>(
        this, std::move(send),
        [this, billKey, sending](const JobRunner::Outcome<KitchenPrintResult>& outcome) {
            if (!screen_)
                return;
            const KitchenPrintResult result = outcome.get();
            // The bill may have been paid meanwhile; then nothing of it is kept.
            if (auto kept = state_.unprintedKitchenTickets.find(billKey);
                kept != state_.unprintedKitchenTickets.end()) {
                auto& waiting = kept->second;
                waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                     result.printed, waiting.size())));
                if (waiting.empty())
                    state_.unprintedKitchenTickets.erase(kept);
            }
            if (!result.failure.isEmpty())
                showMessage(kitchenPrintFailed(result.failure));
            else
                showMessage(mw::tr("Sent to the kitchen."));
        });
}

bool OpenBillController::leaveTabOpen() {
    if (!state_.hasOpenTab())
        return false;
    if (!scheduleTabSave(true))
        return false;
    state_.clearSale();
    return true;
}

}  // namespace mw
