#pragma once
// The bar above the selected screen in the wide frame: the section's title, the "Go to..."
// control, the till state, the light/dark switch, the signed-in user and "Log out". It lays
// itself out by its own width: wide from 980 pixels, medium from 720, narrow below.
#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace mw {

struct Theme;

class TopBar : public QWidget {
    Q_OBJECT

  public:
    enum class TillState { Open, Closed };
    enum class Mode { Narrow, Medium, Wide };

    static constexpr int mediumWidth = 720;
    static constexpr int wideWidth = 980;

    TopBar(std::function<void()> logOut, std::function<void()> goTo, QWidget* parent = nullptr);

    // The title is an English source text.
    void setTitle(const QString& title);
    void setUser(const QString& userName, const QString& roleName);
    void setTillState(std::optional<TillState> state);

    Mode mode() const { return mode_; }
    static Mode modeFor(int width);
    // The first character (a whole grapheme) of the name in upper case; "?" for no name.
    static QString initialOf(const QString& name);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // The bar after its title, from the leading side.
    void addGoTo(QHBoxLayout* row, const Theme& theme);
    void addTillAndTheme(QHBoxLayout* row, const Theme& theme);
    void addUser(QHBoxLayout* row, const Theme& theme);
    void restyle(const Theme& t);
    void applyMode();
    void refreshThemeToggle();
    void run(const std::function<void()>& action);

    std::function<void()> logOut_;
    std::function<void()> goTo_;
    Mode mode_ = Mode::Wide;
    std::optional<TillState> till_;

    QLabel* titleLabel_ = nullptr;
    QPushButton* goToBox_ = nullptr;
    QLabel* goToIcon_ = nullptr;
    QLabel* goToText_ = nullptr;
    QLabel* goToHint_ = nullptr;
    QToolButton* goToButton_ = nullptr;
    QLabel* tillPill_ = nullptr;
    QToolButton* themeButton_ = nullptr;
    QFrame* divider_ = nullptr;
    QLabel* initial_ = nullptr;
    QWidget* nameColumn_ = nullptr;
    QLabel* userLabel_ = nullptr;
    QLabel* roleLabel_ = nullptr;
    QToolButton* logOutButton_ = nullptr;
};

}  // namespace mw
