#pragma once
// The printer test page from a settings form's button: the job is made on the window's thread
// and handed to the printer on a worker, so a printer that does not answer never holds the
// window. The button is busy until the printer has answered.
#include "output/printer/PrinterSettings.h"

#include <QString>

#include <functional>
#include <optional>

class QAbstractButton;

namespace mw {

// done gets nothing when the page went, else the text to show: a printer's own message alone,
// any other error after "Could not print: ". It is not called once the button has gone.
void printTestPageFrom(QAbstractButton* button, const PrinterSettings& settings, const QString& title,
                       std::function<void(const std::optional<QString>& failure)> done);

}  // namespace mw
