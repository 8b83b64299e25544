#pragma once
// What the window shows when the start-up failed: the failure and the error's text. It
// offers no action: the user mends the cause and starts the program again.
#include <QWidget>

class QLabel;

namespace mw {

class StartupErrorScreen : public QWidget {
    Q_OBJECT
  public:
    explicit StartupErrorScreen(const QString& errorText, QWidget* parent = nullptr);

    QString errorText() const;

  private:
    QLabel* message_ = nullptr;
};

}  // namespace mw
