/*
 * Shows the shop's optional features as switches and sends the complete list of enabled ones
 * whenever a switch or the usual-set button is clicked. The panel keeps no list of its own: flip
 * and redraw both read it from the app state through enabledFeatures. A successful save writes the
 * server's list back into that state, whose changed signal leads to redraw. The business type only
 * decides the button's text and the preset it sends.
 */
#include "screens/settings/hub/FeaturesPanel.h"

#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/feedback/SnackBar.h"
#include "core/api/settings/BusinessPresets.h"
#include "i18n/Translation.h"
#include "screens/settings/SettingsIcons.h"
#include "screens/settings/SettingsParts.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace mw {

namespace {

// Each pair holds the group key compared with a capability's group, then the heading to translate.
// The order here is the order on screen, and a capability whose group is not listed gets no
// switch.
const char* const kGroups[][2] = {
    {"selling", "Selling"}, {"stock", "Stock and buying"}, {"kitchen", "Kitchen and tables"}};

}  // namespace

FeaturesPanel::FeaturesPanel(const QString& businessType, QWidget* parent)
    : QWidget(parent), businessType_(businessType) {
    setObjectName(QStringLiteral("FeaturesPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const auto& group : kGroups) {
        // No switch exists yet before the first group, so the extra gap goes only between groups.
        if (!switches_.empty())
            column->addSpacing(8);
        column->addWidget(groupHeading(mw::tr(group[1]), this));
        for (const Capability& capability : capabilities()) {
            if (capability.group != group[0])
                continue;
            const QString key = QString::fromStdString(capability.key);
            QCheckBox* box =
                addSwitchRow(this, QStringLiteral("feature_") + key, mw::tr(capability.label.c_str()),
                             mw::tr(capability.description.c_str()));
            switches_[key] = box;
            // Uses clicked, which setChecked does not emit, so only the user's action reaches
            // flip.
            connect(box, &QCheckBox::clicked, this, [this, key](bool on) { flip(key, on); });
        }
    }
    column->addSpacing(8);
    usual_ = new QPushButton(this);
    usual_->setObjectName(QStringLiteral("featuresUsualSet"));
    usual_->setProperty("variant", QStringLiteral("outlined"));
    onThemeChange(usual_, [this](const Theme& t) {
        usual_->setIcon(SettingsIcons::mark(SettingsIcons::Reset, 18, t.colors.primary));
    });
    connect(usual_, &QPushButton::clicked, this, [this] {
        QStringList modules;
        // The business type is read at the time of the click, so a type set later through
        // setBusinessType is the one that counts.
        for (const std::string& key : presetModules(businessType_.toStdString()))
            modules << QString::fromStdString(key);
        save(modules);
    });
    column->addWidget(leadingRow(this, {usual_}));
    connect(&AppState::instance().shop(), &ShopState::changed, this, [this] { redraw(); });
    redraw();
}

void FeaturesPanel::setBusinessType(const QString& key) {
    businessType_ = key;
    redraw();
}

// Gives an empty list when the profile is not an object or has no "modules" array, and skips
// entries that are not strings. ["core", "a", 3] yields just "a".
QStringList FeaturesPanel::enabledFeatures() {
    QStringList out;
    const Json& profile = AppState::instance().shop().shopProfile();
    auto modules = profile.is_object() ? profile.find("modules") : profile.end();
    if (!profile.is_object() || modules == profile.end() || !modules->is_array())
        return out;
    for (const Json& item : *modules)
        if (item.is_string() && item != "core")
            out << QString::fromStdString(item.get<std::string>());
    return out;
}

void FeaturesPanel::redraw() {
    const QStringList enabled = enabledFeatures();
    for (const auto& [key, box] : switches_) {
        // Keeps the boxes from announcing a state that was copied from the app state.
        const QSignalBlocker quiet(box);
        box->setChecked(enabled.contains(key));
    }
    const BusinessPreset* preset = findPreset(businessType_.toStdString());
    usual_->setText(preset ? mw::tr("Use the usual set for {business}",
                                    Json{{"business", mw::tr(preset->label.c_str()).toStdString()}})
                           : mw::tr("Use the usual set"));
}

// Builds the new list from the stored one, not from the boxes. With "a" stored, switching on "b"
// sends "a" and "b"; the contains check prevents a duplicate.
void FeaturesPanel::flip(const QString& key, bool on) {
    QStringList modules = enabledFeatures();
    if (on && !modules.contains(key))
        modules << key;
    if (!on)
        modules.removeAll(key);
    // Until the server answers, the switch shows the stored list.
    redraw();
    save(modules);
}

void FeaturesPanel::save(const QStringList& modules) {
    Json list = Json::array();
    for (const QString& key : modules)
        if (key != QLatin1String("core"))
            list.push_back(key.toStdString());
    ScreenCall::start(
        this, nullptr,
        [list] {
            return AppState::instance().api().put("/shop-profile/features", Json{{"modules", list}});
        },
        [](const Json& reply) {
            AppState& state = AppState::instance();
            // Starts from the current profile so that its other keys survive; only "modules" is
            // replaced, with the list from the reply rather than the one sent.
            Json profile =
                state.shop().shopProfile().is_object() ? state.shop().shopProfile() : Json::object();
            profile["modules"] = reply.at("data").at("modules");
            state.shop().setShopProfile(std::move(profile));
        },
        [this](const QString& message) { SnackBar::show(this, message); });
}

}  // namespace mw
