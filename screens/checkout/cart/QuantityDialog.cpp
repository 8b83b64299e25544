/*
 * Asks the cashier for a quantity in a modal dialog and hands back the number, or nothing. Both
 * ask functions go through runQuantityDialog, which owns the dialog for the length of the
 * question. They differ in what they do with the answer: a weight is rounded and must be above 0,
 * while a line's new quantity is passed on as typed for the caller to apply.
 */
#include "screens/checkout/cart/QuantityDialog.h"

#include "app/kit/FocusOrder.h"
#include "app/kit/NumberField.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/checkout/cart/CartQuantity.h"
#include "screens/checkout/dialogs/TillDialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace mw {

QuantityDialog::QuantityDialog(const QString& title, const QString& initialText, const QString& unit,
                               const QString& okLabel, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("quantityDialog"));
    FocusOrder::follow(this);
    setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    addDialogHeading(this, layout, title, QStringLiteral("quantityTitle"));

    auto* label = new QLabel(mw::tr("Quantity"), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);

    auto* row = new QHBoxLayout();
    field_ = new QLineEdit(initialText, this);
    field_->setObjectName(QStringLiteral("quantity_input"));
    field_->setAccessibleName(mw::tr("Quantity"));
    field_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    label->setBuddy(field_);
    row->addWidget(field_, 1);
    if (!unit.isEmpty()) {
        auto* unitLabel = new QLabel(unit, this);
        unitLabel->setObjectName(QStringLiteral("quantityUnit"));
        unitLabel->setTextFormat(Qt::PlainText);
        row->addWidget(unitLabel);
    }
    layout->addLayout(row);

    QPushButton* ok = addDialogButtons(this, layout, QStringLiteral("quantity"), okLabel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    NumberField::watch(field_, ok);
    // Return does not go through the OK button, so it makes its own check that the field holds a
    // number.
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        if (!NumberField::holdsNoNumber(field_))
            accept();
    });
    // With the old quantity selected, the first key typed replaces it.
    field_->selectAll();
    field_->setFocus();
}

std::optional<double> QuantityDialog::value() const {
    return parseMoney(field_->text());
}

namespace {

// Runs the dialog; nothing when it was cancelled or its parent went away meanwhile.
std::optional<double> runQuantityDialog(QWidget* parent, const QString& title, const QString& initial,
                                        const QString& unit, const QString& okLabel) {
    // exec() runs its own event loop, in which the parent can be destroyed and take the dialog
    // with it; the QPointer then turns null.
    QPointer<QuantityDialog> dialog = new QuantityDialog(title, initial, unit, okLabel, parent);
    const int code = dialog->exec();
    if (!dialog)
        return std::nullopt;
    // Read before the delete, as the text lives in the dialog's field.
    const std::optional<double> value = code == QDialog::Accepted ? dialog->value() : std::nullopt;
    delete dialog;
    return value;
}

}  // namespace

std::optional<double> askWeighedQuantity(QWidget* parent, const QString& productName, const QString& unit) {
    const auto typed = runQuantityDialog(parent, productName, QString(), unit, mw::tr("Add"));
    if (!typed)
        return std::nullopt;
    // A typed 0.0004 rounds to 0 and so counts as no answer.
    const double q = roundQuantity(*typed);
    if (q <= 0)
        return std::nullopt;
    return q;
}

// A 0 must get through here, since it is how the cashier removes the line.
std::optional<double> askLineQuantity(QWidget* parent, const QString& lineName, double current) {
    return runQuantityDialog(parent, lineName, quantityInputText(current), QString(), mw::tr("Apply"));
}

}  // namespace mw
