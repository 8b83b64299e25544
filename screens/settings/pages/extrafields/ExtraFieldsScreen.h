#pragma once
// The extra fields the shop adds to products, customers and suppliers.
#include <QDialog>

namespace mw {

class ExtraFieldsScreen : public QDialog {
    Q_OBJECT

  public:
    explicit ExtraFieldsScreen(QWidget* parent = nullptr);
};

}  // namespace mw
