/*
 * Shows the staff accounts as cards and lets the user add, edit or deactivate one. ListPage is
 * given the fetch, the step that takes the reply into state_, and the views for a failed, an empty
 * and a filled list. Cards and editor read from state_ but never write to it: a successful save or
 * deactivation calls reload, so the list is built again from what the backend answers. The roles
 * fetched along with the users fill the editor's role box.
 */
#include "screens/settings/staff/StaffScreen.h"

#include "app/kit/FormDialog.h"
#include "app/kit/ListPage.h"
#include "app/kit/RowActionGuard.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "app/theme/ViewIcons.h"
#include "app/widgets/feedback/EmptyStateView.h"
#include "app/widgets/feedback/SnackBar.h"
#include "app/widgets/forms/FormField.h"
#include "app/widgets/forms/SectionCard.h"
#include "i18n/RoleName.h"
#include "i18n/Translation.h"
#include "screens/settings/staff/StaffCardList.h"
#include "screens/settings/staff/StaffIcons.h"
#include "screens/settings/staff/TonePill.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace mw {

namespace {

constexpr int kStaffEditorWidth = 360;

// The round avatar of an account: its first letter in teal on light teal.
class StaffLetterAvatar : public QWidget {
  public:
    StaffLetterAvatar(const QString& name, QWidget* parent)
        : QWidget(parent), letter_(staffAvatarLetter(name)) {
        setObjectName(QStringLiteral("staffAvatar"));
        setFixedSize(40, 40);
        setAccessibleName(letter_);
    }
    QString letter() const { return letter_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = toneColor(Tone::brand);
        // At 12 percent opacity the circle lets the card's background through. Both colours are
        // looked up at each paint, so a repaint after a theme switch picks up the new ones.
        fill.setAlphaF(0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(rect());
        QFont f = font();
        f.setBold(true);
        f.setPixelSize(17);
        p.setFont(f);
        p.setPen(toneTextColor(Tone::brand));
        p.drawText(rect(), Qt::AlignCenter, letter_);
    }

  private:
    QString letter_;
};

// Looks for the entry "*" itself, so a user who was given single permissions by name does not
// count, however many they are. It is asked anew for each Owner card and each opening of the
// editor.
bool holdsEverything() {
    return AppState::instance().user().permissions().contains(QStringLiteral("*"));
}

}  // namespace

StaffScreen::StaffScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("staffScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    page_ = new ListPage(QStringLiteral("staffBody"), this);
    // Users and roles are fetched as one reply, so the cards and the role box belong to the same
    // load. If either call throws, no reply is formed and state_ keeps its former content.
    page_->setSource(
        [] {
            ApiClient& api = AppState::instance().api();
            Json users = api.get("/users");
            Json roles = api.get("/roles");
            return Json{{"users", std::move(users)}, {"roles", std::move(roles)}};
        },
        [this](const Json& reply) {
            // Answers whether there is something to list. Only the members count: a reply with
            // roles but no accounts gives false, yet its roles are kept, since the editor opened
            // from the empty view needs them.
            state_.take(reply["users"], reply["roles"]);
            return !state_.members.empty();
        });
    page_->setViews(
        mw::tr("Could not load staff."),
        [this]() -> QWidget* {
            return new EmptyStateView(
                StaffIcons::icon(StaffIcons::Badge, 44, ActiveTheme::get().colors.muted),
                mw::tr("No staff accounts"),
                mw::tr("Add cashiers and managers so every sale has a name on it."), mw::tr("Add staff"),
                [this] { saveStaffMember(std::nullopt); });
        },
        [this] { return listView(); });
    column->addWidget(page_);
    reload();
}

void StaffScreen::reload() {
    page_->reload();
}

// Needs state_ to be filled already, because finishStaffTabPage runs the function that makes the
// cards before it returns.
QWidget* StaffScreen::listView() {
    const StaffTabPage page = staffTabPage(mw::tr("Staff"), this);
    auto* add = new QPushButton(mw::tr("Add staff"), page.view);
    add->setObjectName(QStringLiteral("staffAdd"));
    onThemeChange(add, [add](const Theme& t) {
        add->setIcon(StaffIcons::icon(StaffIcons::PersonAdd, 18, t.colors.onPrimary));
    });
    connect(add, &QPushButton::clicked, this, [this] { saveStaffMember(std::nullopt); });
    page.header->addWidget(add);
    return finishStaffTabPage(page, QStringLiteral("staffList"), 10, [this](QVBoxLayout* column) {
        // The column's parent widget is the inner widget of the scroll area, which thus becomes
        // the parent of the cards.
        for (const StaffMember& member : state_.members)
            column->addWidget(memberCard(member, column->parentWidget()));
    });
}

// Fills a row from left to right with the avatar, the name over the user name, the pills and the
// buttons, then wraps it in a SectionCard. The row's widget starts without a parent and is handed
// to the card.
QWidget* StaffScreen::memberCard(const StaffMember& member, QWidget* parent) {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new StaffLetterAvatar(member.name, content), 0, Qt::AlignVCenter);
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    auto* name = plainLine(member.name, content, "staffName");
    QFont semiBold = name->font();
    semiBold.setWeight(QFont::DemiBold);
    name->setFont(semiBold);
    who->addWidget(name);
    who->addWidget(mutedLine(member.username, content, "staffUsername"));
    row->addLayout(who, 1);
    if (member.hasPin) {
        auto* pin = new TonePill(mw::tr("PIN set"), Tone::success, content);
        pin->setObjectName(QStringLiteral("staffPinPill"));
        row->addWidget(pin, 0, Qt::AlignVCenter);
    }
    // The name decides only the pill's colour, in any letter case. Whether the account may be
    // changed goes by role->owner, which is read from the role's data and not from this name.
    const bool ownerName = member.role && member.role->name.toLower() == QLatin1String("owner");
    auto* role = new TonePill(member.role ? roleDisplayName(member.role->name) : mw::tr("No role"),
                              ownerName ? Tone::brand : Tone::neutral, content);
    role->setObjectName(QStringLiteral("staffRolePill"));
    row->addWidget(role, 0, Qt::AlignVCenter);
    // The backend lets only a holder of everything change an Owner account.
    const bool mayChange = !(member.role && member.role->owner) || holdsEverything();
    if (mayChange) {
        auto* edit = staffCardButton(QStringLiteral("staffEdit"), mw::tr("Edit"), content);
        onThemeChange(edit, [edit](const Theme& t) { edit->setIcon(ViewIcons::pencil(20, t.colors.muted)); });
        // The member is captured by value, because a reload replaces the vector that the reference
        // points into while a click may still come.
        RowActionGuard::onClick(edit, [this, member] { saveStaffMember(member); });
        row->addWidget(edit, 0, Qt::AlignVCenter);
        auto* off = staffCardButton(QStringLiteral("staffDeactivate"), mw::tr("Deactivate"), content);
        onThemeChange(off, [off](const Theme&) {
            off->setIcon(StaffIcons::icon(StaffIcons::PersonOff, 20, toneTextColor(Tone::danger)));
        });
        RowActionGuard::onClick(off, [this, member] { deactivate(member); });
        row->addWidget(off, 0, Qt::AlignVCenter);
    }
    auto* card = new SectionCard(content, QMargins(14, 10, 10, 10), parent);
    card->setObjectName(QStringLiteral("staffCard"));
    // deactivate finds the card again by this id.
    card->setProperty("userId", static_cast<qlonglong>(member.id));
    return card;
}

