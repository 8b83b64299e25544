/*
 * Builds one chip per preset and paints the chosen one. A click does not select anything itself:
 * it hands the key to onPick_, and the chips change when setSelectedKey is called. That method
 * brings the chips' state, icon colours and description into line with the key, and it also runs
 * on a theme change and near the end of construction. fitChips keeps the box of wrapped chips high
 * enough and runs again on each resize.
 */
#include "app/start/BusinessTypeChooser.h"

#include "i18n/Translation.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/LineIcons.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/lists/FlowLayout.h"
#include "core/api/settings/BusinessPresets.h"

#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace mw {

namespace {

// The icon is written only on true; on false it stays unset, so callers must test the answer
// before using it. A preset whose key is not listed here still gets a chip, with text alone.
bool iconFor(const std::string& key, LineIcons::Icon* icon) {
    if (key == "grocery")
        *icon = LineIcons::Basket;
    else if (key == "restaurant")
        *icon = LineIcons::Restaurant;
    else if (key == "food_vendor")
        *icon = LineIcons::FastFood;
    else if (key == "general")
        *icon = LineIcons::Storefront;
    else
        return false;
    return true;
}

}  // namespace

BusinessTypeChooser::BusinessTypeChooser(const QString& selectedKey,
                                         std::function<void(const QString&)> onPick, QWidget* parent)
    : QWidget(parent), onPick_(std::move(onPick)) {
    setObjectName(QStringLiteral("businessTypeChooser"));
    const Theme& theme = ActiveTheme::get();
    // A chip reached with Tab shows a ring in the primary colour.
    setThemedStyleSheet(this, [](const Theme& t) {
        const Theme::Colors& c = t.colors;
        // The focused border is one pixel wider and the padding one smaller: 1 + 6 and 2 + 5 both
        // make 7 vertically, 1 + 12 and 2 + 11 both make 13 sideways, so a chip keeps its size
        // when focus moves.
        return QStringLiteral(
                   "QToolButton[chip=\"true\"] { border: 1px solid %1; border-radius: 16px; padding: 6px "
                   "12px;"
                   " background: %2; color: %3; }"
                   "QToolButton[chip=\"true\"][selected=\"true\"] { background: %4; color: %5; border-color: "
                   "%4; }"
                   "QToolButton[chip=\"true\"]:focus { border: 2px solid %6; padding: 5px 11px; }")
            .arg(c.border.name(), c.surface.name(), c.text.name(), c.primary.name(), c.onPrimary.name(),
                 t.brightness == ThemeBrightness::Light ? QStringLiteral("#F59E0B") : c.text.name());
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* heading = new QLabel(mw::tr("What kind of business?"), this);
    heading->setObjectName(QStringLiteral("businessHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(theme.textFont(TextRole::TitleSmall));
    column->addWidget(heading);

    auto* chipBox = new QWidget(this);
    chipBox_ = chipBox;
    auto* flow = new FlowLayout(chipBox, 8);
    for (const BusinessPreset& preset : businessPresets()) {
        const QString key = QString::fromStdString(preset.key);
        auto* chip = new QToolButton(chipBox);
        chip->setObjectName(QStringLiteral("businessChip_") + key);
        // These two properties are what the style sheet's selectors match; without "chip" the
        // button would get none of the rules above.
        chip->setProperty("chip", true);
        chip->setProperty("selected", false);
        chip->setText(mw::tr(QString::fromStdString(preset.label)));
        chip->setCursor(Qt::PointingHandCursor);
        LineIcons::Icon icon;
        if (iconFor(preset.key, &icon)) {
            chip->setIcon(LineIcons::icon(icon, 18, theme.colors.text));
            chip->setIconSize(QSize(18, 18));
            chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        } else {
            chip->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        // The key is captured by value because the loop's variable is gone by the time of a click.
        connect(chip, &QToolButton::clicked, this, [this, key] {
            try {
                if (onPick_)
                    onPick_(key);
            } catch (...) {
                // A choice that cannot be kept leaves the chips as they are.
            }
        });
        flow->addWidget(chip);
        chips_.insert(key, chip);
    }
    column->addWidget(chipBox);

    description_ = mutedLine(QString(), this, "businessDescription");
    column->addWidget(description_);
    column->addWidget(mutedLine(
        mw::tr("Starter units and categories are added for you. You can change all of them later."), this));
    // Icons are drawn in a fixed colour that the style sheet does not change, so a new theme needs
    // them drawn again.
    connect(&ThemeChanges::instance(), &ThemeChanges::changed, this, [this] { setSelectedKey(selected_); });
    setSelectedKey(selectedKey);
    fitChips();
}

void BusinessTypeChooser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitChips();
}

// The chips wrap over as many lines as the width needs; the box is made that high, since
// the layouts above ask for the box's height before they know its width.
void BusinessTypeChooser::fitChips() {
    if (QLayout* flow = chipBox_->layout()) {
        // The column's margins are zero, so the chip box is as wide as this widget and the
        // widget's width can stand for the box's.
        const int height = flow->heightForWidth(width());
        // Setting the height only when it differs keeps a resize from starting another layout
        // round for nothing.
        if (height > 0 && chipBox_->minimumHeight() != height)
            chipBox_->setMinimumHeight(height);
    }
}

void BusinessTypeChooser::setSelectedKey(const QString& key) {
    selected_ = key;
    const Theme::Colors& c = ActiveTheme::get().colors;
    for (auto it = chips_.begin(); it != chips_.end(); ++it) {
        QToolButton* chip = it.value();
        const bool selected = it.key() == key;
        chip->setProperty("selected", selected);
        LineIcons::Icon icon;
        if (iconFor(it.key().toStdString(), &icon))
            chip->setIcon(LineIcons::icon(icon, 18, selected ? c.onPrimary : c.text));
        // Qt matches property selectors when a widget is polished; without this pair the chip
        // could keep the look of its former "selected" value.
        chip->style()->unpolish(chip);
        chip->style()->polish(chip);
    }
    const BusinessPreset* preset = findPreset(key.toStdString());
    description_->setText(preset ? mw::tr(QString::fromStdString(preset->description)) : QString());
}

QString BusinessTypeChooser::description() const {
    return description_->text();
}

}  // namespace mw
