/*
 * Posts a request and, when the server wants a manager's approval, asks for the PIN and posts
 * again with it. postWithApproval drives the loop, asksForApproval picks the refusals that lead to
 * the prompt, and askManagerApproval shows the prompt with the server's message. The rest of the
 * body stays the same from one try to the next.
 */
#include "screens/checkout/complete/ManagerApproval.h"

#include "app/client/ApiClient.h"
#include "app/frame/NavIcons.h"
#include "app/i18n/Translation.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "screens/checkout/dialogs/TillDialogParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace mw {

namespace {

// The QPointer turns null when the widget is destroyed, so this can be asked after the prompt's
// event loop.
bool stillShown(const QPointer<QWidget>& context) {
    return context && context->isVisible();
}

// A refusal that carries field errors is not about approval, whatever its code.
bool asksForApproval(const ApiError& e) {
    return e.errors.is_null() && e.code && (*e.code == "approval_required" || *e.code == "invalid_pin");
}

}  // namespace

std::optional<QString> askManagerApproval(QWidget* context, const QString& message) {
    QDialog dialog(context);
    dialog.setObjectName(QStringLiteral("managerApprovalDialog"));
    auto* column = new QVBoxLayout(&dialog);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    QLabel* heading = addDialogHeading(&dialog, column, mw::tr("Manager approval"), QStringLiteral("approvalTitle"));
    // The shield in front of the title.
    column->removeWidget(heading);
    // removeWidget takes the heading out of the layout but leaves the label alive, so it can go
    // back in at the top beside the shield.
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* shield = new QLabel(&dialog);
    shield->setObjectName(QStringLiteral("approvalShield"));
    // A pixmap has its colour painted in, so it is drawn anew for a changed theme.
    onThemeChange(shield, [shield](const Theme&) {
        shield->setPixmap(NavIcons::pixmap(NavIcons::AdminShield, 22, toneTextColor(Tone::brand),
                                           shield->devicePixelRatioF()));
    });
    titleRow->addWidget(shield);
    titleRow->addWidget(heading, 1);
    column->insertLayout(0, titleRow);
    dialog.setWindowTitle(mw::tr("Manager approval"));
    dialog.setFixedWidth(340 + 40);

    auto* text = new QLabel(message, &dialog);
    text->setObjectName(QStringLiteral("approvalMessage"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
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
    // Taken before the field is cleared, or there would be nothing left to return.
    QString typed = pin->text().trimmed();
    // The field's copy goes with the dialog; only the caller's copy lives on, for one request.
    pin->clear();
    if (!approved || typed.isEmpty())
        return std::nullopt;
    return typed;
}

Json postWithApproval(QWidget* context, ApiClient& api, const std::string& path, const Json& body) {
    const QPointer<QWidget> guard(context);
    Json request = body;
    // A first post refused with approval_required brings up the prompt; a wrong PIN comes back as
    // invalid_pin and asks again. The loop ends with a reply, another error, a cancelled prompt or
    // a screen no longer shown.
    for (;;) {
        try {
            return api.post(path, request);
        } catch (const ApiError& e) {
            if (!asksForApproval(e) || !stillShown(guard))
                throw;
            std::optional<QString> pin = askManagerApproval(context, QString::fromStdString(e.message));
            if (!pin)
                throw ApiError(403, mw::tr("Approval cancelled.").toStdString());
            // The screen can go away during the prompt; the server's refusal is then passed on and
            // nothing more is posted.
            if (!stillShown(guard))
                throw;
            // Overwrites the PIN of the try before, so only the latest one is sent.
            request["approver_pin"] = pin->toStdString();
            // The request has its own copy by now, so blanking this one leaves the next post
            // unchanged.
            pin->fill(QLatin1Char(' '));
        }
    }
}

}  // namespace mw
