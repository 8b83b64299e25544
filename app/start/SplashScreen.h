#pragma once
// The start-up progress screen: a dark animated brand page with the start-up's caption,
// percentage and progress bar. It takes no input.
#include "app/start/StartupProgress.h"

#include <functional>

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QPainter;
class QVariantAnimation;

namespace mw {

class StartupProgressValue;

class SplashScreen : public QWidget {
    Q_OBJECT
  public:
    explicit SplashScreen(StartupProgressValue* progress, QWidget* parent = nullptr);
    ~SplashScreen() override;

    // Compact below 760 pixels of width or a width-to-height ratio of 1.2.
    static bool isCompactFor(const QSize& size);
    // The shown value as a percentage: rounded to the nearest whole number, halves upwards.
    static QString percentText(double shownValue);

    bool isCompact() const { return isCompactFor(size()); }
    double shownValue() const { return shownValue_; }
    QString caption() const { return caption_; }
    QString percentText() const { return percentText(shownValue_); }
    double clock() const { return t_; }
    bool clockRunning() const;
    // Stops the animation clock at t, for pictures that must not change between runs.
    void freezeClock(double t);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void onProgress(const StartupProgress& progress);
    void paintBackground(QPainter& p) const;
    void paintWide(QPainter& p) const;
    void paintCompact(QPainter& p) const;
    void paintMark(QPainter& p, QPointF at, double emblem, double fontPx) const;
    void paintName(QPainter& p, QPointF at, double fontPx, bool centred, double width) const;
    void paintPicture(QPainter& p, QPointF origin) const;
    // The picture's cards, each in its own box from (0, 0).
    void paintTodayCard(QPainter& p, const QRectF& c, const QFont& label) const;
    void paintReceiptCard(QPainter& p, const QRectF& c, const QFont& label) const;
    void paintBarcodeCard(QPainter& p, const QRectF& c) const;
    void paintPaidCard(QPainter& p, const QRectF& c, const QFont& label) const;
    void paintLogoDisc(QPainter& p, const QRectF& disc, double logoWidth, bool glow) const;
    void paintProgressPanel(QPainter& p, const QRectF& panel) const;
    QFont pixelFont(double px, int weight) const;
    // A picture of size (plus margin on every side) drawn once per scale and kept.
    QPixmap picture(const QString& key, QSizeF size, double margin, double scale,
                    const std::function<void(QPainter&, const QRectF&)>& draw) const;

    QPointer<StartupProgressValue> progress_;
    QVariantAnimation* clockAnimation_ = nullptr;
    QVariantAnimation* valueAnimation_ = nullptr;
    double t_ = 0;
    double shownValue_ = 0;
    double target_ = 0;
    bool hasValue_ = false;
    QString caption_;
    mutable QHash<QString, QPixmap> pictures_;
};

}  // namespace mw
