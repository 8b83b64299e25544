/*
 * Puts a header and a tab bar over a stack of two screens, staff at index 0 and roles at index 1.
 * The order in which the screens are added, the order of the tab titles and the index test in the
 * change handler have to agree.
 */
#include "screens/settings/staff/UsersPage.h"

#include "app/kit/FocusOrder.h"
#include "app/widgets/lists/PageHeader.h"
#include "app/widgets/lists/SectionTabs.h"
#include "i18n/Translation.h"
#include "screens/settings/staff/RolesScreen.h"
#include "screens/settings/staff/StaffScreen.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace mw {

UsersPage::UsersPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UsersPage"));
    FocusOrder::follow(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 24, 28, 16);
    column->setSpacing(16);
    column->addWidget(new PageHeader(mw::tr("Users and permissions"),
                                     mw::tr("Who can sign in, and what each person is allowed to do"), {},
                                     this));
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("usersPages"));
    // The staff screen starts its first load in its own constructor, so it needs no tab change to
    // fill.
    staff_ = new StaffScreen(pages_);
    roles_ = new RolesScreen(pages_);
    pages_->addWidget(staff_);
    pages_->addWidget(roles_);
    tabs_ = new SectionTabs(pages_, {mw::tr("Staff"), mw::tr("Roles")}, QMargins(), this);
    tabs_->setObjectName(QStringLiteral("usersTabs"));
    // Each tab reads afresh when it is opened: a change on one tab (a role given or deleted)
    // shows on the other.
    connect(tabs_, &SectionTabs::currentChanged, this, [this](int index) {
        // Only the screen being opened is reloaded; the hidden one waits until its own tab is
        // chosen.
        if (index == 0)
            staff_->reload();
        else
            roles_->reload();
    });
    column->addWidget(tabs_);
    column->addWidget(pages_, 1);
}

}  // namespace mw
