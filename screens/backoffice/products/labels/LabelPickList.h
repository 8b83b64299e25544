#pragma once
// The scrolling list of the labels screen: one row per product shown, with its name, its code
// and price, and the minus, count and plus of its copies. A catalogue can hold thousands of
// products, so rows are widgets only for the lines in view: scrolling hands each row the
// product that has come under it (its plus button is then "label_plus_" + that product's code).
#include "screens/backoffice/products/labels/LabelsScreenState.h"

#include <QAbstractScrollArea>

#include <functional>
#include <vector>

class QLabel;
class QToolButton;

namespace mw {

class ElidedLabel;

class LabelPickRow : public QWidget {
    Q_OBJECT

  public:
    explicit LabelPickRow(QWidget* parent);
    void setPick(int pickIndex, const LabelPick& pick);
    int pickIndex() const { return pick_; }

  signals:
    void stepped(int pickIndex, int delta);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int pick_ = -1;
    ElidedLabel* title_ = nullptr;
    ElidedLabel* detail_ = nullptr;
    QToolButton* minus_ = nullptr;
    QLabel* count_ = nullptr;
    QToolButton* plus_ = nullptr;
};

class LabelPickList : public QAbstractScrollArea {
    Q_OBJECT

  public:
    static constexpr int kRowHeight = 68;

    // The state is read as it is when rows are drawn; step(pick, delta) changes a pick's copies.
    LabelPickList(const LabelsScreenState& state, std::function<void(int pick, int delta)> step,
                  QWidget* parent = nullptr);

    // The picks to list, as indexes into the state's picks, in order.
    void setShown(std::vector<int> shown);
    // Draws the rows in view again from the state (after copies changed).
    void refresh();
    // The row showing the pick now, or null when it is out of view.
    LabelPickRow* rowOf(int pickIndex) const;
    // Scrolls until the pick's row is in view (nothing when the pick is not listed).
    void scrollToPick(int pickIndex);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    QSize viewportSizeHint() const override;

  private:
    void layoutRows();

    const LabelsScreenState& state_;
    std::function<void(int, int)> step_;
    std::vector<int> shown_;
    std::vector<LabelPickRow*> rows_;
};

}  // namespace mw
