#pragma once
// The window once a user is signed in: the sections the user may open, one section's screen
// at a time, and around it the side rail and top bar (wide) or the title bar and bottom bar
// (narrow). Owns F1 (manual) and Ctrl+K (command palette) in the wide layout.
//
// The screen of the selected section is made when the section is chosen and kept while it
// stays chosen: a change of the app state updates the rail and bars but never remakes the
// screen, which would drop what the user has in hand (a cashier's cart).
#include "app/frame/NavSection.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QShortcut;
class QVBoxLayout;

namespace mw {

class AppState;
class BottomNavBar;
class CommandPalette;
class NavRail;
class TopBar;

class NavigationFrame : public QWidget {
    Q_OBJECT

  public:
    static constexpr int wideWidth = 700;
    // Below this width the rail's full width would cost the screen its room (the till's grid
    // and cart at 1024 px): the rail folds to its icons, unfolding on demand.
    static constexpr int railFoldWidth = 1200;

    // signOut is the "Log out" action; with none the frame signs out through the app state
    // itself (the session gate passes its own, which then shows the sign-in). It opens on the
    // section of firstKey when the user may open it, else on the first.
    explicit NavigationFrame(AppState& state, std::function<void()> signOut = {}, QWidget* parent = nullptr,
                             const QString& firstKey = QString());
    ~NavigationFrame() override;

    // The fixed list of ten entries, labels in the language of the moment.
    static std::vector<NavSection> sectionList();
    // The entries the signed-in user of the state may open, in list order.
    static std::vector<NavSection> allowedSections(const AppState& state);

    // Selects the allowed entry whose label is the text or its translation; else nothing.
    void openSection(const QString& label);
    void selectIndex(int index);
    // Opens the command palette over the window.
    void openPalette();

    int selectedIndex() const { return selected_; }
    const std::vector<NavSection>& allowed() const { return allowed_; }
    QWidget* currentScreen() const { return screen_; }
    QString currentKey() const { return screenKey_; }
    bool isWide() const { return wide_; }
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void rebuild();
    // The top bar's till pill, from the till part.
    void showTill();
    void applyLayout();
    void applyRailFold();
    void showScreenFor(const NavSection& section);
    QWidget* makeScreen(const NavSection& section);
    QWidget* makeBrandHeader();
    void signOut();

    AppState& state_;
    std::function<void()> signOut_;
    std::vector<NavSection> allowed_;
    int selected_ = 0;
    bool wide_ = true;
    bool railUnfolded_ = false;  // unfolded on demand while the window is narrow enough to fold it

    NavRail* rail_ = nullptr;
    TopBar* topBar_ = nullptr;
    QWidget* titleBar_ = nullptr;
    BottomNavBar* bottomBar_ = nullptr;
    QVBoxLayout* screenHost_ = nullptr;
    QPointer<QWidget> screen_;
    QString screenKey_;
    std::optional<std::int64_t> headerTenant_;
    std::optional<QString> headerShop_;
    bool headerMade_ = false;
    // The shop-name label of the header now shown (an old header lingers until deleted).
    QPointer<QLabel> shopLabel_;
    QPointer<CommandPalette> palette_;
    QShortcut* helpShortcut_ = nullptr;
    QShortcut* paletteShortcut_ = nullptr;
};

}  // namespace mw
