#pragma once
// The staff tab of the Users page: the shop's sign-in accounts with their role and whether a
// manager PIN is set; adding and editing an account (name, user name, password, PIN, role)
// and deactivating it. An Owner account is changed only by a user who holds everything.
#include "screens/settings/staff/StaffScreenState.h"

#include <QWidget>

#include <optional>

namespace mw {

class ListPage;

class StaffScreen : public QWidget {
    Q_OBJECT

  public:
    explicit StaffScreen(QWidget* parent = nullptr);

    const StaffScreenState& state() const { return state_; }
    ListPage* page() const { return page_; }

    void reload();
    // The editor for the member (none: a new account) and its saving; returns when it closes.
    void saveStaffMember(const std::optional<StaffMember>& member);
    void deactivate(const StaffMember& member);

  private:
    QWidget* listView();
    QWidget* memberCard(const StaffMember& member, QWidget* parent);

    StaffScreenState state_;
    ListPage* page_ = nullptr;
};

}  // namespace mw
