/*
 * Shows one row of fields per line still to come and posts what was typed as a receipt. Each edit
 * and each picked date is written at once to inputs_, keyed by line id, and submit() builds the
 * receipt from that map and the dialog's own order, without reading the widgets again. A failed
 * post only fills the message label, so the inputs stay ready for another try. A stored one sets
 * posted_ and closes the dialog.
 */
#include "screens/backoffice/purchasing/ReceiveDialog.h"

#include "app/kit/DialogParts.h"
#include "app/kit/FocusOrder.h"
#include "app/kit/NumberField.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/forms/DatePicker.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/forms/FormField.h"
#include "i18n/Translation.h"
#include "screens/backoffice/purchasing/LabelledControl.h"
#include "screens/backoffice/purchasing/PurchasingIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mw {

namespace {

constexpr int kReceiveWidth = 560;

QString receiveFailedLeadIn() {
    return mw::tr("Receive failed: ");
}

QString expiryLabel(const std::optional<QDate>& day) {
    return day ? PurchaseOrdersScreenState::expiryText(*day) : mw::tr("Expiry date");
}

}  // namespace

ReceiveDialog::ReceiveDialog(PurchaseOrderRow order, bool withBatches, QWidget* parent)
    : QDialog(parent), order_(std::move(order)) {
    setObjectName(QStringLiteral("receiveDialog"));
    FocusOrder::follow(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(12);
    addDialogHeading(this, outer, mw::tr("Receive {number}", {{"number", order_.number}}),
                     QStringLiteral("receiveTitle"));
    setMaximumWidth(QWIDGETSIZE_MAX);
    // The extra 48 is the left and right margin of 24 each, so the content keeps its 560. On a
    // screen with less room than 608 the room itself becomes the minimum.
    setMinimumWidth(std::min(kReceiveWidth + 48, DialogFit::room(parent).width()));
    QVBoxLayout* body = DialogFit::addScrollingBody(this, outer);
    body->setSpacing(14);
    clearScrollBackground(body->parentWidget());
    for (const PurchaseOrderLineRow& line : order_.lines) {
        // A line already received in full gets an entry but no row, so nothing can be typed for
        // it.
        inputs_.emplace(line.id, ReceiveLineInput{});
        if (line.outstanding() > 0)
            body->addWidget(lineRow(line, withBatches, body->parentWidget()));
    }
    body->addStretch();

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("receiveError"));
    message_->setWordWrap(true);
    // Failure texts are shown letter for letter; with automatic format detection, one that looks
    // like markup would be rendered as such.
    message_->setTextFormat(Qt::PlainText);
    message_->hide();
    setThemedStyleSheet(message_, [](const Theme& t) {
        return QStringLiteral("QLabel { color: %1; }").arg(t.colors.error.name());
    });
    outer->addWidget(message_);

    receive_ = addDialogButtons(this, outer, QStringLiteral("receive"), mw::tr("Receive"));
    connect(receive_, &QPushButton::clicked, this, [this] { submit(); });
    // This runs after the rows and the button exist, as watch() takes both. The search also finds
    // the batch fields, so the name prefix tells them apart and has to match the one lineRow()
    // gives.
    for (QLineEdit* quantity : findChildren<QLineEdit*>())
        if (quantity->objectName().startsWith(QLatin1String("receiveQty_")))
            NumberField::watch(quantity, receive_);
    DialogFit::capToScreen(this);
}

QString ReceiveDialog::message() const {
    // isHidden() tells whether the label itself was hidden, so a message is reported even while
    // the dialog is not on screen; isVisible() would also depend on the parents.
    return message_->isHidden() ? QString() : message_->text();
}