// Builds one form for both cases; each part writes its own keys into the body that is sent. The
// roles are copied out of state_ first, so a reload while the dialog is open does not change the
// choices.
void StaffScreen::saveStaffMember(const std::optional<StaffMember>& member) {
    // exec runs an event loop in which this screen may be deleted; the pointer then turns null and
    // the reload is skipped.
    QPointer<StaffScreen> self(this);
    const std::vector<RoleOption> roles = state_.offeredRoles(holdsEverything());
    bool saved = false;
    {
        FormDialog dialog(QStringLiteral("staffEditor"),
                          member ? mw::tr("Edit Staff User") : mw::tr("Add Staff User"), mw::tr("Save"),
                          this);
        auto* name = new FormField(QStringLiteral("staffName"), mw::tr("Full Name"));
        name->edit()->setText(member ? member->name : QString());
        dialog.addPart(name, {}, [name](Json& body) { body["name"] = name->text().trimmed().toStdString(); });

        auto* username = new FormField(QStringLiteral("staffUsername"), mw::tr("Username"));
        username->edit()->setText(member ? member->username : QString());
        username->setEnabled(!member);
        // The user name is set once, when the account is made. For an existing account the field
        // is disabled and the key is left out of the body.
        dialog.addPart(username, {}, [username, isNew = !member](Json& body) {
            if (isNew)
                body["username"] = username->text().trimmed().toStdString();
        });

        auto* password =
            new FormField(QStringLiteral("staffPassword"),
                          member ? mw::tr("New Password (leave blank to keep)") : mw::tr("Password"));
        password->edit()->setEchoMode(QLineEdit::Password);
        // The password goes out as typed, without trimming. A new account sends the key even when
        // it is blank; an existing one sends it only when something was typed, so a blank field
        // asks for no change.
        dialog.addPart(password, {}, [password, isNew = !member](Json& body) {
            const QString typed = password->text();
            if (isNew || !typed.isEmpty())
                body["password"] = typed.toStdString();
        });

        // A PIN can be given only to an existing account. A blank field leaves the key out, so the
        // PIN can be replaced here but not removed.
        if (member) {
            auto* pin = new FormField(QStringLiteral("staffPin"),
                                      member->hasPin ? mw::tr("New manager PIN (leave blank to keep)")
                                                     : mw::tr("Manager PIN, 4-8 digits (optional)"));
            pin->edit()->setEchoMode(QLineEdit::Password);
            pin->edit()->setMaxLength(8);
            pin->edit()->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData);
            dialog.addPart(pin, {}, [pin](Json& body) {
                if (!pin->text().isEmpty())
                    body["pin"] = pin->text().toStdString();
            });
        }

        auto* roleHolder = new QWidget;
        auto* roleColumn = new QVBoxLayout(roleHolder);
        roleColumn->setContentsMargins(0, 0, 0, 0);
        roleColumn->setSpacing(6);
        auto* roleLabel = plainLine(mw::tr("Role"), roleHolder);
        roleLabel->setFont(ActiveTheme::get().textFont(TextRole::TitleSmall));
        roleColumn->addWidget(roleLabel);
        auto* roleBox = new QComboBox(roleHolder);
        roleBox->setObjectName(QStringLiteral("staffRole"));
        roleBox->setAccessibleName(roleLabel->text());
        roleLabel->setBuddy(roleBox);
        int chosen = 0;
        for (const RoleOption& option : roles) {
            // The count before addItem is the index the new item will get. With roles of ids 3 and
            // 5 and a member whose role is 5, the count is 1 at the match, so index 1 is chosen.
            // Without a match, as for a new account, the first role stays chosen.
            if (member && member->role && member->role->id == option.id)
                chosen = roleBox->count();
            roleBox->addItem(roleDisplayName(option.name), QVariant::fromValue<qlonglong>(option.id));
        }
        // With no roles to offer nothing is selected, currentData is invalid and the body carries
        // a null role_id.
        roleBox->setCurrentIndex(roles.empty() ? -1 : chosen);
        roleColumn->addWidget(roleBox);
        dialog.addPart(roleHolder, {}, [roleBox](Json& body) {
            const QVariant id = roleBox->currentData();
            body["role_id"] = id.isValid() ? Json(static_cast<std::int64_t>(id.toLongLong())) : Json(nullptr);
        });

        dialog.setFormWidth(kStaffEditorWidth);
        // The id alone picks the call: 7 gives PUT /users/7, none gives POST /users. It is copied
        // so that the save function holds no reference to the member.
        const std::optional<std::int64_t> id =
            member ? std::optional<std::int64_t>(member->id) : std::nullopt;
        dialog.setSave([id](const Json& body) {
            ApiClient& api = AppState::instance().api();
            return id ? api.put("/users/" + std::to_string(*id), body) : api.post("/users", body);
        });
        name->edit()->setFocus();
        saved = dialog.exec() == QDialog::Accepted;
    }
    if (self && saved)
        reload();
}

// Looks up the member's own button by the card's userId, so that ScreenCall gets the button the
// call belongs to. It stays null when no card has that id or the card has no such button.
void StaffScreen::deactivate(const StaffMember& member) {
    QWidget* button = nullptr;
    for (auto* card : findChildren<QWidget*>(QStringLiteral("staffCard")))
        if (card->property("userId").toLongLong() == member.id)
            button = card->findChild<QToolButton*>(QStringLiteral("staffDeactivate"));
    ScreenCall::start(
        this, button,
        [path = "/users/" + std::to_string(member.id)] { return AppState::instance().api().del(path); },
        [this](const Json&) { reload(); },
        [this](const QString& message) { SnackBar::show(this, mw::tr("Could not deactivate: ") + message); });
}

}  // namespace mw
