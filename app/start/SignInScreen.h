#pragma once
// Sign-in with user name and password. On success it hands back to the session gate.
#include <QWidget>

#include <functional>

class QAction;
class QFrame;
class QLabel;
class QPushButton;

namespace mw {

struct Theme;

class BusySpinner;
class FormField;

class SignInScreen : public QWidget {
    Q_OBJECT
  public:
    static constexpr int wideFrom = 860;

    explicit SignInScreen(std::function<void()> onSignedIn, QWidget* parent = nullptr);

    bool isBusy() const { return busy_; }
    QString error() const { return error_; }
    bool brandPanelShown() const;

    // Sends the form; the request runs once the busy state has painted.
    void submit();
    void togglePasswordVisibility();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* makeBrandPanel();
    QWidget* makeFormPanel();
    void send(const QString& username, const QString& password);
    void setBusy(bool busy);
    void setError(const QString& error);
    void updateLayout();
    void restyle(const Theme& theme);

    std::function<void()> onSignedIn_;
    QWidget* brandPanel_ = nullptr;
    FormField* username_ = nullptr;
    FormField* password_ = nullptr;
    QAction* passwordToggle_ = nullptr;
    QAction* usernameIcon_ = nullptr;
    QAction* passwordIcon_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QLabel* errorIcon_ = nullptr;
    QFrame* errorBox_ = nullptr;
    QLabel* errorText_ = nullptr;
    QPushButton* button_ = nullptr;
    BusySpinner* spinner_ = nullptr;
    bool hidePassword_ = true;
    bool busy_ = false;
    QString error_;
};

}  // namespace mw
