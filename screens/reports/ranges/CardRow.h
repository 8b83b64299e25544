#pragma once
// Summary cards side by side with equal widths while the row is at least `wideFrom` pixels
// wide, one under the other when it is narrower.
#include <QWidget>

class QBoxLayout;

namespace mw {

class CardRow : public QWidget {
    Q_OBJECT

  public:
    CardRow(const QList<QWidget*>& cards, int wideFrom, int spacing, QWidget* parent = nullptr);

    bool isStacked() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void arrangeFor(int width);

    QBoxLayout* layout_ = nullptr;
    int wideFrom_;
};

}  // namespace mw
