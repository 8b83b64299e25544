#pragma once
// The dashboard's "Needs attention" card: one tappable chip per notice, each opening the
// section where the user can act on it; without notices, a green all-clear line.
#include "screens/reports/dashboard/DashboardScreenState.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <vector>

namespace mw {

class AttentionChip : public QAbstractButton {
    Q_OBJECT

  public:
    AttentionChip(const AttentionItem& item, QWidget* parent = nullptr);

    const AttentionItem& item() const { return item_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    AttentionItem item_;
};

class AttentionCard : public QWidget {
    Q_OBJECT

  public:
    AttentionCard(const std::vector<AttentionItem>& items, std::function<void(const QString& target)> open,
                  QWidget* parent = nullptr);
};

}  // namespace mw
