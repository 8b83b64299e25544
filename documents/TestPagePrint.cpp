/*
 * Sends a printer test page and reports the result through one callback. A job that cannot be made
 * is reported at once, before the function returns; otherwise the report follows the worker's
 * send.
 */
#include "documents/TestPagePrint.h"

#include "app/jobs/JobRunner.h"
#include "i18n/Translation.h"
#include "output/printer/PrintError.h"
#include "output/printer/PrintJob.h"
#include "output/printing/ReceiptPrinting.h"

#include <QAbstractButton>

#include <exception>

namespace mw {

namespace {

QString testPageFailure(const std::exception& error) {
    if (const auto* print = dynamic_cast<const PrintError*>(&error))
        return print->message();
    return mw::tr("Could not print: ") + QString::fromUtf8(error.what());
}

}  // namespace

void printTestPageFrom(QAbstractButton* button, const PrinterSettings& settings, const QString& title,
                       std::function<void(const std::optional<QString>& failure)> done) {
    // With no button, or one already disabled, done is not called at all, so a caller cannot count
    // on an answer.
    if (!button || !button->isEnabled())
        return;
    // Calling an empty std::function throws, so a caller that passes none is simply not told.
    const auto tell = [done = std::move(done)](const std::optional<QString>& failure) {
        if (done)
            done(failure);
    };
    PrintJob job;
    try {
        job = testPagePrintJob(settings, title);
    } catch (const std::exception& error) {
        tell(testPageFailure(error));
        return;
    }
    std::function<bool()> send = [job] {
        job.send();
        return true;
    };
    JobRunner::runFrom<bool>(button, std::move(send), [tell](const JobRunner::Outcome<bool>& outcome) {
        try {
            outcome.get();
            tell(std::nullopt);
        } catch (const std::exception& error) {
            tell(testPageFailure(error));
        }
    });
}

}  // namespace mw
