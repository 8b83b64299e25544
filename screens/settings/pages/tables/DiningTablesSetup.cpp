#include "screens/settings/pages/tables/DiningTablesSetup.h"

namespace mw {

DiningTablesSetup::DiningTablesSetup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DiningTablesSetup"));
}

}  // namespace mw