QWidget* ReceiveDialog::lineRow(const PurchaseOrderLineRow& line, bool withBatches, QWidget* parent) {
    const QString id = QString::number(line.id);
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("receiveLine_") + id);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel* name = plainLabel(
        mw::tr("{name} ({quantity} outstanding)",
               {{"name", line.productName}, {"quantity", shownQuantity(line.outstanding()).toStdString()}}),
        row, nullptr);
    name->setObjectName(QStringLiteral("receiveName_") + id);
    QFont bold = name->font();
    bold.setWeight(QFont::DemiBold);
    name->setFont(bold);
    column->addWidget(name);

    auto* fields = new QHBoxLayout;
    fields->setSpacing(10);
    // The handlers run long after this method has returned, so they capture the id by value and
    // not the reference to the line.
    const std::int64_t lineId = line.id;
    auto* quantity = new QLineEdit(row);
    quantity->setObjectName(QStringLiteral("receiveQty_") + id);
    quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(quantity, &QLineEdit::textChanged, this,
            [this, lineId](const QString& text) { inputs_[lineId].quantity = text; });
    fields->addWidget(labelledControl(mw::tr("Receive qty"), quantity, row), 1);
    if (withBatches) {
        auto* batch = new QLineEdit(row);
        batch->setObjectName(QStringLiteral("receiveBatch_") + id);
        connect(batch, &QLineEdit::textChanged, this,
                [this, lineId](const QString& text) { inputs_[lineId].batch = text; });
        fields->addWidget(labelledControl(mw::tr("Batch"), batch, row), 1);
        auto* date = new QPushButton(expiryLabel(std::nullopt), row);
        date->setObjectName(QStringLiteral("receiveExpiry_") + id);
        date->setProperty("variant", QStringLiteral("outlined"));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // open the date picker instead of receiving.
        date->setAutoDefault(false);
        onThemeChange(date, [date](const Theme& t) {
            date->setIcon(PurchasingIcons::icon(PurchasingIcons::Calendar, 18, t.colors.primary));
        });
        connect(date, &QPushButton::clicked, this, [this, lineId] { pickExpiryDate(lineId); });
        dateButtons_[lineId] = date;
        fields->addWidget(date, 0, Qt::AlignBottom);
    }
    column->addLayout(fields);
    return row;
}

void ReceiveDialog::pickExpiryDate(std::int64_t lineId) {
    // A map reference stays valid when other entries are added, so it can be held while the picker
    // is open.
    ReceiveLineInput& input = inputs_[lineId];
    const QDate today = QDate::currentDate();
    const std::optional<QDate> picked = DatePicker::pickDate(this, today.addDays(-365), today.addDays(3650),
                                                             input.expiry.value_or(today.addDays(90)));
    // Without a valid pick, the date chosen earlier and the button's text both stay.
    if (!picked || !picked->isValid())
        return;
    input.expiry = *picked;
    // Asking for a line without a date button adds a null entry to the map, which this test skips.
    if (QPushButton* button = dateButtons_[lineId])
        button->setText(expiryLabel(input.expiry));
}

void ReceiveDialog::submit() {
    // Once a receipt is stored, a further click must not post the same goods again.
    if (posted_)
        return;
    const Json lines = PurchaseOrdersScreenState::receiveLines(order_, inputs_);
    // This path closes with Accepted while posted() stays false, so a caller has to ask posted()
    // to know whether a receipt was stored.
    if (lines.empty()) {
        // Nothing typed that counts: nothing to send.
        accept();
        return;
    }
    const std::string path = "/purchase-orders/" + std::to_string(order_.id) + "/receive";
    // The request captures copies of the path and lines and not the dialog, so typing during the
    // call cannot change what is sent.
    ScreenCall::start(
        this, receive_,
        [path, lines] {
            return AppState::instance().api().post(path, Json{{"lines", lines}});
        },
        [this](const Json&) {
            // Set before accept(), whose signals may lead a listener to ask posted() straight
            // away.
            posted_ = true;
            accept();
        },
        [this](const QString& text) { DialogFit::showMessage(message_, receiveFailedLeadIn() + text); });
}

}  // namespace mw
