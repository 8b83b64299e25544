/*
 * Edits a role: its name, what it may do, and the largest discount it may give without a manager.
 * The permission keys in selected_ are the single source of truth. A click on a box changes
 * selected_ through one of the toggle methods, and sync() then sets every box and the discount
 * field from it; copying from another role takes the same path. On save the parts write selected_,
 * the name and the limit into one body, which saveRole splits into a request for the role and one
 * for its limits.
 */
#include "screens/settings/staff/RoleEditor.h"

#include "app/kit/NumberField.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/InterfaceDirection.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/forms/FormField.h"
#include "i18n/MoneyFormat.h"
#include "i18n/RoleName.h"
#include "i18n/Translation.h"
#include "screens/settings/staff/StaffIcons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace mw {

namespace {

constexpr int kRoleEditorWidth = 640;

// Small bold grey capitals over a part of the form.
QLabel* roleEditorHeading(const QString& text, QWidget* parent, int above, int below) {
    auto* label = plainLine(text, parent);
    QFont font = ActiveTheme::get().textFont(TextRole::BodySmall);
    font.setBold(true);
    label->setFont(font);
    // The margins are captured by value because the style sheet is built again for a new theme,
    // long after this call has returned.
    setThemedStyleSheet(label, [above, below](const Theme& t) {
        return QStringLiteral("QLabel { color: %1; margin-top: %2px; margin-bottom: %3px; }")
            .arg(t.colors.muted.name())
            .arg(above)
            .arg(below);
    });
    return label;
}

// Gives an empty text when the map is not an object or the key is missing or not a text, so
// callers need no checks of their own.
QString roleEditorText(const Json& map, const char* key) {
    const Json value = map.is_object() ? map.value(key, Json()) : Json();
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// With id 7 this gives "/roles/7", and with the tail "/limits" it gives "/roles/7/limits".
std::string rolePath(std::int64_t id, const char* tail = "") {
    return "/roles/" + std::to_string(id) + tail;
}

}  // namespace

// Anything but an object as the role means a new one: role_ stays null and the title says "New
// role". The parts are built before sync(), which needs the boxes and the discount field to exist.
RoleEditor::RoleEditor(const RolesScreenState& matrix, const Json& role, QWidget* parent)
    : FormDialog(QStringLiteral("roleEditor"), role.is_object() ? mw::tr("Edit role") : mw::tr("New role"),
                 mw::tr("Save"), parent),
      matrix_(matrix),
      role_(role.is_object() ? role : Json()) {
    savedId_ = roleIdOf(role_);
    selected_ = matrix_.grants(role_.is_object() ? role_.value("permissions", Json()) : Json());
    saveButton()->setObjectName(QStringLiteral("role_save"));

    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(12);
    auto* nameField = new FormField(QStringLiteral("roleName"), mw::tr("Role name"), content);
    name_ = nameField->edit();
    name_->setObjectName(QStringLiteral("role_name"));
    name_->setText(roleNameOf(role_));
    nameRow->addWidget(nameField, 1);
    const std::vector<Json> sources = matrix_.copySources(savedId_);
    // With no role to copy from, the button is not created at all.
    if (!sources.empty()) {
        copy_ = new QToolButton(content);
        copy_->setObjectName(QStringLiteral("roleCopyFrom"));
        copy_->setText(mw::tr("Copy from..."));
        copy_->setToolTip(mw::tr("Copy what another role can do"));
        copy_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        copy_->setPopupMode(QToolButton::InstantPopup);
        // As tall as the name field beside it; the menu needs no arrow of its own.
        copy_->setMinimumHeight(name_->sizeHint().height());
        copy_->setStyleSheet(QStringLiteral(
            "QToolButton { padding: 0 12px; } QToolButton::menu-indicator { image: none; width: 0; }"));
        onThemeChange(copy_, [this](const Theme& t) {
            copy_->setIcon(StaffIcons::icon(StaffIcons::Copy, 18, t.colors.text));
        });
        auto* menu = new QMenu(copy_);
        menu->setObjectName(QStringLiteral("roleCopyMenu"));
        menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 48px; padding: 0 20px; }"));
        for (const Json& source : sources) {
            QAction* entry = menu->addAction(roleNameOf(source));
            entry->setObjectName(QStringLiteral("roleCopy_") + QString::number(roleIdOf(source).value_or(0)));
            // The entry keeps its own copy of the source role, because the sources vector is gone
            // when the constructor ends and the menu is used later.
            connect(entry, &QAction::triggered, this, [this, source] { copyFrom(source); });
        }
        copy_->setMenu(menu);
        nameRow->addWidget(copy_, 0, Qt::AlignBottom);
    }
    column->addLayout(nameRow);

