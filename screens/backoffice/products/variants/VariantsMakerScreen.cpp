/*
 * Builds the dialog that turns a base name, sizes and colours into a batch of products, and
 * follows the run that makes them. Each field writes its text into state_ and calls redraw, which
 * sets buttons, preview, progress bar and error from that state. A press of the make button asks
 * the state for a plan: without one its message is shown, with one a run starts and reports back
 * through itemMade, failed and finished. state_.busy spans that time, set before the run starts
 * and cleared when it fails or finishes.
 */
#include "screens/backoffice/products/variants/VariantsMakerScreen.h"

#include "app/kit/DialogParts.h"
#include "app/kit/FocusOrder.h"
#include "app/kit/NumberField.h"
#include "app/state/AppState.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/forms/DialogActions.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/forms/FormField.h"
#include "i18n/Translation.h"
#include "screens/backoffice/products/variants/VariantsMakerRun.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mw {

namespace {

constexpr int kMakerFormWidth = 480;

}  // namespace

VariantsMakerScreen::VariantsMakerScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("variantsMakerDialog"));
    FocusOrder::follow(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(12);
    addDialogHeading(this, outer, mw::tr("Make sizes and colours"), QStringLiteral("variantsTitle"));

    QVBoxLayout* column = DialogFit::addScrollingBody(this, outer);
    // The fields take the widget inside the scroll area as their parent, so they scroll with it;
    // the minimum width is set there too, not on the dialog.
    QWidget* body = column->parentWidget();
    body->setMinimumWidth(kMakerFormWidth);
    // A little room on both sides, so no glyph at either edge is clipped in either direction.
    column->setContentsMargins(4, 0, 4, 0);

    addField(column, body, "variant_name", mw::tr("Product name"), QString(),
             &VariantsMakerScreenState::productName, false);
    addField(column, body, "variant_sizes", mw::tr("Sizes"), mw::tr("Separate with commas: S, M, L, XL"),
             &VariantsMakerScreenState::sizes, false);
    addField(column, body, "variant_colours", mw::tr("Colours"), mw::tr("Separate with commas: Red, Blue"),
             &VariantsMakerScreenState::colours, false);
    barcodeStart_ = addField(column, body, "variant_barcode", mw::tr("Barcode start (optional)"),
                             mw::tr("Each item gets this plus its size and colour"),
                             &VariantsMakerScreenState::barcodeStart, false);

    auto* prices = new QHBoxLayout;
    prices->setSpacing(12);
    auto* pricesBox = new QVBoxLayout;
    pricesBox->setContentsMargins(0, 0, 0, 0);
    // Each of the three number fields gets a column of its own, and the equal stretch of 1 shares
    // the row's width between them. The stretch below a field keeps it at the top of its column.
    // The member pointer tells addField which text of the state to write.
    const auto priceField = [&](const char* name, const QString& label,
                                QString VariantsMakerScreenState::*text) {
        auto* holder = new QVBoxLayout;
        holder->setContentsMargins(0, 0, 0, 0);
        addField(holder, body, name, label, QString(), text, true);
        holder->addStretch(1);
        prices->addLayout(holder, 1);
    };
    priceField("variant_cost", mw::tr("Cost price"), &VariantsMakerScreenState::costPrice);
    priceField("variant_price", mw::tr("Sale price"), &VariantsMakerScreenState::salePrice);
    priceField("variant_stock", mw::tr("Opening stock each"), &VariantsMakerScreenState::openingStock);
    pricesBox->addLayout(prices);
    column->addLayout(pricesBox);

    column->addStretch(1);

    // The preview, the progress and the error stand under the scrolling fields, always in view
    // however small the screen.
    preview_ = mutedLine(QString(), this, "variantsPreview");
    preview_->setWordWrap(true);
    outer->addWidget(preview_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("variantsProgress"));
    progress_->setMinimum(0);
    // The bar alone: its text would stand in the style's fill colour on the empty part.
    progress_->setTextVisible(false);
    outer->addWidget(progress_);

    error_ = plainLabel(QString(), this, "variantsError");
    setThemedStyleSheet(error_, [](const Theme& t) {
        return QStringLiteral("QLabel { color: %1; }").arg(t.colors.error.name());
    });
    outer->addWidget(error_);

    make_ = addDialogButtons(this, outer, QStringLiteral("variants"), mw::tr("Make items"),
                             QStringLiteral("variants_make"));
    // addDialogButtons hands back the confirming button alone, so the other one is looked up by
    // name. redraw uses the pointer directly, so this name has to match the one the helper gives.
    cancel_ = findChild<QPushButton*>(QStringLiteral("variants_cancel"));
    // Cancel answers no; Escape and the window's close button give no answer at all.
    disconnect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cancel_, &QPushButton::clicked, this, [this] { DialogActions::closeDialogWithFalse(this); });
    connect(make_, &QPushButton::clicked, this, [this] { createProducts(); });

    DialogFit::capToScreen(this);
    // Comes last because redraw touches the preview, bar, error and both buttons. For the same
    // reason no field may be given a text earlier in the constructor: its textChanged handler
    // calls redraw as well.
    redraw();
}

