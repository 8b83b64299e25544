/*
 * Asks for one line of text in a modal dialog; kitchenNoteDialog creates it, waits for the answer,
 * reads the note and deletes the dialog.
 */
#include "screens/checkout/openbill/KitchenNoteDialog.h"

#include "app/kit/FocusOrder.h"
#include "i18n/Translation.h"
#include "screens/checkout/dialogs/TillDialogParts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace mw {

KitchenNoteDialog::KitchenNoteDialog(const QString& lineName, const QString& note, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("kitchenNoteDialog"));
    FocusOrder::follow(this);
    setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    addDialogHeading(this, layout, lineName, QStringLiteral("kitchenNoteTitle"));

    auto* label = new QLabel(mw::tr("Note for the kitchen"), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    // The old note is cut to the limit that typing also obeys, so a stored note of 130 characters
    // opens with its first 120.
    field_ = new QLineEdit(note.left(maxLength), this);
    field_->setObjectName(QStringLiteral("kitchen_note_input"));
    field_->setAccessibleName(mw::tr("Note for the kitchen"));
    field_->setPlaceholderText(mw::tr("No onions"));
    field_->setMaxLength(maxLength);
    label->setBuddy(field_);
    layout->addWidget(field_);

    QPushButton* save = addDialogButtons(this, layout, QStringLiteral("kitchen_note"), mw::tr("Save"));
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    // Enter in the field accepts just as the Save button does.
    connect(field_, &QLineEdit::returnPressed, this, &QDialog::accept);
    field_->setFocus();
}

QString KitchenNoteDialog::note() const {
    return field_->text().trimmed();
}

std::optional<QString> kitchenNoteDialog(QWidget* parent, const QString& lineName, const QString& note) {
    // exec runs its own event loop, in which the parent can be destroyed and take this child
    // dialog along. The QPointer then turns null, which is checked before the dialog is touched
    // again.
    QPointer<KitchenNoteDialog> dialog = new KitchenNoteDialog(lineName, note, parent);
    const int code = dialog->exec();
    if (!dialog)
        return std::nullopt;
    std::optional<QString> typed;
    // Read before the delete below, since the text lives in the dialog's field.
    if (code == QDialog::Accepted)
        typed = dialog->note();
    delete dialog;
    return typed;
}

}  // namespace mw
