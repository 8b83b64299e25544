#pragma once
// The menu's option groups (sizes, extras, cooking levels) with their choices.
#include <QDialog>

namespace mw {

class MenuOptionsScreen : public QDialog {
    Q_OBJECT

  public:
    explicit MenuOptionsScreen(QWidget* parent = nullptr);
};

}  // namespace mw
