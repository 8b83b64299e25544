/*
 * Asks for a stock change of one product and posts it as a signed difference. The dialog is put
 * together from parts: the figure on hand, an Add or Remove choice, a quantity and a reason. The
 * quantity part reads the Add or Remove choice as well, to set the sign, and the reason part adds
 * its own text to the same request body. The save step posts that body to the server.
 */
#include "screens/backoffice/products/StockAdjustDialog.h"

#include "app/kit/FormDialog.h"
#include "app/kit/NumberField.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/forms/FormField.h"
#include "core/values/NumberText.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/backoffice/BackofficeIcons.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace mw {

// Each text serves both as the key for its translation and as the value sent with the adjustment,
// so rewording one changes what is stored from then on.
const QStringList& stockAdjustReasons() {
    static const QStringList reasons{QStringLiteral("Stock count correction"),
                                     QStringLiteral("Damaged"),
                                     QStringLiteral("Expired"),
                                     QStringLiteral("Lost or stolen"),
                                     QStringLiteral("Received without a PO"),
                                     QStringLiteral("Other")};
    return reasons;
}

std::optional<double> readAdjustQuantity(const QString& text) {
    const std::optional<double> typed = parseMoney(text);
    if (!typed || !std::isfinite(*typed))
        return std::nullopt;
    // Rounding comes before the test for zero, so that an amount too small for three places is
    // refused: 0.0004 becomes 0 and gives none, while 0.0006 becomes 0.001 and passes.
    const double q = roundPlaces(3, *typed);
    if (q <= 0)
        return std::nullopt;
    return q;
}

bool showAdjustStockDialog(const CatalogProduct& product, QWidget* parent) {
    // Without a variant there is no id to adjust, so no dialog opens and the answer is the same as
    // for a cancelled one. For a product with several, the first is the one adjusted.
    if (product.variants.empty())
        return false;
    const std::int64_t variantId = product.variants.front().id;
    FormDialog dialog(QStringLiteral("adjustStock"),
                      mw::tr("Adjust stock") + QStringLiteral(" — ") + QString::fromStdString(product.name),
                      mw::tr("Save"), parent);

    // An unknown stock is shown as 0. The figure is for reading only and is not part of the
    // request.
    auto* figure = plainLine(mw::tr("On hand now: ") + formatDecimal(product.stockOnHand.value_or(0.0)),
                             &dialog, "adjustOnHand");
    dialog.addPart(figure, {}, {});

    auto* choice = new QWidget(&dialog);
    auto* choiceRow = new QHBoxLayout(choice);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    choiceRow->setSpacing(0);
    auto* group = new QButtonGroup(choice);
    // Makes one half of the choice. A QButtonGroup is exclusive by default, so checking one button
    // unchecks the other and one of them stays checked.
    const auto segment = [&](const QString& label, const char* name, bool checked) {
        auto* b = new QPushButton(label, choice);
        b->setObjectName(QString::fromLatin1(name));
        b->setCheckable(true);
        b->setChecked(checked);
        b->setProperty("variant", checked ? "" : "outlined");
        group->addButton(b);
        choiceRow->addWidget(b, 1);
        return b;
    };
    QPushButton* add = segment(mw::tr("Add"), "adjustAdd", true);
    QPushButton* remove = segment(mw::tr("Remove"), "adjustRemove", false);
    // The chosen part stands filled, the other outlined.
    const auto paintSegments = [add, remove](const Theme& t) {
        for (QPushButton* b : {add, remove}) {
            b->setProperty("variant", b->isChecked() ? QString() : QStringLiteral("outlined"));
            // Qt works out style rules that depend on a property when a widget is polished, so the
            // new "variant" would not show without polishing the button again.
            b->style()->unpolish(b);
            b->style()->polish(b);
        }
        add->setIcon(ViewIcons::plus(18, add->isChecked() ? t.colors.onPrimary : t.colors.primary));
        remove->setIcon(BackofficeIcons::icon(BackofficeIcons::Minus, 18,
                                              remove->isChecked() ? t.colors.onPrimary : t.colors.primary));
    };
    onThemeChange(add, paintSegments);
    // Painting has two causes, a new theme and a new choice. The colours are taken from the active
    // theme here because a toggle does not bring one along.
    QObject::connect(group, &QButtonGroup::buttonToggled, choice,
                     [paintSegments] { paintSegments(ActiveTheme::get()); });
    dialog.addPart(choice, {}, {});

    auto* quantity = new FormField(QStringLiteral("adjustQuantity"), mw::tr("Quantity"));
    quantity->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    NumberField::watch(quantity->edit(), dialog.saveButton());
    dialog.addPart(quantity, {}, [quantity, add, variantId](Json& body) {
        const std::optional<double> q = readAdjustQuantity(quantity->text());
        // The check runs before the body is touched, so a bad quantity leaves neither key behind.
        // The message is translated because it is meant for the user.
        if (!q)
            throw std::invalid_argument(mw::tr("Enter a quantity above zero.").toStdString());
        body["product_variant_id"] = variantId;
        // The typed amount is above zero and the choice gives the sign: 2.5 with Remove is sent as
        // -2.5.
        body["quantity_delta"] = add->isChecked() ? *q : -*q;
    });

    auto* reasonBox = new QWidget(&dialog);
    auto* reasonColumn = new QVBoxLayout(reasonBox);
    reasonColumn->setContentsMargins(0, 0, 0, 0);
    reasonColumn->setSpacing(6);
    reasonColumn->addWidget(plainLine(mw::tr("Reason"), reasonBox));
    auto* reason = new QComboBox(reasonBox);
    reason->setObjectName(QStringLiteral("adjustReason"));
    // Shown in the interface language; the movement keeps the reason in English.
    for (const QString& text : stockAdjustReasons())
        reason->addItem(mw::tr(text), text);
    reasonColumn->addWidget(reason);
    dialog.addPart(reasonBox, {},
                   [reason](Json& body) { body["reason"] = reason->currentData().toString().toStdString(); });

    dialog.setFormWidth(380);
    // The server gets a difference and not a new total, so the request does not depend on the
    // figure shown above still being current.
    dialog.setSave([](const Json& body) { return AppState::instance().api().post("/stock/adjust", body); });
    quantity->edit()->setFocus();
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace mw
