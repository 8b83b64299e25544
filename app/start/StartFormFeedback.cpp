/*
 * These functions work on widgets the caller passes in and keep no state between calls, so a form
 * hands over the same button, spinner and label when its request starts and when it ends.
 */
#include "app/start/StartFormFeedback.h"

#include "app/widgets/feedback/BusySpinner.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>

namespace mw {

BusySpinner* addButtonSpinner(QAbstractButton* button, const QColor& colour) {
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new BusySpinner(colour, 18, button);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    spinner->hide();
    return spinner;
}

void showSubmitBusy(QAbstractButton* button, QWidget* spinner, const QString& label, bool busy) {
    button->setEnabled(!busy);
    // The button's own text is blanked while busy, so the caller must pass the label again to
    // restore it.
    button->setText(busy ? QString() : label);
    spinner->setVisible(busy);
}

void showFormError(QLabel* text, QWidget* box, const QString& error) {
    text->setText(error);
    box->setVisible(!error.isEmpty());
}

QHBoxLayout* centredRow(QWidget* widget) {
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(widget, 1000);
    row->addStretch(1);
    return row;
}

}  // namespace mw
