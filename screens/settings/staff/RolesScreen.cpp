/*
 * Shows the shop's roles as a list of cards and runs the actions offered on them. One load fetches
 * the roles and the permission matrix together, state_ takes both in, and listView() builds the
 * header and one card per role from it. Adding the starter roles, deleting a role and a stored
 * edit change the backend first and then call reload(), so a card is not patched in place. The
 * confirmation and the editor are modal dialogs, and the step after them waits until they close.
 */
#include "screens/settings/staff/RolesScreen.h"

#include "app/kit/DialogParts.h"
#include "app/kit/ListPage.h"
#include "app/kit/RowActionGuard.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/SurfaceColors.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/feedback/SnackBar.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/forms/SectionCard.h"
#include "app/widgets/lists/FlowLayout.h"
#include "i18n/Translation.h"
#include "screens/settings/staff/RoleEditor.h"
#include "screens/settings/staff/StaffCardList.h"
#include "screens/settings/staff/StaffIcons.h"
#include "screens/settings/staff/TonePill.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace mw {

namespace {

// Whether the user says yes to deleting the role, which cannot be undone.
bool confirmRoleDelete(QWidget* parent, const QString& name) {
    // The dialog can live on the stack because exec() returns only when it is closed. Leaving it
    // with Escape gives Rejected, which counts as no.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("roleDeleteDialog"));
    auto* outer = new QVBoxLayout(&dialog);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(12);
    addDialogHeading(&dialog, outer, mw::tr("Delete this role?"), QStringLiteral("roleDeleteTitle"));
    QVBoxLayout* body = DialogFit::addScrollingBody(&dialog, outer);
    auto* message = plainLabel(mw::tr("The role \"{name}\" will be deleted for good. This cannot be undone.",
                                      {{"name", name.toStdString()}}),
                               &dialog, "roleDeleteMessage");
    message->setMinimumWidth(360);
    body->addWidget(message);
    QPushButton* yes = addDialogButtons(&dialog, outer, QStringLiteral("roleDelete"), mw::tr("Delete"));
    QObject::connect(yes, &QPushButton::clicked, &dialog, &QDialog::accept);
    DialogFit::capToScreen(&dialog);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

RolesScreen::RolesScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rolesScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    page_ = new ListPage(QStringLiteral("rolesBody"), this);
    // The first function only fetches and captures nothing of the screen; the second one writes
    // state_. Both replies travel in one object, so the roles and the matrix are taken in as a
    // pair from the same load.
    page_->setSource(
        [] {
            ApiClient& api = AppState::instance().api();
            Json roles = api.get("/roles");
            Json matrix = api.get("/roles/matrix");
            return Json{{"roles", std::move(roles)}, {"matrix", std::move(matrix)}};
        },
        [this](const Json& reply) {
            state_.take(reply["roles"], reply["matrix"]);
            return true;  // the header and its buttons show even without a role
        });
    page_->setViews(mw::tr("Could not load roles."), {}, [this] { return listView(); });
    column->addWidget(page_);
}

void RolesScreen::reload() {
    page_->reload();
}

// Builds the whole tab from state_ on each call, header buttons included. No member points to
// those buttons, which is why addStarterRoles() looks its button up by name.
QWidget* RolesScreen::listView() {
    const StaffTabPage page = staffTabPage(mw::tr("Roles"), this);
    QWidget* view = page.view;
    QHBoxLayout* header = page.header;
    header->setSpacing(10);
    auto* starters = new QPushButton(mw::tr("Add starter roles"), view);
    starters->setObjectName(QStringLiteral("roleStarters"));
    starters->setProperty("variant", QStringLiteral("outlined"));
    // The icon is painted in a theme colour, so it is made inside the hook; an icon set once here
    // would keep the old colour after a theme change.
    onThemeChange(starters, [starters](const Theme& t) {
        starters->setIcon(StaffIcons::icon(StaffIcons::Sparkle, 18, t.colors.primary));
    });
    connect(starters, &QPushButton::clicked, this, [this] { addStarterRoles(); });
    header->addWidget(starters);
    auto* add = new QPushButton(mw::tr("New role"), view);
    add->setObjectName(QStringLiteral("new_role"));
    onThemeChange(add, [add](const Theme& t) { add->setIcon(ViewIcons::plus(18, t.colors.onPrimary)); });
    // A null map has no id and no permissions, which is how the editor knows it is making a new
    // role.
    connect(add, &QPushButton::clicked, this, [this] { showRoleEditor(Json()); });
    header->addWidget(add);
    return finishStaffTabPage(page, QStringLiteral("rolesList"), 12, [this](QVBoxLayout* column) {
        for (const Json& role : state_.roles)
            column->addWidget(roleCard(role, column->parentWidget()));
    });
}

// The content widget starts without a parent and is handed to the SectionCard at the end; the card
// is what gets the given parent.
QWidget* RolesScreen::roleCard(const Json& role, QWidget* parent) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* name = plainLine(roleNameOf(role), content, "roleName");
    QFont nameFont = name->font();
    nameFont.setPixelSize(17);
    nameFont.setBold(true);
    name->setFont(nameFont);
    top->addWidget(name);
    // A missing, null or non-integer count reads as 0, so the pill shows a number in any case and
    // get() is not called on another type.
    const Json count = role.value("staff_count", Json(0));
    const QString staff = QString::number(count.is_number_integer() ? count.get<std::int64_t>() : 0) +
                          QLatin1Char(' ') + mw::tr("staff");
    auto* pill = new TonePill(staff, Tone::neutral, content);
    pill->setObjectName(QStringLiteral("roleStaffCount"));
    top->addWidget(pill, 0, Qt::AlignVCenter);
    top->addStretch();
    // The Owner role gets neither button, which is what keeps editing and deleting it out of reach
    // on this screen.
    const bool owner = isOwnerRoleMap(role);
    if (!owner) {
        auto* edit = staffCardButton(QStringLiteral("roleEdit"), mw::tr("Edit"), content);
        onThemeChange(edit, [edit](const Theme& t) { edit->setIcon(ViewIcons::pencil(20, t.colors.muted)); });
        // The role is captured by value: the parameter refers into state_.roles, which the next
        // load replaces.
        RowActionGuard::onClick(edit, [this, role] { showRoleEditor(role); });
        top->addWidget(edit);
        auto* remove = staffCardButton(QStringLiteral("roleDelete"), mw::tr("Delete"), content);
        onThemeChange(remove, [remove](const Theme&) {
            remove->setIcon(StaffIcons::icon(StaffIcons::Bin, 20, toneTextColor(Tone::danger)));
        });
        RowActionGuard::onClick(remove, [this, role] { deleteRole(role); });
        top->addWidget(remove);
    }
    column->addLayout(top);

