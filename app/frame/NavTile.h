#pragma once
// One entry of the side rail: indicator bar, icon and label on a rounded row that tints
// while the pointer is over it. Folded, the row shows the icon alone and keeps the name as its
// tooltip and accessible name.
#include "app/frame/NavRailItem.h"

#include <QWidget>

class QVariantAnimation;

namespace mw {

class NavTile : public QWidget {
    Q_OBJECT

  public:
    static constexpr int fullHeight = 44;
    static constexpr int foldedHeight = 40;

    NavTile(const NavRailItem& item, bool selected, bool folded = false, QWidget* parent = nullptr);

    bool selected() const { return selected_; }
    void setFolded(bool folded);
    QString text() const { return text_; }
    QSize sizeHint() const override;

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void fadeTo(qreal target);

    NavRailItem item_;
    QString text_;
    bool selected_ = false;
    bool folded_ = false;
    qreal hover_ = 0;  // 0 to 1, animated
    QVariantAnimation* fade_ = nullptr;
};

}  // namespace mw
