#pragma once
// The shop's promotions: automatic discounts on sale lines.
#include <QDialog>

namespace mw {

class PromotionsScreen : public QDialog {
    Q_OBJECT

  public:
    explicit PromotionsScreen(QWidget* parent = nullptr);
};

}  // namespace mw
