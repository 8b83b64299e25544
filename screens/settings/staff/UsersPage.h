#pragma once
// The Users section: staff and roles.
#include <QWidget>

namespace mw {

class UsersPage : public QWidget {
    Q_OBJECT

  public:
    explicit UsersPage(QWidget* parent = nullptr);
};

}  // namespace mw
