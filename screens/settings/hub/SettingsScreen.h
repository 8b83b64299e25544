#pragma once
// The Settings section: the shop's settings in one scrolling column of cards.
#include <QWidget>

namespace mw {

class SettingsScreen : public QWidget {
    Q_OBJECT

  public:
    explicit SettingsScreen(QWidget* parent = nullptr);
};

}  // namespace mw
