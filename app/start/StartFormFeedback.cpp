#include "app/start/StartFormFeedback.h"

#include <QAbstractButton>
#include <QLabel>

namespace mw {

void showSubmitBusy(QAbstractButton* button, QWidget* spinner, const QString& label, bool busy) {
    button->setEnabled(!busy);
    button->setText(busy ? QString() : label);
    spinner->setVisible(busy);
}

void showFormError(QLabel* text, QWidget* box, const QString& error) {
    text->setText(error);
    box->setVisible(!error.isEmpty());
}

}  // namespace mw
