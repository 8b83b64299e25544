/*
 * Lays out a till report once, in the constructor, from the shift it is given; the shift is not
 * kept, so later changes to it do not show. The helpers addRow, addDivider and addGreyLine append
 * to whatever layout body_ points to at that moment. The constructor first points it at the
 * scrolled rows, then at the verdict block below them, and the order of the calls is the order on
 * screen. showTillReport() runs the dialog modally and deletes it.
 */
#include "screens/checkout/till/TillReportDialog.h"

#include "app/kit/BackendText.h"
#include "app/kit/FocusOrder.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "app/widgets/forms/DialogFit.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/PaymentMethodLabel.h"
#include "i18n/Translation.h"
#include "output/receipt/DocumentValues.h"
#include "screens/checkout/dialogs/TillDialogParts.h"
#include "screens/checkout/till/TillFigures.h"
#include "screens/checkout/till/TillFormParts.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace mw {

namespace {

QString money(const Json& map, const char* key) {
    return formatMoney(replyNumberAt(map, key));
}

// An amount taken away, with its minus; one that rounds to nothing shows without it.
QString minusMoney(const Json& map, const char* key) {
    return formatMoney(-replyNumberAt(map, key));
}

// The count stays text because it is only filled into a row's label; nothing is calculated with
// it.
QString countOf(const Json& map, const char* key) {
    return docvalues::printedText(docvalues::fieldOf(map, key));
}

}  // namespace

TillReportDialog::TillReportDialog(const Json& shift, bool isZ, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("tillReportDialog"));
    FocusOrder::follow(this);
    const QString title = mw::tr(isZ ? "Till closed (Z report)" : "Till so far (X report)");
    // Only the width is fixed: long labels wrap within it and the height is free to follow the
    // number of rows.
    setFixedWidth(400);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(12);
    addDialogHeading(this, outer, title, QStringLiteral("tillReportTitle"));

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("tillReportBody"));
    body_ = new QVBoxLayout(content);
    body_->setContentsMargins(0, 0, 4, 0);
    body_->setSpacing(6);

    const Json& summary = TillFigures::summaryOf(shift);
    addRow(mw::tr("Cashier"), docvalues::printedText(docvalues::fieldOf(shift, "cashier")));
    addRow(mw::tr("Opening float"), money(shift, "opening_float"));
    addDivider();
    addRow(mw::tr("Sales ({n})", {{"n", countOf(summary, "sales_count").toStdString()}}),
           money(summary, "sales_total"));
    // The total comes as a positive figure and is negated for display: 12.5 in returns_total is
    // shown as minus 12.5.
    addRow(mw::tr("Returns ({n})", {{"n", countOf(summary, "returns_count").toStdString()}}),
           minusMoney(summary, "returns_total"));
    // How the returns were given back: out of the drawer, and off what customers owe on account.
    if (replyNumberAt(summary, "returns_count") > 0) {
        addRow(mw::tr("Refunded in cash"), minusMoney(summary, "cash_refunds"));
        addRow(mw::tr("Taken off customers' accounts"), minusMoney(summary, "account_refunds"));
    }
    // Taken from the summary as it stands. No total in this report is added up from the rows above
    // it, so a new row here does not change any sum.
    addRow(mw::tr("Net sales"), money(summary, "net_sales"), true);
    addDivider();
    // An empty list stands for a till without payments, as an empty map does.
    const Json& byMethod = docvalues::fieldOf(summary, "by_method");
    if (byMethod.is_object() && !byMethod.empty()) {
        // One row for each payment method in the map; an entry that yields no number is shown as
        // zero instead of being left out.
        for (auto it = byMethod.begin(); it != byMethod.end(); ++it) {
            addRow(paymentMethodLabel(QString::fromStdString(it.key())),
                   formatMoney(replyNumber(it.value()).value_or(0)));
        }
    } else {
        addGreyLine(mw::tr("No payments yet."), "tillReportNoPayments", 0);
    }
    addDivider();
    addRow(mw::tr("Cash paid in"), money(summary, "cash_in"));
    addRow(mw::tr("Cash paid out"), minusMoney(summary, "cash_out"));
    const Json& movements = docvalues::fieldOf(shift, "movements");
    if (movements.is_array()) {
        for (const Json& m : movements) {
            // Only the exact text "in" counts as money coming in; any other type is shown as taken
            // out. An amount of 20 gets a plus in the first case and a minus in the second.
            const bool in = docvalues::fieldOf(m, "type") == Json("in");
            addGreyLine((in ? QStringLiteral("+") + money(m, "amount") : minusMoney(m, "amount")) +
                            QStringLiteral(" · ") +
                            BackendText::tillNote(docvalues::printedText(docvalues::fieldOf(m, "reason"))),
                        "tillReportMovement", 12);
        }
    }
    // Takes up spare height at the end, so a short report keeps its rows together at the top
    // instead of spreading them out.
    body_->addStretch(1);

    // The drawer's figures and the verdict stand under the scrolled rows, above Done, so the
    // count's outcome is read without scrolling on the shortest till screen.
    auto* verdict = new QWidget;  // the dialog's child once laid out, after the scrolled rows
    verdict->setObjectName(QStringLiteral("tillReportVerdict"));
    // The helpers have no layout parameter, so body_ is switched to the verdict's layout for the
    // next rows and the scrolled one is remembered to be put back afterwards.
    QVBoxLayout* rows = body_;
    body_ = new QVBoxLayout(verdict);
    body_->setContentsMargins(0, 0, 4, 0);
    body_->setSpacing(6);
    addDivider();
    addRow(mw::tr("Cash that should be in the drawer"), money(summary, "expected_cash"), true);
    // The count and the difference belong to a closed till, so the X report ends with the expected
    // cash.
    if (isZ) {
        addRow(mw::tr("Cash counted"), money(shift, "counted_cash"));
        // The sign picks the label and the amount is shown without it: -2.5 reads "Short by" with
        // 2.5, and 2.5 reads "Over by" with 2.5. Both use the danger tone, since too much cash is
        // a mismatch as well; only exactly 0 gets "Balanced" and the success tone.
        const double variance = replyNumberAt(shift, "variance");
        const QString label = variance == 0  ? mw::tr("Balanced")
                              : variance > 0 ? mw::tr("Over by")
                                             : mw::tr("Short by");
        addRow(label, formatMoney(std::fabs(variance)), true,
               toneTextColor(variance == 0 ? Tone::success : Tone::danger));
    }
    body_ = rows;

    // The whole report where the screen has room for it, then it scrolls with Done in view.
    QScrollArea* scroll = DialogFit::wrapInScrollArea(content, this);
    scroll->setObjectName(QStringLiteral("tillReportScroll"));
    // The rows sit on the dialog's own colour, not on the page colour of a viewport.
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // The id in the selector keeps the rule to this widget; a bare declaration would be inherited
    // by the rows and labels inside it.
    content->setStyleSheet(QStringLiteral("QWidget#tillReportBody { background: transparent; }"));
    // Nothing needs sideways scrolling, because the row labels and grey lines wrap.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TillFormParts::thinScrollBars(scroll->verticalScrollBar());
    scroll->setMinimumHeight(120);
    // The scroll area alone has a stretch factor, so it takes the spare height while the verdict
    // keeps its natural size.
    outer->addWidget(scroll, 1);
    outer->addWidget(verdict);

    auto* done = new QPushButton(mw::tr("Done"), this);
    done->setObjectName(QStringLiteral("tillReportDone"));
    done->setProperty("variant", QStringLiteral("text"));
    done->setDefault(true);
    // Keeps the button at its full height when the dialog has to be squeezed to fit the screen.
    done->setMinimumHeight(done->sizeHint().height());
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(done);
    outer->addLayout(buttons);
    // Comes last, when everything that adds to the dialog's height is in the layout.
    DialogFit::capToScreen(this);
}

