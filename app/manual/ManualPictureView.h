#pragma once
// A picture of the manual at the column's width with rounded corners, a thin border and a
// soft shadow; a grey placeholder box when the file cannot be loaded. A click opens it large.
#include <QPixmap>
#include <QWidget>

namespace mw {

class ManualPictureView : public QWidget {
    Q_OBJECT

  public:
    ManualPictureView(const QString& name, const QString& caption, QWidget* parent = nullptr);

    bool loaded() const { return !picture_.isNull(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QPixmap picture_;
    QString caption_;
};

}  // namespace mw
