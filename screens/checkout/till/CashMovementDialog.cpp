/*
 * Collects one cash movement, out of or into the till, and hands it to the app state to record.
 * The two side buttons keep type_ in step with what is checked, and save() combines type_ with the
 * amount and the reason. A success accepts the dialog, while a failure leaves it open with the
 * message in error_. showCashMovementDialog() runs it modally and returns nothing, because the
 * outcome lives in the app state.
 */
#include "screens/checkout/till/CashMovementDialog.h"

#include "app/kit/FocusOrder.h"
#include "app/kit/NumberField.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/forms/MoneyLineEdit.h"
#include "i18n/Translation.h"
#include "screens/checkout/dialogs/TillDialogParts.h"
#include "screens/checkout/till/TillFormParts.h"
#include "screens/checkout/till/TillIcons.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace mw {

// The app state is kept by reference and is used by the running call too, so it must outlive both
// the dialog and that call.
CashMovementDialog::CashMovementDialog(AppState& appState, const QString& currencySymbol, QWidget* parent)
    : QDialog(parent), appState_(appState) {
    setObjectName(QStringLiteral("cashMovementDialog"));
    FocusOrder::follow(this);
    setFixedWidth(380);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    addDialogHeading(this, column, mw::tr("Cash in / out"), QStringLiteral("cashMovementTitle"));

    // Exactly one side is chosen at any time.
    outChoice_ = new QPushButton(mw::tr("Take cash out"), this);
    outChoice_->setObjectName(QStringLiteral("cashOutChoice"));
    inChoice_ = new QPushButton(mw::tr("Put cash in"), this);
    inChoice_->setObjectName(QStringLiteral("cashInChoice"));
    auto* group = new QButtonGroup(this);
    // Checking one button unchecks the other, and pressing the checked one again leaves it
    // checked.
    group->setExclusive(true);
    auto* choices = new QHBoxLayout;
    choices->setSpacing(0);
    for (QPushButton* b : {outChoice_, inChoice_}) {
        b->setCheckable(true);
        b->setProperty("variant", QStringLiteral("outlined"));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(b);
        choices->addWidget(b);
    }
    // leading marks the button that comes first in reading order. Left to right, "out" (true ==
    // true) gets the rounded left corners and "in" (false == true) the right ones; right to left
    // the comparisons turn out the other way and the corners swap.
    const auto styleChoice = [](QPushButton* b, bool leading) {
        setThemedStyleSheet(b, [leading](const Theme& t) {
            // An alpha of 36 out of 255 is 0.141, written into the style sheet as 0.14: a faint
            // wash of the primary colour behind the checked side.
            const QColor tint =
                QColor(t.colors.primary.red(), t.colors.primary.green(), t.colors.primary.blue(), 36);
            // Square inner corners so the two read as one control; the style sheet's
            // corners are physical, so the interface direction picks the outer side.
            const bool left = leading == (t.direction == Qt::LeftToRight);
            return QStringLiteral(
                       "QPushButton { border-radius: 0; %1 }"
                       " QPushButton:checked { background: %2; color: %3; border-color: %3; }")
                .arg(left
                         ? QStringLiteral("border-top-left-radius: 10px; border-bottom-left-radius: 10px;")
                         : QStringLiteral("border-top-right-radius: 10px; border-bottom-right-radius: 10px;"))
                .arg(QStringLiteral("rgba(%1, %2, %3, %4)")
                         .arg(tint.red())
                         .arg(tint.green())
                         .arg(tint.blue())
                         .arg(tint.alphaF(), 0, 'f', 2))
                .arg(t.colors.primary.name());
        });
    };
    styleChoice(outChoice_, true);
    styleChoice(inChoice_, false);
    // The icons are made in the theme's text colour, so a change of theme needs new ones; the
    // style sheets above are renewed on their own.
    onThemeChange(this, [this](const Theme& t) {
        outChoice_->setIcon(TillIcons::icon(TillIcons::ArrowUpRight, 18, t.colors.text));
        inChoice_->setIcon(TillIcons::icon(TillIcons::ArrowDownLeft, 18, t.colors.text));
    });
    // Checked before the handlers are connected, so choose() does not run for it. That works
    // because type_ starts as "out"; change one of the two and the other must follow.
    outChoice_->setChecked(true);
    // A switch emits toggled twice, off for the old side and on for the new one. Only the "on" is
    // acted upon, so the order of the two does not matter.
    connect(outChoice_, &QPushButton::toggled, this, [this](bool on) {
        if (on)
            choose(QStringLiteral("out"));
    });
    connect(inChoice_, &QPushButton::toggled, this, [this](bool on) {
        if (on)
            choose(QStringLiteral("in"));
    });
    column->addLayout(choices);

    amount_ = new MoneyLineEdit(currencySymbol, this);
    amount_->setObjectName(QStringLiteral("cashAmountEdit"));
    TillFormParts::addField(column, mw::tr("Amount"), amount_, "cashAmountLabel");

    reason_ = new QLineEdit(this);
    reason_->setObjectName(QStringLiteral("cashReasonEdit"));
    TillFormParts::addField(column, mw::tr("Reason (e.g. supplier paid in cash)"), reason_,
                            "cashReasonLabel");

    error_ = TillFormParts::errorLine(this, "cashMovementError");
    column->addWidget(error_);

    column->addSpacing(4);
    saveButton_ = addDialogButtons(this, column, QStringLiteral("cashMovement"), mw::tr("Save"),
                                   QStringLiteral("cashMovementSave"));
    connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
    NumberField::watch(amount_, saveButton_);
    DialogFit::followLayoutHeight(this);
}

void CashMovementDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The side buttons were created first, yet the amount gets the focus, so a figure can be typed
    // at once.
    amount_->setFocus(Qt::OtherFocusReason);
}

void CashMovementDialog::choose(const QString& type) {
    type_ = type;
}

void CashMovementDialog::save() {
    // The backend's rules decide what may be recorded: a blank amount goes as 0; a text that
    // reads as no number is not sent at all.
    if (NumberField::holdsNoNumber(amount_))
        return;
    const double amount = amount_->amount().value_or(0);
    // A reason made of spaces alone goes out as an empty one.
    const QString reason = reason_->text().trimmed();
    // The side, amount and reason are copied into the call, so what is recorded is what stood
    // there when Save was pressed. The call answers with an empty value, as the dialog needs only
    // to know that it succeeded.
    ScreenCall::start(
        this, saveButton_,
        [&app = appState_, type = type_, amount, reason] {
            app.recordCashMovement(type, amount, reason);
            return Json();
        },
        [this](const Json&) { accept(); },
        [this](const QString& message) { TillFormParts::showError(error_, message); });
}

void showCashMovementDialog(QWidget* context, AppState& appState, const QString& currencySymbol) {
    // The context may be destroyed while exec() runs and take the dialog with it. The guarded
    // pointer is then null, and deleting null does nothing.
    QPointer<CashMovementDialog> dialog = new CashMovementDialog(appState, currencySymbol, context);
    dialog->exec();
    delete dialog;
}

}  // namespace mw
