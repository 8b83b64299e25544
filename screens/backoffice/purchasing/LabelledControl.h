#pragma once
// A control with its label above it, as the purchasing dialogs lay out their small fields.
#include <QString>

class QWidget;

namespace mw {

QWidget* labelledControl(const QString& label, QWidget* control, QWidget* parent);

}  // namespace mw