    // The Owner role is left out of the summary because its "*" is neither a single permission nor
    // a grid module: summaryEntries() would pass it through and the card would show a bare "*"
    // chip.
    const QStringList entries = owner ? QStringList() : state_.summaryEntries(role);
    if (owner || entries.isEmpty()) {
        auto* note = mutedLine(
            owner ? mw::tr("Can do everything. This role cannot be changed.") : mw::tr("No permissions"),
            content, "roleSummaryNote");
        note->setWordWrap(true);
        column->addWidget(note);
    } else {
        auto* chips = new QWidget(content);
        chips->setObjectName(QStringLiteral("roleChips"));
        auto* flow = new FlowLayout(chips, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString& entry : entries) {
            auto* chip = plainLine(state_.permissionSummary(entry), chips, "roleChip");
            // The chip's text is translated, so the property keeps the untranslated entry, such as
            // "catalog.manage", to tell chips apart in any language.
            chip->setProperty("permission", entry);
            QFont small = chip->font();
            small.setPixelSize(12);
            chip->setFont(small);
            setThemedStyleSheet(chip, [chip](const Theme&) {
                const SurfaceColors surfaces = surfaceColorsOf(chip);
                return QStringLiteral(
                           "QLabel { background: %1; border: 1px solid %2; border-radius: 8px; "
                           "padding: 3px 8px; }")
                    .arg(surfaces.subtle.name(), surfaces.border.name());
            });
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }
    auto* card = new SectionCard(content, QMargins(16, 14, 16, 14), parent);
    card->setObjectName(QStringLiteral("roleCard"));
    // take() refuses a role without an integer id, so the 0 is only a fallback that a loaded role
    // does not reach.
    card->setProperty("roleId", static_cast<qlonglong>(roleIdOf(role).value_or(0)));
    return card;
}

void RolesScreen::addStarterRoles() {
    // The button belongs to a view that a reload may replace while the request runs; the QPointer
    // then turns null instead of dangling. It is also null when no view has been built yet.
    QPointer<QPushButton> button = findChild<QPushButton*>(QStringLiteral("roleStarters"));
    ScreenCall::start(
        this, button, [] { return AppState::instance().api().post("/roles/starters", Json::object()); },
        [this](const Json& reply) {
            // The reply's "added" decides the message: 3 gives the plural text, 1 the singular,
            // and 0, a missing value or a non-integer says the roles were there already. The list
            // is loaded again in each of these cases.
            const Json added = reply.is_object() ? reply.value("added", Json(0)) : Json(0);
            const long long n = added.is_number_integer() ? added.get<long long>() : 0;
            SnackBar::show(this, n != 0
                                     ? mw::trCount(n, "Added {n} starter role.", "Added {n} starter roles.")
                                     : mw::tr("You already have the starter roles."));
            reload();
        });
}

void RolesScreen::deleteRole(const Json& role) {
    // The id is copied out before the confirmation opens, and the request captures only the path
    // made from it, so nothing reads the role map once the user has answered. A role without an id
    // ends here without a question.
    const auto id = roleIdOf(role);
    if (!id || !confirmRoleDelete(this, roleNameOf(role)))
        return;
    // A refusal (staff still on the role) shows in the snack bar and the list stays as it was.
    ScreenCall::start(
        this, nullptr,
        [path = "/roles/" + std::to_string(*id)] { return AppState::instance().api().del(path); },
        [this](const Json&) { reload(); });
}

void RolesScreen::showRoleEditor(const Json& role) {
    // The editor copies state_ when it is built. Before a load has succeeded the grid and the
    // single permissions are empty, and the editor would have nothing to tick.
    if (page_->status() != ListPage::Status::Loaded)
        return;
    QPointer<RolesScreen> self(this);
    // This lives outside the inner block so that the answer outlasts the editor, which is
    // destroyed before reload() rebuilds the list.
    bool stored = false;
    {
        RoleEditor editor(state_, role, this);
        editor.exec();
        // The result of exec() is not used: a role may have been stored although a later step
        // failed and the user then cancelled, and the list must still be loaded again.
        stored = editor.storedRole();
    }
    if (self && stored)
        reload();
}

}  // namespace mw
