#pragma once
// What the sign-in and shop set-up forms share: their main button while the request runs
// (disabled, its label giving way to the spinner), and their error line.
#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

namespace mw {

void showSubmitBusy(QAbstractButton* button, QWidget* spinner, const QString& label, bool busy);
// The text in its label, and the box around it (the label itself where there is none) shown
// only while there is one.
void showFormError(QLabel* text, QWidget* box, const QString& error);

}  // namespace mw
