#pragma once
// A manual picture at full size: zoom with the wheel (or the pinch of a touch pad), pan by
// dragging; the caption and "Close" below.
#include <QDialog>
#include <QPixmap>

namespace mw {

class ManualPictureDialog : public QDialog {
    Q_OBJECT

  public:
    ManualPictureDialog(const QPixmap& picture, const QString& caption, QWidget* parent = nullptr);
};

}  // namespace mw
