#pragma once
// Chooses what the signed-in state calls for: the first-run setup when the shop does not
// exist yet, the sign-in, or home once a user is signed in (a stored sign-in resumes).
// A gate built anew (the language changed) takes over what the last one showed: the same
// view, at home the same section, and what the user had typed on its screen.
#include "app/frame/ScreenDraft.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace mw {

class StartupProgressValue;

class SessionGate : public QWidget {
    Q_OBJECT
  public:
    enum class View { Loading, Setup, Login, Home };
    Q_ENUM(View)

    // What a gate hands over to the one built after it.
    struct HandOver {
        View view = View::Loading;
        QString sectionKey;  // at home
        ScreenDraft draft;   // of the setup or sign-in screen, or of the section's screen
    };

    explicit SessionGate(QWidget* parent = nullptr, std::optional<HandOver> previous = std::nullopt);
    ~SessionGate() override;

    // Nothing while the first view is still being chosen.
    std::optional<HandOver> handOver() const;

    View view() const { return view_; }
    QWidget* screen() const { return screen_; }

    // Starts the app state's timers, then shows home.
    void showHome();
    void showLogin();
    // The frame's sign-out: signs out, then shows the sign-in.
    void signOut();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void chooseFirstView();
    void setView(View view);
    QWidget* makeScreen(View view);

    QVBoxLayout* layout_ = nullptr;
    StartupProgressValue* loadingProgress_ = nullptr;
    QPointer<QWidget> screen_;
    View view_ = View::Loading;
    bool chosen_ = false;
    std::optional<HandOver> previous_;
};

}  // namespace mw
