#pragma once
// The application below the root: it makes the one AppState and shows the session gate, or
// the failure screen after a failed start-up. A change of interface language rebuilds
// everything below the app state, which opens again where the user was with what they had
// typed; a change of light or dark restyles it.
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QTranslator;
class QVBoxLayout;

namespace mw {

class ApiDispatcher;
class AppState;

class ShopApp : public QWidget {
    Q_OBJECT
  public:
    // Exactly one of dispatcher and errorText is given.
    ShopApp(ApiDispatcher* dispatcher, std::optional<QString> errorText, QWidget* parent = nullptr);
    ~ShopApp() override;

    AppState& appState() { return *appState_; }
    // The screen below the app state: the session gate or the failure screen.
    QWidget* home() const { return home_; }
    // "app-" followed by the language code of the current build.
    QString identity() const;

  private:
    void applyLook();
    void rebuild();
    void scheduleRebuild();

    AppState* appState_ = nullptr;
    std::optional<QString> errorText_;
    QVBoxLayout* layout_ = nullptr;
    QPointer<QWidget> home_;
    QTranslator* qtTranslator_ = nullptr;
    QString builtLanguage_;
    bool rebuildPending_ = false;
};

}  // namespace mw
