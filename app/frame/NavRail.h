#pragma once
// The dark side rail of the wide frame: a header, the entries under their group captions,
// the pinned entry at the foot above the version line. Folded, it is a narrow column of the
// entries' icons (each naming its entry as tooltip and accessible name) under a button that
// unfolds it; the frame decides when it folds.
#include "app/frame/NavRailItem.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace mw {

class NavTile;

class NavRail : public QWidget {
    Q_OBJECT

  public:
    static constexpr int railWidth = 246;
    static constexpr int foldedWidth = 72;

    explicit NavRail(QWidget* parent = nullptr);

    // Folded: the icons alone. Foldable: the window is narrow enough for the rail to fold, so the
    // button that folds and unfolds it is shown; it calls onToggle.
    void setFolded(bool folded);
    bool folded() const { return folded_; }
    void setFoldable(bool foldable, std::function<void()> onToggle);

    // Takes the header view over (the previous one is deleted); rebuilds the entries.
    void setHeader(QWidget* header);
    void setItems(const std::vector<NavRailItem>& items, int selected, int pinned,
                  std::function<void(int)> onSelect);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void rebuild();
    void revealSelectedLater();
    void applyFold();

    QVBoxLayout* column_ = nullptr;
    QWidget* header_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QWidget* pinnedHost_ = nullptr;
    QVBoxLayout* pinnedLayout_ = nullptr;
    std::vector<NavRailItem> items_;
    int selected_ = 0;
    QPointer<QWidget> selectedTile_;
    std::vector<QPointer<NavTile>> tiles_;
    std::vector<QPointer<QWidget>> captions_;  // shown unfolded
    std::vector<QPointer<QWidget>> rules_;     // shown folded
    bool revealPending_ = false;               // the chosen entry changed and the user has not scrolled since
    int pinned_ = -1;
    std::function<void(int)> onSelect_;
    QToolButton* foldButton_ = nullptr;
    QWidget* foot_ = nullptr;
    std::function<void()> onToggle_;
    bool folded_ = false;
    bool foldable_ = false;
};

}  // namespace mw
