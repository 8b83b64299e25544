#pragma once
// A short label in bold in a colour, on the same colour at 12 % opacity, with round ends.
#include <QColor>
#include <QWidget>

namespace mw {

class Pill : public QWidget {
    Q_OBJECT

  public:
    Pill(const QString& label, const QColor& colour, QWidget* parent = nullptr);

    QString label() const { return label_; }
    QColor colour() const { return colour_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The pill's look, shared with the record table's pill cells.
    static void paintPill(QPainter& painter, const QRect& rect, const QString& label, const QColor& colour,
                          const QFont& font);
    static QFont pillFont(const QFont& base);
    static QSize pillSize(const QString& label, const QFont& font);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString label_;
    QColor colour_;
};

}  // namespace mw
