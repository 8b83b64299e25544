/*
 * Turns a sale id into a receipt on screen or on the receipt printer. Both routes that start from
 * a sale id fetch the receipt data and the printer settings from the API, and look again after
 * each reply whether the screen is still shown. One then builds the receipt and opens the dialog;
 * the other prints straight away. Printing makes the job on the calling thread, sends it on a
 * worker, and reports through a guarded pointer to the screen.
 */
#include "documents/ReceiptFlow.h"

#include "app/jobs/JobRunner.h"
#include "app/state/AppState.h"
#include "app/widgets/feedback/SnackBar.h"
#include "documents/ReceiptDialog.h"
#include "documents/ShopLogo.h"
#include "i18n/Translation.h"
#include "output/printer/PrintError.h"
#include "output/printing/ReceiptPrinting.h"
#include "output/receipt/ReceiptBuilder.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <string>

namespace mw {

namespace {

// The more specific types are tried first, since what() is only the fallback for errors that carry
// no message of their own kind.
QString errorText(const std::exception& error) {
    if (const auto* print = dynamic_cast<const PrintError*>(&error))
        return print->message();
    if (const auto* api = dynamic_cast<const ApiError*>(&error))
        return QString::fromStdString(api->message);
    return QString::fromUtf8(error.what());
}

// The QPointer turns null when the widget is destroyed, so the visibility test never touches a
// deleted screen.
bool stillShown(const QPointer<QWidget>& screen) {
    return screen && screen->isVisible();
}

void tell(const QPointer<QWidget>& screen, const QString& text) {
    if (screen)
        SnackBar::show(screen, text);
}

// A receipt that did not print stays told until it is read: the customer may be waiting for it.
void tellFailure(const QPointer<QWidget>& screen, const QString& text) {
    if (screen)
        SnackBar::showFailure(screen, text);
}

// Throws on a reply of the wrong shape, so callers handle it in the same catch as a failed
// request.
Json receiptDataOf(AppState& state, std::int64_t saleId) {
    const Json reply = state.api().get("/sales/" + std::to_string(saleId) + "/receipt");
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_object())
        throw std::runtime_error("The reply holds no receipt.");
    return reply["data"];
}

}  // namespace

void printReceiptWithFeedback(QWidget* screen, const Json& receiptData, const PrinterSettings& settings,
                              bool quiet, QAbstractButton* button) {
    const QPointer<QWidget> area(screen);
    PrintJob job;
    try {
        // A job that cannot be made is told here and nothing reaches the worker.
        job = receiptPrintJob(receiptData, settings, currentShopLogo());
    } catch (const std::exception& error) {
        tellFailure(area, mw::tr("Could not print: ") + errorText(error));
        return;
    }
    // The job is captured by copy because this function returns before the worker has sent it. The
    // true only gives the outcome a value; failure travels as an exception.
    std::function<bool()> send = [job] {
        job.send();
        return true;
    };
    const auto done = [area, quiet](const JobRunner::Outcome<bool>& outcome) {
        try {
            // An error from the worker comes out of get(), so the success message after it is
            // reached only when the send went through.
            outcome.get();
            if (!quiet)
                tell(area, mw::tr("Sent to the receipt printer."));
        } catch (const std::exception& error) {
            tellFailure(area, mw::tr("Could not print: ") + errorText(error));
        } catch (...) {
            tellFailure(area, mw::tr("Could not print: ") + mw::tr("Unknown error"));
        }
    };
    if (button)
        JobRunner::runFrom<bool>(button, std::move(send), done);
    else
        JobRunner::run<bool>(screen, std::move(send), done);
}

void showSaleReceipt(QWidget* screen, std::int64_t saleId) {
    const QPointer<QWidget> guard(screen);
    const auto cannotLoad = [&guard](const QString& why) {
        if (stillShown(guard))
            tell(guard, mw::tr("Could not load the receipt: ") + why);
    };
    // Declared outside the try so that the dialog runs after it: an error while the dialog is open
    // is not reported as a failed load.
    Json data;
    PrinterSettings settings;
    ReceiptDocument receipt;
    try {
        AppState& state = AppState::instance();
        data = receiptDataOf(state, saleId);
        if (!stillShown(guard))
            return;
        settings = loadPrinterSettings(appSettingsReply(state.api()), "printer");
        if (!stillShown(guard))
            return;
        receipt = buildReceipt(data, receiptLabels());
    } catch (const std::exception& error) {
        cannotLoad(errorText(error));
        return;
    } catch (...) {
        cannotLoad(mw::tr("Unknown error"));
        return;
    }
    showReceiptDialog(guard, data, settings, receipt);
}

void printReceiptAfterSale(QWidget* screen, std::int64_t saleId) {
    const QPointer<QWidget> guard(screen);
    // With the screen as its context, the timer's call is dropped if the screen is destroyed
    // first; the guard inside covers a screen that is merely hidden.
    QTimer::singleShot(0, screen, [guard, saleId] {
        if (!stillShown(guard))
            return;
        try {
            AppState& state = AppState::instance();
            const PrinterSettings settings = loadPrinterSettings(appSettingsReply(state.api()), "printer");
            // Settled before the receipt is fetched, so a shop that does not print after each sale
            // costs no receipt request.
            if (!settings.autoprint || !isPrinterConfigured(settings))
                return;
            const Json data = receiptDataOf(state, saleId);
            if (stillShown(guard))
                printReceiptWithFeedback(guard, data, settings, true);
        } catch (const std::exception& error) {
            if (stillShown(guard))
                tellFailure(guard, mw::tr("Could not print: ") + errorText(error));
        } catch (...) {
            if (stillShown(guard))
                tellFailure(guard, mw::tr("Could not print: ") + mw::tr("Unknown error"));
        }
    });
}

}  // namespace mw
