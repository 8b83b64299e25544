#pragma once
// One entry of the side rail: indicator bar, icon and label on a rounded row that tints
// while the pointer is over it.
#include "app/frame/NavRailItem.h"

#include <QWidget>

class QVariantAnimation;

namespace mw {

class NavTile : public QWidget {
    Q_OBJECT

  public:
    NavTile(const NavRailItem& item, bool selected, QWidget* parent = nullptr);

    bool selected() const { return selected_; }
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
    qreal hover_ = 0;  // 0 to 1, animated
    QVariantAnimation* fade_ = nullptr;
};

}  // namespace mw
