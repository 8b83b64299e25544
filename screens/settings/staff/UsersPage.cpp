#include "screens/settings/staff/UsersPage.h"

namespace mw {

UsersPage::UsersPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UsersPage"));
}

}  // namespace mw
