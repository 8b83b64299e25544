/*
 * Shows a page where a serial is looked up, and can wrap that page in a modal dialog. Typing goes
 * straight into the state's serialText, and Enter or Check asks the state for the lookup. The
 * state answers through its changed signal, on which refresh() redraws the field, the error line
 * and the unit's box from the state. The widgets hold no result of their own, so a change to what
 * is shown belongs in the state, followed by update().
 */
#include "screens/checkout/warranty/WarrantyCheckScreen.h"

#include "app/kit/FocusOrder.h"
#include "app/records/LocalDayText.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "app/widgets/forms/FormField.h"
#include "i18n/Translation.h"
#include "screens/checkout/till/TillFormParts.h"
#include "screens/checkout/warranty/WarrantyCheckScreenState.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace mw {

namespace {

// A missing or null value gives an empty string. A value that is not a string is written out as
// JSON, so the number 1042 reads "1042" where reading it as a string would throw.
QString warrantyTextOf(const Json& map, const char* key) {
    if (!map.is_object() || !map.contains(key) || map[key].is_null())
        return QString();
    const Json& v = map[key];
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
}

// An empty string counts as set: only a missing key, a null or a map that is no object does not.
bool isSet(const Json& map, const char* key) {
    return map.is_object() && map.contains(key) && !map[key].is_null();
}

// The unit's box: tinted green while under warranty, red otherwise.
QWidget* resultBox(const Json& unit, QWidget* parent) {
    // Compared as JSON, so a null or a text in this field counts as not under warranty and does
    // not throw.
    const bool inWarranty = unit.value("in_warranty", Json(false)) == Json(true);
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("warranty_box"));
    // The id selector keeps the tint on the frame itself; a bare background rule would be
    // inherited by the labels inside. The colour is looked up within the function, not captured,
    // so each run reads it afresh.
    setThemedStyleSheet(box, [inWarranty](const Theme&) {
        const QColor c = toneColor(inWarranty ? Tone::success : Tone::danger);
        return QStringLiteral("#warranty_box { background: rgba(%1, %2, %3, 0.12); border-radius: 10px; }")
            .arg(c.red())
            .arg(c.green())
            .arg(c.blue());
    });
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(2);

    // The wording comes from statusText and the colour from in_warranty alone, so the two are
    // decided separately.
    auto* status = plainLabel(WarrantyCheckScreenState::statusText(unit), box);
    status->setObjectName(QStringLiteral("warranty_result"));
    QFont statusFont = ActiveTheme::get().textFont(TextRole::TitleLarge);
    statusFont.setPointSize(18);
    statusFont.setWeight(QFont::ExtraBold);
    status->setFont(statusFont);
    setThemedStyleSheet(status, [inWarranty](const Theme&) {
        return QStringLiteral("color: %1;")
            .arg(toneTextColor(inWarranty ? Tone::success : Tone::danger).name());
    });
    column->addWidget(status);
    column->addSpacing(6);

    auto* product = plainLabel(warrantyTextOf(unit, "product"), box);
    product->setObjectName(QStringLiteral("warranty_product"));
    QFont bold = ActiveTheme::get().textFont(TextRole::BodyMedium);
    bold.setBold(true);
    product->setFont(bold);
    column->addWidget(product);

    const auto addLine = [box, column](const char* name, const QString& text) {
        auto* line = plainLabel(text, box);
        line->setObjectName(QString::fromLatin1(name));
        column->addWidget(line);
    };
    const QString sep = QStringLiteral(": ");
    // Serials, invoice numbers and dates keep their own order under Urdu labels.
    const auto run = [](const QString& text) { return InterfaceDirection::leftToRightRun(text); };
    addLine("warranty_serial", mw::tr("Serial") + sep + run(warrantyTextOf(unit, "serial")));
    // The invoice and the sale day share a line that is there for each unit, so a missing invoice
    // needs the dash to fill its place. The customer and the warranty's end have lines of their
    // own, which are left out instead.
    const QString invoice = isSet(unit, "invoice") ? warrantyTextOf(unit, "invoice") : QStringLiteral("-");
    addLine("warranty_sale", mw::tr("Invoice") + sep + run(invoice) + QStringLiteral("   ") + mw::tr("Sold") +
                                 sep + run(localDayText(warrantyTextOf(unit, "sold_at"))));
    if (isSet(unit, "customer"))
        addLine("warranty_customer", mw::tr("Customer") + sep + warrantyTextOf(unit, "customer"));
    if (isSet(unit, "warranty_until"))
        addLine("warranty_until",
                mw::tr("Warranty until") + sep + run(warrantyTextOf(unit, "warranty_until")));
    return box;
}

}  // namespace

