#pragma once
// The shop's dining tables: name, seats and area.
#include <QDialog>

namespace mw {

class DiningTablesSetup : public QDialog {
    Q_OBJECT

  public:
    explicit DiningTablesSetup(QWidget* parent = nullptr);
};

}  // namespace mw
