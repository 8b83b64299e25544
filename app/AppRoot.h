#pragma once
// The window's root: the progress screen while the start-up runs (at least 0.9 seconds),
// then the application, or the application with the failure screen.
#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <optional>

class QTimer;
class QVBoxLayout;

namespace mw {

class ShopApp;
class SplashScreen;
class StartupController;

class AppRoot : public QWidget {
    Q_OBJECT
  public:
    static constexpr int minimumSplashMs = 900;

    explicit AppRoot(StartupController& controller, QWidget* parent = nullptr);

    bool isReady() const { return ready_; }
    std::optional<QString> errorText() const { return errorText_; }
    ShopApp* shopApp() const { return shopApp_; }
    SplashScreen* splash() const;
    StartupController& controller() { return controller_; }

  signals:
    void ready();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void boot();
    void onStartupFinished(const QString& errorText);
    void becomeReadyWhenDue();

    StartupController& controller_;
    QVBoxLayout* layout_ = nullptr;
    QPointer<SplashScreen> splash_;
    ShopApp* shopApp_ = nullptr;
    QTimer* minimumDelay_ = nullptr;
    QElapsedTimer clock_;
    bool booted_ = false;
    bool startupDone_ = false;
    bool ready_ = false;
    std::optional<QString> errorText_;
};

}  // namespace mw
