#pragma once
// The Users section: who can sign in (the staff tab) and what each role may do (the roles tab).
#include <QWidget>

class QStackedWidget;

namespace mw {

class RolesScreen;
class SectionTabs;
class StaffScreen;

class UsersPage : public QWidget {
    Q_OBJECT

  public:
    explicit UsersPage(QWidget* parent = nullptr);

    SectionTabs* tabs() const { return tabs_; }
    QStackedWidget* pages() const { return pages_; }
    StaffScreen* staff() const { return staff_; }
    RolesScreen* roles() const { return roles_; }

  private:
    SectionTabs* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    StaffScreen* staff_ = nullptr;
    RolesScreen* roles_ = nullptr;
};

}  // namespace mw
