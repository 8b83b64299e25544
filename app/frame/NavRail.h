#pragma once
// The dark side rail of the wide frame: a header, the entries under their group captions,
// the pinned entry at the foot above the version line.
#include "app/frame/NavRailItem.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace mw {

class NavRail : public QWidget {
    Q_OBJECT

  public:
    static constexpr int railWidth = 246;

    explicit NavRail(QWidget* parent = nullptr);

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
    bool revealPending_ = false;  // the chosen entry changed and the user has not scrolled since
    int pinned_ = -1;
    std::function<void(int)> onSelect_;
};

}  // namespace mw
