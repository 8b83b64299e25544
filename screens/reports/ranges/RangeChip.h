#pragma once
// A choice chip of a report toolbar: a rounded label, tinted in the brand colour while it is
// the selected choice. Pressing it always reports the press, selected or not.
#include <QAbstractButton>

namespace mw {

class RangeChip : public QAbstractButton {
    Q_OBJECT

  public:
    RangeChip(const QString& label, QWidget* parent = nullptr);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QFont chipFont() const;
    bool selected_ = false;
};

}  // namespace mw
