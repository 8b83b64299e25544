/*
 * Shows the promotions in a dialog with an add button and one row each. The list page fetches the
 * records into state_, then calls rows() to turn them into widgets with edit and delete actions.
 * Both adding and editing go through editPromotion, and a successful save or delete loads the list
 * again, so the rows are rebuilt from what the server returns and not patched in place.
 */
#include "screens/settings/pages/promotions/PromotionsScreen.h"

#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/Tone.h"
#include "core/values/NumberText.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/settings/pages/promotions/PromotionEditor.h"
#include "screens/settings/pages/shared/SettingsPageParts.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>

namespace mw {

namespace {

// A quantity as text, or an empty string when the key is missing or holds no whole number.
QString countText(const Json& row, const char* key) {
    const Json value = row.is_object() ? row.value(key, Json()) : Json();
    return value.is_number_integer() ? QString::number(value.get<std::int64_t>()) : QString();
}

}  // namespace

// Joins the discount, the target and any dates with middle dots. With the English texts, buy_qty
// 2, get_qty 1, scope category and target "Drinks" give "Buy 2 get 1 free · Drinks"; a start of
// 2025-01-01 adds " · from 2025-01-01".
QString PromotionsScreen::summary(const Json& promotion) {
    const QString kind = settingsText(promotion, "kind");
    const double value = replyNumberAt(promotion, "value");
    QString kindText;
    if (kind == QLatin1String("percent"))
        kindText = InterfaceDirection::leftToRightRun(formatPercent(value)) + QLatin1Char(' ') +
                   mw::trIn("discount", "off");
    else if (kind == QLatin1String("fixed"))
        kindText = formatMoney(value) + QLatin1Char(' ') + mw::tr("off each");
    else
        kindText = mw::tr("Buy") + QLatin1Char(' ') + countText(promotion, "buy_qty") + QLatin1Char(' ') +
                   mw::tr("get") + QLatin1Char(' ') + countText(promotion, "get_qty") + QLatin1Char(' ') +
                   mw::tr("free");

    const QString scope = settingsText(promotion, "scope");
    // A scope other than product or category, including a missing one, reads as everything.
    const QString scopeText = scope == QLatin1String("product") || scope == QLatin1String("category")
                                  ? settingsText(promotion, "target")
                                  : mw::tr("everything");

    QStringList dates;
    if (const QString from = settingsText(promotion, "starts_on"); !from.isEmpty())
        dates << mw::tr("from") + QLatin1Char(' ') + from;
    if (const QString until = settingsText(promotion, "ends_on"); !until.isEmpty())
        dates << mw::tr("until") + QLatin1Char(' ') + until;

    const QString dot = QStringLiteral(" \u00b7 ");
    QString out = kindText + dot + scopeText;
    // The second dot is added only with at least one date, so an undated promotion does not end in
    // a separator. Two dates share one section, parted by a space.
    if (!dates.isEmpty())
        out += dot + dates.join(QLatin1Char(' '));
    return out;
}

PromotionsScreen::PromotionsScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PromotionsScreen"));
    const SettingsPageParts::Frame frame = SettingsPageParts::build(
        this, QStringLiteral("promotions"), mw::tr("Promotions"), mw::tr("Add promotion"), 560, 380);
    page_ = frame.page;
    // The page writes each loaded list straight into state_.promotions through a reference, which
    // is why the list is a member of the dialog and not a local.
    SettingsPageParts::setListSource(page_, state_.promotions,
                                     {"/promotions", mw::tr("Could not load promotions."),
                                      mw::tr("No promotions yet. They apply automatically at the till."),
                                      QStringLiteral("promotionsEmpty"), [this] { return rows(); }});
    connect(frame.add, &QPushButton::clicked, this, [this] { editPromotion(std::nullopt); });
    page_->reload();
}

// Builds the view from state_.promotions, in the order of the reply. Entries that are not objects
// are passed over, since reading a key from them would throw.
QWidget* PromotionsScreen::rows() {
    std::vector<QWidget*> out;
    for (const Json& promotion : state_.promotions) {
        if (!promotion.is_object())
            continue;
        SettingsPageParts::Row row;
        // Only a JSON true counts as active here; a missing key or null gets the neutral mark.
        const bool active = promotion.value("is_active", Json()) == Json(true);
        auto* mark = new QLabel;
        mark->setObjectName(active ? QStringLiteral("promotionActiveMark")
                                   : QStringLiteral("promotionInactiveMark"));
        mark->setPixmap(SettingsPageParts::tag(22, toneColor(active ? Tone::brand : Tone::neutral), active)
                            .pixmap(22, 22, QIcon::Normal, QIcon::On));
        row.leading = mark;
        row.title = settingsText(promotion, "name");
        row.detail = summary(promotion);
        row.editTip = mw::tr("Edit");
        row.removeTip = mw::tr("Delete");
        // The record is captured by copy. A reload replaces the whole array in state_, and a
        // reference into it would then dangle.
        row.edit = [this, promotion] { editPromotion(promotion); };
        row.remove = [this, promotion](QToolButton* button) {
            SettingsPageParts::removeThen(this, button,
                                          SettingsPageParts::recordPath("/promotions", promotion), page_);
        };
        out.push_back(SettingsPageParts::row(QStringLiteral("promotion"), row));
    }
    return SettingsPageParts::rowList(out);
}

void PromotionsScreen::editPromotion(const std::optional<Json>& promotion) {
    // Capturing by reference works because editThenReload calls the function before it returns.
    // Only an accepted dialog gives true, so cancelling causes no reload.
    SettingsPageParts::editThenReload(this, page_, [&] {
        PromotionEditor editor(promotion, this);
        return editor.exec() == QDialog::Accepted;
    });
}

}  // namespace mw
