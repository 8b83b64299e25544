#pragma once
// What the sign-in and shop set-up forms share: their main button while the request runs
// (disabled, its label giving way to the spinner), their error line, and the row that centres
// the form on the page.
#include <QString>

class QAbstractButton;
class QColor;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace mw {

class BusySpinner;

// The spinner in the middle of the button, hidden until the form is busy.
BusySpinner* addButtonSpinner(QAbstractButton* button, const QColor& colour);

void showSubmitBusy(QAbstractButton* button, QWidget* spinner, const QString& label, bool busy);
// The text in its label, and the box around it (the label itself where there is none) shown
// only while there is one.
void showFormError(QLabel* text, QWidget* box, const QString& error);
// A row holding the widget between two equal stretches: it takes the width it may have, centred.
QHBoxLayout* centredRow(QWidget* widget);

}  // namespace mw
