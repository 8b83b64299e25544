#pragma once
// One dining table in the tables dialog: its name (bold, two lines at most), the total of its
// bill or "Free", and its seats and area at the foot, on light amber while a bill stands on it
// and on light green while it is free. The tints stay light in the dark theme too, so the
// tile's texts are drawn in fixed dark colours rather than the theme's.
#include <QAbstractButton>

namespace mw {

class TableTile : public QAbstractButton {
    Q_OBJECT

  public:
    static constexpr int kWidth = 140;
    static constexpr int kHeight = 90;  // at least: taller where the interface script's lines are

    TableTile(QString name, QString status, QString foot, bool occupied, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    const QString& status() const { return status_; }
    const QString& foot() const { return foot_; }
    bool occupied() const { return occupied_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QString name_;
    QString status_;
    QString foot_;
    bool occupied_;
    bool hovered_ = false;
};

}  // namespace mw