// Makes one labelled field, ties it to the state text that the member pointer names, and returns
// its line edit. With number set, the edit also joins numberEdits_, which redraw goes through
// before it enables the make button.
QLineEdit* VariantsMakerScreen::addField(QVBoxLayout* column, QWidget* parent, const char* name,
                                         const QString& label, const QString& help,
                                         QString VariantsMakerScreenState::*text, bool number) {
    auto* field = new FormField(QString::fromLatin1(name), label, parent);
    QLineEdit* edit = field->edit();
    edit->setObjectName(QString::fromLatin1(name));
    if (number) {
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        NumberField::watch(edit);
        numberEdits_.push_back(edit);
    }
    connect(edit, &QLineEdit::textChanged, this, [this, text](const QString& typed) {
        state_.*text = typed;
        // Comparing the member pointers tells which field this handler serves. A run under way is
        // told of a new barcode start at once, while name, lists and amounts stay as its plan took
        // them. run_ is a QPointer, so it reads as null once the run is destroyed.
        if (run_ && text == &VariantsMakerScreenState::barcodeStart)
            run_->setBarcodeStart(typed);
        redraw();
    });
    if (!help.isEmpty()) {
        // The help line stands right under its field, inside the field's own column.
        QLabel* line = mutedLine(help, field);
        line->setWordWrap(true);
        if (auto* fieldColumn = qobject_cast<QVBoxLayout*>(field->layout()))
            fieldColumn->addWidget(line);
    }
    column->addWidget(field);
    return edit;
}

void VariantsMakerScreen::createProducts() {
    // Off while busy, and while a price or the opening stock reads as no number.
    if (state_.busy || !make_->isEnabled())
        return;
    QString message;
    std::optional<VariantsPlan> plan = state_.plan(message);
    if (!plan) {
        showError(message);
        return;
    }
    // Set before the redraw, so the old error goes, the bar appears at 0 and both buttons are off
    // by the time the run starts.
    state_.busy = true;
    state_.error.reset();
    state_.done = 0;
    // One step of the bar per pair. plan() refuses more than 200 pairs, so the cast cannot
    // overflow.
    progress_->setMaximum(static_cast<int>(plan->pairs.size()));
    redraw();

    // The run outlives this dialog: the items still get made when it is closed meanwhile.
    run_ = VariantsMakerRun::start(std::move(*plan), barcodeStart_->text(), &AppState::instance());
    // With the dialog as context object, Qt drops these connections when it is destroyed. The
    // isVisible test covers the time in which it is closed but still exists, when the run may go
    // on reporting.
    connect(run_, &VariantsMakerRun::itemMade, this, [this](int done) {
        if (!isVisible())
            return;
        state_.done = done;
        redraw();
        // Painted now, before the next item's requests hold the window.
        progress_->repaint();
    });
    connect(run_, &VariantsMakerRun::failed, this, [this](const QString& failure) {
        if (!isVisible())
            return;
        // Cleared before showError, whose redraw reads it and would otherwise leave the buttons
        // off. The typed texts and state_.made are kept, so the next press plans against what
        // already exists.
        state_.busy = false;
        showError(failure);
    });
    connect(run_, &VariantsMakerRun::finished, this, [this] {
        if (!isVisible())
            return;
        state_.busy = false;
        DialogActions::closeDialogWithTrue(this);
    });
}

void VariantsMakerScreen::showError(const QString& message) {
    state_.error = message;
    redraw();
}

// Safe to call at any time once the constructor has built the widgets, since it only reads the
// state and the number fields. The preview is worked out afresh here, and so follows each
// keystroke. The bar's value is set while busy only, as it is hidden otherwise.
void VariantsMakerScreen::redraw() {
    make_->setEnabled(!state_.busy &&
                      std::none_of(numberEdits_.begin(), numberEdits_.end(),
                                   [](const QLineEdit* e) { return NumberField::holdsNoNumber(e); }));
    cancel_->setEnabled(!state_.busy);
    const QString preview = state_.previewLine();
    preview_->setText(preview);
    preview_->setVisible(!preview.isEmpty());
    progress_->setVisible(state_.busy);
    if (state_.busy)
        progress_->setValue(state_.done);
    error_->setText(state_.error.value_or(QString()));
    error_->setVisible(state_.error.has_value());
}

}  // namespace mw
