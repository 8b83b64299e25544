#pragma once
// Short messages at the foot of a window, each shown for 4 seconds, one after the other.
#include <QObject>
#include <QPointer>
#include <QStringList>

class QLabel;
class QTimer;
class QWidget;

namespace mw {

class SnackBar : public QObject {
    Q_OBJECT

  public:
    static constexpr int showMs = 4000;

    // The message area of the widget's window, made on first use.
    static SnackBar& of(QWidget* anyWidgetInWindow);
    // Queues the message for the window of the widget; nothing when there is no widget.
    static void show(QWidget* anyWidgetInWindow, const QString& message);

    void enqueue(const QString& message);
    // The message on screen now, or an empty text.
    QString current() const;
    int queued() const { return static_cast<int>(queue_.size()); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit SnackBar(QWidget* window);
    void showNext();
    void place();

    QPointer<QWidget> window_;
    QLabel* label_ = nullptr;
    QTimer* timer_ = nullptr;
    QStringList queue_;
};

}  // namespace mw
