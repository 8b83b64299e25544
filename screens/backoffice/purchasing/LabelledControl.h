#pragma once
// Small layout pieces of the purchasing dialogs: a control with its label above it, and a
// scrolling body that shows the dialog's background.
#include <QString>

class QWidget;

namespace mw {

QWidget* labelledControl(const QString& label, QWidget* control, QWidget* parent);
// Lets the dialog's own background show through a scrolling body and the area around it.
void clearScrollBackground(QWidget* body);

}  // namespace mw
