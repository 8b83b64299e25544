/*
 * Builds a modal dialog on the stack, runs it and turns its outcome into an optional PIN. The
 * caller is held in ask until the dialog closes. The PIN is not checked here: the caller sends it
 * on and, if it is refused, can ask again with refusal set.
 */
#include "app/kit/ApprovalPrompt.h"

#include "app/frame/NavIcons.h"
#include "app/kit/DialogParts.h"
#include "app/kit/FocusOrder.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "i18n/Translation.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mw {

std::optional<QString> ApprovalPrompt::ask(QWidget* context, const QString& message, bool refusal) {
    QDialog dialog(context);
    dialog.setObjectName(QStringLiteral("managerApprovalDialog"));
    FocusOrder::follow(&dialog);
    auto* column = new QVBoxLayout(&dialog);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    QLabel* heading =
        addDialogHeading(&dialog, column, mw::tr("Manager approval"), QStringLiteral("approvalTitle"));
    // The shield in front of the title.
    column->removeWidget(heading);
    // removeWidget took the heading out of the layout without deleting it, so it can join the
    // shield in this row, which then takes the top place in the column.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* shield = new QLabel(&dialog);
    shield->setObjectName(QStringLiteral("approvalShield"));
    // The colour is drawn into the pixmap, so a new theme needs a new pixmap.
    onThemeChange(shield, [shield](const Theme&) {
        shield->setPixmap(NavIcons::pixmap(NavIcons::AdminShield, 22, toneTextColor(Tone::brand),
                                           shield->devicePixelRatioF()));
    });
    titleRow->addWidget(shield);
    titleRow->addWidget(heading, 1);
    column->insertLayout(0, titleRow);
    dialog.setWindowTitle(mw::tr("Manager approval"));
    // 340 for the content plus the left and right margins of 20 each, 380 in all.
    dialog.setFixedWidth(340 + 40);

    auto* text = new QLabel(InterfaceDirection::percentsLeftToRight(message), &dialog);
    text->setObjectName(QStringLiteral("approvalMessage"));
    // Plain text keeps any markup in the message from being interpreted.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    setThemedStyleSheet(text, [refusal](const Theme& t) {
        return QStringLiteral("color: %1;").arg((refusal ? t.colors.error : t.colors.text).name());
    });
    column->addWidget(text);

    column->addWidget(new QLabel(mw::tr("Manager PIN"), &dialog));
    auto* pin = new QLineEdit(&dialog);
    pin->setObjectName(QStringLiteral("approval_pin"));
    pin->setEchoMode(QLineEdit::Password);
    pin->setMaxLength(8);
    pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    column->addWidget(pin);

    QPushButton* approve = addDialogButtons(&dialog, column, QStringLiteral("approval"), mw::tr("Approve"));
    QObject::connect(approve, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(pin, &QLineEdit::returnPressed, &dialog, &QDialog::accept);
    pin->setFocus();

    const bool approved = dialog.exec() == QDialog::Accepted;
    // Trimming comes before the empty test, so a PIN of blanks alone counts as none.
    QString typed = pin->text().trimmed();
    // The field's copy goes with the dialog; only the caller's copy lives on, for one request.
    pin->clear();
    // Cancelling and leaving the field empty give the same answer; the caller cannot tell them
    // apart.
    if (!approved || typed.isEmpty())
        return std::nullopt;
    return typed;
}

}  // namespace mw
