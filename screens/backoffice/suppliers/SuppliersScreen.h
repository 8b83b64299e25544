#pragma once
// The Suppliers section: the shop's suppliers and what they are owed.
#include <QWidget>

namespace mw {

class SuppliersScreen : public QWidget {
    Q_OBJECT

  public:
    explicit SuppliersScreen(QWidget* parent = nullptr);
};

}  // namespace mw