    column->addWidget(roleEditorHeading(mw::tr("WHAT THIS ROLE CAN DO IN EACH AREA"), content, 18, 6));
    column->addWidget(buildGrid(content));
    column->addWidget(buildSingles(content));

    addPart(content, {}, [this](Json& body) {
        body["name"] = roleNameToStore(name_->text().trimmed(), storedRoleNameOf(role_)).toStdString();
        Json keys = Json::array();
        // The whole selection is sent, not just the changes made to it.
        for (const QString& key : selected_)
            keys.push_back(key.toStdString());
        body["permissions"] = keys;
    });

    // The limit of a stored role is read first; a role whose limit could not be read never
    // has it written back (the part shows the error with Retry instead).
    auto* discountPart = buildDiscount();
    FormDialog::Load load;
    // Only a stored role has a limit to read. For a new one the load step stays empty and the
    // field starts blank.
    if (savedId_)
        load = [this, id = *savedId_] {
            // Every level of the reply is checked before use. A limit that is null or not a number
            // empties the field, which stands for the shop default.
            const Json reply = AppState::instance().api().get(rolePath(id, "/limits"));
            const Json data = reply.is_object() ? reply.value("data", Json()) : Json();
            const Json percent = data.is_object() ? data.value("discount_percent", Json()) : Json();
            // A percentage, not money: never rounded to the shop's money places.
            discount_->setText(percent.is_number() ? numberInputText(percent.get<double>()) : QString());
        };
    addPart(discountPart, load, [this](Json& body) {
        const auto limit = discountLimit();
        // No limit is sent as an explicit null, so an earlier figure is cleared and not kept.
        body["discount_percent"] = limit ? Json(*limit) : Json(nullptr);
    });

    setFormWidth(kRoleEditorWidth);
    setSave([this](const Json& body) { return saveRole(body); });
    // The boxes are created unticked; this first call ticks those in selected_ and decides whether
    // the discount field shows.
    sync();
    name_->setFocus();
}

// Registers the box in boxes_ under its object name, which is how sync() finds it again. Grid
// boxes join module and action with an underscore while the permission uses a dot: for a module
// "items", the box "perm_items_view" stands for "items.view".
QCheckBox* RoleEditor::box(const QString& key, QWidget* parent, const QString& text) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(QStringLiteral("perm_") + key);
    boxes_[check->objectName()] = check;
    return check;
}

// One row per module: its label in column 0, the actions from column 1 on and "All" in the last.
// With four actions the action columns are 1 to 4 and "All" is column 5.
QWidget* RoleEditor::buildGrid(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    QFont bold = font();
    bold.setBold(true);
    const int last = static_cast<int>(matrix_.actions.size()) + 1;
    grid->setColumnStretch(0, 3);
    for (int c = 1; c <= last; ++c)
        grid->setColumnStretch(c, 1);
    for (int c = 0; c < static_cast<int>(matrix_.actions.size()); ++c) {
        auto* head = plainLine(mw::tr(matrix_.actions[c]), holder);
        head->setFont(bold);
        grid->addWidget(head, 0, c + 1, Qt::AlignCenter);
    }
    auto* allHead = plainLine(mw::tr("All"), holder);
    allHead->setFont(bold);
    grid->addWidget(allHead, 0, last, Qt::AlignCenter);

    int row = 1;
    for (const Json& m : matrix_.grid) {
        const QString module = roleEditorText(m, "module");
        // The backend's English label, shown in the interface language.
        const QString areaLabel = roleEditorText(m, "label");
        const QString area = mw::tr(areaLabel);
        auto* label = plainLabel(area, holder);
        grid->addWidget(label, row, 0);
        for (int c = 0; c < static_cast<int>(matrix_.actions.size()); ++c) {
            const QString action = matrix_.actions[c];
            QCheckBox* check = box(module + QLatin1Char('_') + action, holder);
            // The box has no text of its own, so the name joins area and action for screen
            // readers.
            check->setAccessibleName(area + QStringLiteral(": ") + mw::tr(action));
            // Listens to clicked, not toggled: clicked comes from the user only, so setChecked in
            // sync() does not lead back into the toggle methods.
            connect(check, &QCheckBox::clicked, this,
                    [this, module, action](bool on) { toggleGridAction(module, action, on); });
            grid->addWidget(check, row, c + 1, Qt::AlignCenter);
        }
        QCheckBox* all = box(module + QStringLiteral("_all"), holder);
        all->setAccessibleName(area + QStringLiteral(": ") + mw::tr("All"));
        connect(all, &QCheckBox::clicked, this, [this, module](bool on) { toggleModuleAll(module, on); });
        grid->addWidget(all, row, last, Qt::AlignCenter);
        ++row;
    }
    return holder;
}

