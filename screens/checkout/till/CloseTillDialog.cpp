/*
 * Takes the cash counted in the drawer, compares it with the amount expected and closes the till
 * through the app state. Each edit of the count runs redraw(), which rewrites the difference line
 * and allows confirming only while the count reads as a number. closeTill() sends the count and
 * the note, then keeps the answered shift for the caller and accepts. showCloseTillDialog()
 * supplies the expected amount from the current shift and, once the dialog is gone, shows the
 * report of the closed one.
 */
#include "screens/checkout/till/CloseTillDialog.h"

#include "app/kit/FocusOrder.h"
#include "app/kit/NumberField.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/Tone.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/forms/MoneyLineEdit.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/checkout/dialogs/TillDialogParts.h"
#include "screens/checkout/till/TillFigures.h"
#include "screens/checkout/till/TillFormParts.h"
#include "screens/checkout/till/TillReportDialog.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mw {

namespace {

// Within half a cent counts as balanced.
constexpr double kBalancedWithin = 0.005;

// counted - expected without the noise of binary fractions: 135.005 - 135 is 0.005, not
// 0.0049999, so it is not taken for balanced.
double differenceOf(double counted, double expected) {
    // Nine places are far finer than the half-cent limit, so the rounding removes noise and no
    // real difference.
    return roundPlaces(9, counted - expected);
}

}  // namespace

// No count gives an empty text, which redraw() takes as the sign to hide the line.
QString CloseTillDialog::differenceText(std::optional<double> counted, double expected) {
    if (!counted)
        return {};
    const double d = differenceOf(*counted, expected);
    // The limit itself is outside: with 100 expected, 100.004 is balanced, 100.005 is over, and
    // 99.50 is short by 0.50.
    if (std::fabs(d) < kBalancedWithin)
        return mw::tr("Balanced with the till records.");
    // The wording says which way it differs, so the amount goes in without a sign.
    return mw::tr(d > 0 ? "Over by {amount} against the records." : "Short by {amount} against the records.",
                  {{"amount", InterfaceDirection::leftToRightRun(formatMoney(std::fabs(d))).toStdString()}});
}

CloseTillDialog::CloseTillDialog(AppState& appState, const QString& currencySymbol, double expectedCash,
                                 QWidget* parent)
    : QDialog(parent), appState_(appState), expected_(expectedCash) {
    setObjectName(QStringLiteral("closeTillDialog"));
    FocusOrder::follow(this);
    setFixedWidth(400);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    addDialogHeading(this, column, mw::tr("Close till"), QStringLiteral("closeTillTitle"));

    auto* hint = new QLabel(mw::tr("Count all the cash in the drawer, then enter the total."), this);
    hint->setObjectName(QStringLiteral("closeTillHint"));
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    column->addWidget(hint);

    counted_ = new MoneyLineEdit(currencySymbol, this);
    counted_->setObjectName(QStringLiteral("closeTillCountedEdit"));
    TillFormParts::addField(column, mw::tr("Cash counted"), counted_, "closeTillCountedLabel");
    // redraw() also uses difference_ and confirm_, which are created further down, so nothing may
    // change the count's text before the constructor has made them.
    connect(counted_, &QLineEdit::textChanged, this, [this] { redraw(); });
    // Close till stays off while the count reads as no number (redraw): "12..5" is not 125.
    NumberField::watch(counted_);

    difference_ = new QLabel(this);
    difference_->setObjectName(QStringLiteral("closeTillDifference"));
    difference_->setTextFormat(Qt::PlainText);
    difference_->setWordWrap(true);
    // The line keeps its room while it is empty, so Close till below it never moves under the
    // pointer as the count is typed ("Balanced" appearing would push it down under a tap).
    QSizePolicy keep = difference_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    difference_->setSizePolicy(keep);
    column->addWidget(difference_);

    note_ = new QLineEdit(this);
    note_->setObjectName(QStringLiteral("closeTillNoteEdit"));
    TillFormParts::addField(column, mw::tr("Note (optional)"), note_, "closeTillNoteLabel");

    error_ = TillFormParts::errorLine(this, "closeTillError");
    column->addWidget(error_);

    column->addSpacing(4);
    confirm_ = addDialogButtons(this, column, QStringLiteral("closeTill"), mw::tr("Close till"),
                                QStringLiteral("closeTillConfirm"));
    connect(confirm_, &QPushButton::clicked, this, [this] { closeTill(); });

    // With the field still empty, this hides the difference line and turns the confirm button off.
    // The room is reserved before the dialog starts to follow its layout's height, so that height
    // includes it.
    redraw();
    reserveDifferenceRoom();
    DialogFit::followLayoutHeight(this);
}

void CloseTillDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The theme's font is the one shown now.
    reserveDifferenceRoom();
    counted_->setFocus(Qt::OtherFocusReason);
}

void CloseTillDialog::reserveDifferenceRoom() {
    // As tall as the tallest of what it can say at this width: balanced, short by all that is
    // expected, or over by ten times that.
    const QMargins margins = layout()->contentsMargins();
    const int width = std::max(1, this->width() - margins.left() - margins.right());
    const QFontMetrics metrics(difference_->font());
    int tallest = metrics.height();
    // With 200 expected the trial counts are 200, 0 and 3200: balanced, short by 200 and over by
    // 3000. The added 1000 keeps the "over" wording among them when nothing is expected. The 10000
    // is merely room to wrap into; the height the text really takes is what counts.
    for (const double counted : {expected_, 0.0, expected_ * 11 + 1000})
        tallest = std::max(tallest, metrics
                                        .boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap,
                                                      differenceText(counted, expected_))
                                        .height());
    // A minimum and not a fixed height, so a longer text can still make the line grow.
    difference_->setMinimumHeight(tallest);
}

void CloseTillDialog::redraw() {
    const auto counted = counted_->amount();
    const QString text = differenceText(counted, expected_);
    difference_->setText(text);
    difference_->setVisible(!text.isEmpty());
    if (counted) {
        // Uses the same difference and limit as differenceText(), so colour and wording cannot
        // disagree.
        const bool balanced = std::fabs(differenceOf(*counted, expected_)) < kBalancedWithin;
        difference_->setStyleSheet(
            QStringLiteral("color: %1;").arg(toneTextColor(balanced ? Tone::success : Tone::danger).name()));
    }
    // Asks whether there is a count, not whether it is above zero, so a till with an empty drawer
    // can be closed with 0.
    confirm_->setEnabled(counted.has_value());
}

void CloseTillDialog::closeTill() {
    const auto counted = counted_->amount();
    if (!counted)
        return;
    // The count and the note are copied into the call, so later typing cannot change what is sent;
    // the app state is only referenced and must outlive the call.
    ScreenCall::start(
        this, confirm_,
        [&app = appState_, counted = *counted, note = note_->text().trimmed()] {
            return app.closeTill(counted, note);
        },
        [this](const Json& closed) {
            // Kept before accept(), because the caller reads it right after exec() returns.
            closedShift_ = closed;
            accept();
        },
        [this](const QString& message) { TillFormParts::showError(error_, message); });
}

void showCloseTillDialog(QWidget* context, AppState& appState, const QString& currencySymbol) {
    const Json& shift = appState.till().currentShift();
    if (!shift.is_object())
        return;
    // Read before the dialog opens. shift refers into the app state, which closing the till may
    // change, so it is not used again after exec().
    const double expected = replyNumberAt(TillFigures::summaryOf(shift), "expected_cash");
    // The screen is guarded apart from the dialog, since the report needs it after the dialog has
    // been deleted.
    QPointer<QWidget> screen(context);
    QPointer<CloseTillDialog> dialog = new CloseTillDialog(appState, currencySymbol, expected, context);
    dialog->exec();
    if (!dialog)
        return;
    // A copy, as the dialog that holds the shift is deleted next, which also keeps it from
    // standing behind the report.
    const Json closed = dialog->closedShift();
    delete dialog;
    // The report opens only if a shift was really closed and the screen is still there and
    // visible.
    if (closed.is_object() && screen && screen->isVisible())
        showTillReport(screen, closed, true);
}

}  // namespace mw
