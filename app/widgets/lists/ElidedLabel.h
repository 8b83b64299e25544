#pragma once
// A one-line plain-text label that ends in "…" when its text is wider than the room it has; the
// label's text stays whole for screen readers and tests.
#include <QLabel>

namespace mw {

class ElidedLabel : public QLabel {
    Q_OBJECT

  public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as it is painted now (the whole text when it fits).
    QString shownText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace mw