// Adds a box for each permission outside the grid, under the heading of its group. The key is used
// whole, both in the box's name and in selected_.
QWidget* RoleEditor::buildSingles(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const auto& [group, entries] : matrix_.singleGroups()) {
        column->addWidget(roleEditorHeading(mw::tr(group).toUpper(), holder, 18, 4));
        for (const Json& single : entries) {
            const QString key = roleEditorText(single, "key");
            const QString label = roleEditorText(single, "label");
            QCheckBox* check = box(key, holder, mw::tr(label));
            connect(check, &QCheckBox::clicked, this, [this, key](bool on) { toggleSingle(key, on); });
            // As wide as its label: a tap on the empty row beyond it changes nothing.
            column->addWidget(check, 0, Qt::AlignLeading);
        }
    }
    return holder;
}

// The part holds an inner widget with all the discount controls. sync() hides just that inner
// widget, and the part itself stays in the form.
QWidget* RoleEditor::buildDiscount() {
    auto* part = new QWidget(this);
    auto* outer = new QVBoxLayout(part);
    outer->setContentsMargins(0, 2, 0, 0);
    discountField_ = new QWidget(part);
    auto* column = new QVBoxLayout(discountField_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* label = plainLine(mw::tr("Largest discount without a manager"), discountField_);
    label->setFont(ActiveTheme::get().textFont(TextRole::TitleSmall));
    column->addWidget(label);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    discount_ = new QLineEdit(discountField_);
    discount_->setObjectName(QStringLiteral("role_discount_limit"));
    discount_->setAccessibleName(label->text());
    discount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Ties the field to the save button, so buildDiscount needs the dialog's button to exist
    // already.
    NumberField::watch(discount_, saveButton());
    discount_->setMaximumWidth(200);
    label->setBuddy(discount_);
    row->addWidget(discount_);
    row->addWidget(plainLine(QStringLiteral("%"), discountField_));
    row->addStretch();
    column->addLayout(row);
    column->addWidget(
        mutedLine(mw::tr("Empty uses the shop default") + QStringLiteral(" (") +
                      InterfaceDirection::leftToRightRun(matrix_.defaultDiscountText() + QLatin1Char('%')) +
                      QLatin1Char(')'),
                  discountField_, "roleDiscountNote"));
    outer->addWidget(discountField_);
    return part;
}

// Keeps viewing and changing consistent within a module. For a module "items", ticking an "edit"
// action on an empty selection adds both "items.edit" and "items.view".
void RoleEditor::toggleGridAction(const QString& module, const QString& action, bool ticked) {
    const QString key = module + QLatin1Char('.') + action;
    if (ticked) {
        if (!selected_.contains(key))
            selected_ << key;
        // What a role may change it may also see.
        const QString view = module + QStringLiteral(".view");
        if (action != QLatin1String("view") && !selected_.contains(view))
            selected_ << view;
    } else {
        selected_.removeAll(key);
        // Without the right to view, no other action of the module may remain, so unticking "view"
        // clears the row. Unticking another action leaves "view" alone.
        if (action == QLatin1String("view"))
            for (const QString& other : matrix_.actions)
                selected_.removeAll(module + QLatin1Char('.') + other);
    }
    sync();
}

// Adds or removes all of the module's actions at once. A key already held is skipped, so selected_
// gets no duplicates.
void RoleEditor::toggleModuleAll(const QString& module, bool ticked) {
    for (const QString& action : matrix_.actions) {
        const QString key = module + QLatin1Char('.') + action;
        if (!ticked)
            selected_.removeAll(key);
        else if (!selected_.contains(key))
            selected_ << key;
    }
    sync();
}

void RoleEditor::toggleSingle(const QString& key, bool ticked) {
    if (!ticked)
        selected_.removeAll(key);
    else if (!selected_.contains(key))
        selected_ << key;
    sync();
}

// Replaces the selection and does not merge into it. The name and the typed discount stay as they
// are, and nothing is sent before Save.
void RoleEditor::copyFrom(const Json& role) {
    selected_ = matrix_.grants(role.is_object() ? role.value("permissions", Json()) : Json());
    sync();
}

// A limit applies only to a role that may sell and has no unlimited discount. With "10" typed and
// unlimited ticked this gives none, yet the text stays in the field and counts again once
// unlimited is unticked.
std::optional<double> RoleEditor::discountLimit() const {
    if (!selected_.contains(QStringLiteral("pos.sell")) ||
        selected_.contains(QStringLiteral("pos.discount.unlimited")))
        return std::nullopt;
    return parseMoney(discount_->text());
}

// Brings the boxes in line with selected_ and changes nothing in it. Each method that alters
// selected_ has to call this afterwards, or the form shows an outdated state.
void RoleEditor::sync() {
    for (const Json& m : matrix_.grid) {
        const QString module = roleEditorText(m, "module");
        // "All" is derived and never stored: with three of four actions held it is unticked.
        // Starting from false when there are no actions keeps it unticked for an empty set too.
        bool every = !matrix_.actions.isEmpty();
        for (const QString& action : matrix_.actions) {
            const bool held = selected_.contains(module + QLatin1Char('.') + action);
            every = every && held;
            // Looking up an unknown name gives a null pointer, so a permission without a box is
            // passed over.
            if (QCheckBox* check = boxes_[QStringLiteral("perm_") + module + QLatin1Char('_') + action])
                check->setChecked(held);
        }
        if (QCheckBox* all = boxes_[QStringLiteral("perm_") + module + QStringLiteral("_all")])
            all->setChecked(every);
    }
    for (const Json& single : matrix_.singles) {
        const QString key = roleEditorText(single, "key");
        if (QCheckBox* check = boxes_[QStringLiteral("perm_") + key])
            check->setChecked(selected_.contains(key));
    }
    // Must stay the same condition as in discountLimit(), so that the field is visible exactly
    // when its figure is sent.
    discountField_->setVisible(selected_.contains(QStringLiteral("pos.sell")) &&
                               !selected_.contains(QStringLiteral("pos.discount.unlimited")));
}

// Sends the role first and its limit second, because the path of the limit needs the role's id. An
// exception from either request leaves this method, and the second is then not sent if the first
// failed.
Json RoleEditor::saveRole(const Json& body) {
    ApiClient& api = AppState::instance().api();
    // Picks out name and permissions only; the discount travels in its own request.
    const Json role{{"name", body.value("name", Json())}, {"permissions", body.value("permissions", Json())}};
    Json reply;
    if (!savedId_) {
        reply = api.post("/roles", role);
        const Json data = reply.is_object() ? reply.value("data", Json()) : Json();
        // Kept at once, before the limit is sent. If POST gives id 7 and the limit request fails,
        // the next Save updates "/roles/7" and does not create a second role.
        savedId_ = roleIdOf(data);
        // Set before the id is checked, because the POST has already gone through even if its
        // reply has no usable id.
        storedRole_ = true;
        if (!savedId_)
            throw std::runtime_error("The role was saved, but the reply has an unexpected form.");
    } else {
        reply = api.put(rolePath(*savedId_), role);
        storedRole_ = true;
    }
    // Left out when the stored limit could not be read.
    if (body.contains("discount_percent"))
        api.put(rolePath(*savedId_, "/limits"), Json{{"discount_percent", body["discount_percent"]}});
    // The caller gets the reply about the role; the one about the limit is not passed on.
    return reply;
}

}  // namespace mw
