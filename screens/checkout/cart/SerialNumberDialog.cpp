/*
 * Asks for one serial number in a modal dialog and hands back its text without outer spaces.
 * Return and the Add button both accept, even with an empty field; askSerialNumber is what turns
 * an empty answer into none.
 */
#include "screens/checkout/cart/SerialNumberDialog.h"

#include "app/kit/FocusOrder.h"
#include "i18n/Translation.h"
#include "screens/checkout/dialogs/TillDialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace mw {

SerialNumberDialog::SerialNumberDialog(const QString& productName, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("serialNumberDialog"));
    FocusOrder::follow(this);
    setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    addDialogHeading(this, layout, productName, QStringLiteral("serialTitle"));

    auto* label = new QLabel(mw::tr("Serial number / IMEI"), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("serial_input"));
    field_->setAccessibleName(mw::tr("Serial number / IMEI"));
    label->setBuddy(field_);
    layout->addWidget(field_);

    QPushButton* ok = addDialogButtons(this, layout, QStringLiteral("serial"), mw::tr("Add"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(field_, &QLineEdit::returnPressed, this, &QDialog::accept);
    field_->setFocus();
}

QString SerialNumberDialog::serial() const {
    return field_->text().trimmed();
}

std::optional<QString> askSerialNumber(QWidget* parent, const QString& productName) {
    // The parent may be destroyed while exec() runs, and the dialog with it; the QPointer shows
    // that, and nothing is then read or deleted.
    QPointer<SerialNumberDialog> dialog = new SerialNumberDialog(productName, parent);
    const int code = dialog->exec();
    if (!dialog)
        return std::nullopt;
    // Copied out before the dialog and its field are deleted.
    const QString serial = dialog->serial();
    delete dialog;
    // A text of spaces only is trimmed to empty, so it ends like a cancelled dialog.
    if (code != QDialog::Accepted || serial.isEmpty())
        return std::nullopt;
    return serial;
}

}  // namespace mw
