#pragma once
// Chooses what the signed-in state calls for: the first-run setup when the shop does not
// exist yet, the sign-in, or home once a user is signed in (a stored sign-in resumes).
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace mw {

class StartupProgressValue;

class SessionGate : public QWidget {
    Q_OBJECT
public:
    enum class View { Loading, Setup, Login, Home };
    Q_ENUM(View)

    explicit SessionGate(QWidget* parent = nullptr);
    ~SessionGate() override;

    View view() const { return view_; }
    QWidget* screen() const { return screen_; }

    // Starts the app state's timers, then shows home.
    void showHome();
    void showLogin();
    // The frame's sign-out: signs out, then shows the sign-in.
    void signOut();

signals:
    void viewChanged(mw::SessionGate::View view);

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
};

}  // namespace mw
