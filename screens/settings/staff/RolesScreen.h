#pragma once
// The roles tab of the Users page: each role with its number of staff and a summary of what it
// may do; the starter roles, the role editor for a new or an existing role, and deleting a role
// after a confirmation that names it.
#include "screens/settings/staff/RolesScreenState.h"

#include <QWidget>

namespace mw {

class ListPage;

class RolesScreen : public QWidget {
    Q_OBJECT

  public:
    explicit RolesScreen(QWidget* parent = nullptr);

    const RolesScreenState& state() const { return state_; }
    ListPage* page() const { return page_; }

    void reload();
    void addStarterRoles();
    // Asks first: a role is deleted for good.
    void deleteRole(const Json& role);
    // The editor for the role (null: a new one); returns when it is closed.
    void showRoleEditor(const Json& role);

  private:
    QWidget* listView();
    QWidget* roleCard(const Json& role, QWidget* parent);

    RolesScreenState state_;
    ListPage* page_ = nullptr;
};

}  // namespace mw