WarrantyCheckScreen::WarrantyCheckScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("warrantyCheckScreen"));
    // With the dialog's side margins of 24 this makes the dialog at least 24 + 420 + 24 = 468 px
    // wide.
    setFixedWidth(420);
    state_ = new WarrantyCheckScreenState(AppState::instance(), this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    serial_ = new QLineEdit(this);
    serial_->setObjectName(QStringLiteral("warranty_input"));
    serial_->setPlaceholderText(mw::tr("Serial number / IMEI"));
    serial_->setAccessibleName(mw::tr("Serial number / IMEI"));
    serial_->setMaxLength(200);
    auto* check = new QPushButton(mw::tr("Check"), this);
    check->setObjectName(QStringLiteral("warranty_check"));
    check->setProperty("variant", QStringLiteral("filled"));
    check->setCursor(Qt::PointingHandCursor);
    // Push buttons in a QDialog are auto-default, so Enter in the serial field would also click
    // one of them. Here that would look the serial up a second time, after returnPressed has
    // already done so.
    check->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(serial_, 1);
    row->addWidget(check);
    column->addLayout(row);

    error_ = TillFormParts::errorLine(this, "warranty_error");
    column->addSpacing(10);
    column->addWidget(error_);

    resultHolder_ = new QWidget(this);
    resultColumn_ = new QVBoxLayout(resultHolder_);
    resultColumn_->setContentsMargins(0, 14, 0, 0);
    resultColumn_->setSpacing(6);
    column->addWidget(resultHolder_);
    column->addStretch(1);

    // Only stores the text and does not call update(), so typing causes no redraw and leaves the
    // last unit on show until the next lookup.
    connect(serial_, &QLineEdit::textChanged, this, [this](const QString& t) { state_->serialText = t; });
    connect(serial_, &QLineEdit::returnPressed, this, [this] { state_->lookupSerial(); });
    connect(check, &QPushButton::clicked, this, [this] { state_->lookupSerial(); });
    connect(state_, &WarrantyCheckScreenState::changed, this, [this] { refresh(); });
    // The first pass hides the result area, as there is no unit yet.
    refresh();
}

// Rebuilds the result area from nothing on each change, so no pointer to the box or the take-back
// button may be kept across a call.
void WarrantyCheckScreen::refresh() {
    const WarrantyCheckScreenState& s = *state_;
    // setText moves the cursor to the end and sends textChanged, so it is called only when the
    // texts really differ.
    if (serial_->text() != s.serialText)
        serial_->setText(s.serialText);
    TillFormParts::showError(error_, s.error.value_or(QString()));
    // takeAt hands over the layout item but not its widget, so both are deleted; without the first
    // delete the old box would stay as a child of the holder.
    while (QLayoutItem* item = resultColumn_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Set before the early return, so that a failed lookup also hides the area and its top margin
    // takes no room.
    resultHolder_->setVisible(s.result.has_value());
    if (!s.result)
        return;
    QWidget* box = resultBox(*s.result, resultHolder_);
    resultColumn_->addWidget(box);
    // A child created under a parent that is already visible starts hidden, so it is shown here at
    // once.
    box->show();
    if (s.canTakeBack()) {
        auto* back = new QPushButton(mw::tr("This unit came back: put it back in stock"), resultHolder_);
        back->setObjectName(QStringLiteral("warranty_return"));
        back->setProperty("variant", QStringLiteral("text"));
        back->setCursor(Qt::PointingHandCursor);
        back->setAutoDefault(false);
        // The button goes away with the redraw that follows the reply.
        connect(back, &QPushButton::clicked, this, [this, back] { state_->returnSerial(this, back); });
        resultColumn_->addWidget(back, 0, Qt::AlignLeft);
        back->show();
    }
}

void showWarrantyCheckDialog(QWidget* context) {
    // The dialog is a child of context and would be deleted with it while exec() runs its own
    // event loop. The QPointer then turns null, and the delete at the end does nothing instead of
    // freeing the dialog twice.
    QPointer<QDialog> dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("warrantyCheckDialog"));
    FocusOrder::follow(dialog);
    dialog->setWindowTitle(mw::tr("Warranty check"));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    // The dialog takes the height of what it shows: a unit's box and its take-back button
    // would otherwise run over "Done" until the window is resized by hand.
    column->setSizeConstraint(QLayout::SetFixedSize);
    auto* title = new QLabel(mw::tr("Warranty check"), dialog);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = ActiveTheme::get().textFont(TextRole::TitleLarge);
    titleFont.setBold(true);
    title->setFont(titleFont);
    column->addWidget(title);
    auto* page = new WarrantyCheckScreen(dialog);
    column->addWidget(page, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* done = new QPushButton(mw::tr("Done"), dialog);
    done->setObjectName(QStringLiteral("warranty_done"));
    done->setProperty("variant", QStringLiteral("text"));
    // Otherwise Enter in the serial field could click this button and close the dialog instead of
    // only starting the lookup.
    done->setAutoDefault(false);
    QObject::connect(done, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(done);
    column->addLayout(buttons);
    page->serialField()->setFocus(Qt::OtherFocusReason);
    dialog->exec();
    // exec() only hides the dialog on closing; deleting it also frees the page and its state, so
    // each opening starts empty.
    delete dialog;
}

}  // namespace mw