// Label on the left, value on the right. The label has the stretch and may wrap, while the value
// stays on one line at its natural width, so a long label never cuts into the amount. The row is
// made without a parent and gets one when body_ takes it in.
void TillReportDialog::addRow(const QString& label, const QString& value, bool bold,
                              const QColor& valueColour) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("tillReportRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    auto* name = new QLabel(label, row);
    name->setObjectName(QStringLiteral("rowLabel"));
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    auto* amount = new QLabel(value, row);
    amount->setObjectName(QStringLiteral("rowValue"));
    amount->setTextFormat(Qt::PlainText);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const Theme& theme = ActiveTheme::get();
    QFont nameFont = theme.textFont(TextRole::BodyMedium);
    QFont valueFont = nameFont;
    // The value is always heavier than its label, so the figures stand out in total rows and plain
    // rows alike.
    if (bold) {
        nameFont.setWeight(QFont::Bold);
        valueFont.setWeight(QFont::ExtraBold);
    } else {
        valueFont.setWeight(QFont::Medium);
    }
    name->setFont(nameFont);
    amount->setFont(valueFont);
    // The default QColor is invalid and means that the value keeps the ordinary text colour.
    if (valueColour.isValid())
        amount->setStyleSheet(QStringLiteral("color: %1;").arg(valueColour.name()));
    line->addWidget(name, 1);
    line->addWidget(amount, 0);
    body_->addWidget(row);
}

// The extra 4 pixels add to the layout's spacing of 6, so a divider between two rows stands 10
// pixels from each.
void TillReportDialog::addDivider() {
    auto* divider = new QFrame;
    divider->setProperty("divider", true);
    body_->addSpacing(4);
    body_->addWidget(divider);
    body_->addSpacing(4);
}

void TillReportDialog::addGreyLine(const QString& text, const char* name, int indent) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Indents the text in pixels from its aligned edge: payments without entries use 0, cash
    // movements 12 so that they read as details of the two rows above them.
    label->setIndent(indent);
    QFont f = ActiveTheme::get().textFont(TextRole::BodySmall);
    label->setFont(f);
    setThemedStyleSheet(
        label, [](const Theme& t) { return QStringLiteral("color: %1;").arg(t.colors.muted.name()); });
    body_->addWidget(label);
}

void showTillReport(QWidget* context, const Json& shift, bool isZ) {
    // exec() runs its own event loop, in which the context can be destroyed and take the dialog,
    // its child, with it. The QPointer then turns null and the delete below does nothing, where a
    // plain pointer would be deleted twice.
    QPointer<TillReportDialog> dialog = new TillReportDialog(shift, isZ, context);
    dialog->exec();
    delete dialog;
}

}  // namespace mw
