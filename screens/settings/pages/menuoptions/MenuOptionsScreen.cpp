/*
 * Lists the shop's option groups in a dialog and lets the user add, change or remove one. The
 * constructor gives the list page its path and its row builder, then starts the first load; rows()
 * turns the loaded state_.groups into widgets. Edit and add both go through editGroup(), and
 * remove asks first, so the list on show comes from a load, not from local changes to state_.
 */
#include "screens/settings/pages/menuoptions/MenuOptionsScreen.h"

#include "app/kit/ListPage.h"
#include "app/state/AppState.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/settings/pages/menuoptions/OptionGroupEditor.h"
#include "screens/settings/pages/shared/SettingsPageParts.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>

namespace mw {

// With Small at 0 and Large at 2 the line reads "Small · Large (2)", the 2 written in the current
// money format. A negative amount is not 0, so a discount is shown in brackets too.
QString MenuOptionsScreen::optionsText(const Json& group) {
    QStringList pieces;
    const Json options = group.is_object() ? group.value("options", Json::array()) : Json::array();
    // value() gives its default only when the key is missing; a stored null or text arrives here
    // as it is and yields an empty line.
    if (!options.is_array())
        return QString();
    for (const Json& option : options) {
        const double amount = replyNumberAt(option, "price_delta");
        const QString name = settingsText(option, "name");
        pieces << (amount == 0 ? name
                               : name + QStringLiteral(" (") + MoneyFormat::current().format(amount) +
                                     QLatin1Char(')'));
    }
    return pieces.join(QStringLiteral(" \u00b7 "));
}

MenuOptionsScreen::MenuOptionsScreen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MenuOptionsScreen"));
    const SettingsPageParts::Frame frame = SettingsPageParts::build(
        this, QStringLiteral("menuOptions"), mw::tr("Menu options"), mw::tr("Add group"), 560, 420);
    page_ = frame.page;
    // The source must be set before reload() below, and rows() reads the same state_.groups that
    // is handed over here.
    SettingsPageParts::setListSource(page_, state_.groups,
                                     {"/modifier-groups", mw::tr("Could not load option groups."),
                                      mw::tr("No option groups yet. Examples: Size, Extras, Cooking level."),
                                      QStringLiteral("menuOptionsEmpty"), [this] { return rows(); }});
    connect(frame.add, &QPushButton::clicked, this, [this] { editGroup(std::nullopt); });
    page_->reload();
}

QWidget* MenuOptionsScreen::rows() {
    std::vector<QWidget*> out;
    for (const Json& group : state_.groups) {
        // value() throws on anything but an object, so such an entry gets no row.
        if (!group.is_object())
            continue;
        SettingsPageParts::Row row;
        row.title = settingsText(group, "name");
        row.detail = optionsText(group);
        // Only a JSON true gives the star: a missing key, null or the number 1 does not equal it.
        if (group.value("required", Json()) == Json(true)) {
            auto* mark = new QLabel(QStringLiteral("*"));
            mark->setObjectName(QStringLiteral("optionGroupRequiredMark"));
            row.trailing = mark;
        }
        row.editTip = mw::tr("Edit");
        row.removeTip = mw::tr("Remove");
        // The group is captured by copy, since a reload can replace state_.groups while the row's
        // buttons still hold these callbacks.
        row.edit = [this, group] { editGroup(group); };
        row.remove = [this, group](QToolButton* button) {
            // The screen or the button may be destroyed while the question is open. After the
            // answer self is tested before this is used again, and the button is passed on as a
            // guarded pointer.
            QPointer<MenuOptionsScreen> self(this);
            QPointer<QToolButton> pressed(button);
            const QString title = mw::tr("Remove") + QStringLiteral(" \"") + settingsText(group, "name") +
                                  QStringLiteral("\"?");
            if (!SettingsPageParts::confirmRemoval(
                    this, title,
                    mw::tr("It is taken off every item that uses it. Past sales keep what was chosen.")) ||
                !self)
                return;
            SettingsPageParts::removeThen(this, pressed,
                                          SettingsPageParts::recordPath("/modifier-groups", group), page_);
        };
        out.push_back(SettingsPageParts::row(QStringLiteral("optionGroup"), row));
    }
    return SettingsPageParts::rowList(out);
}

void MenuOptionsScreen::editGroup(const std::optional<Json>& group) {
    // The editor lives on the stack for one exec(); only an accepted dialog reports true, so a
    // cancelled one counts as no change.
    SettingsPageParts::editThenReload(this, page_, [&] {
        OptionGroupEditor editor(group, this);
        return editor.exec() == QDialog::Accepted;
    });
}

}  // namespace mw
