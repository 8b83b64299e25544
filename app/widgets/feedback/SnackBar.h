#pragma once
// Short messages at the foot of a window, each shown for 4 seconds (or as long as it asks),
// one after the other; a message may carry one action button. A failure the user must act on
// (a printer that refused the job) stays longer and carries OK, so it is still there when the
// cashier looks up from the customer.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace mw {

class SnackBar : public QObject {
    Q_OBJECT

  public:
    static constexpr int showMs = 4000;
    static constexpr int failureShowMs = 20000;

    struct Notice {
        QString text;
        int durationMs = showMs;
        QString actionLabel;  // the button's text; no button when empty
        std::function<void()> action;
    };

    // The message area of the widget's window, made on first use.
    static SnackBar& of(QWidget* anyWidgetInWindow);
    // Queues the message for the window of the widget; nothing when there is no widget.
    static void show(QWidget* anyWidgetInWindow, const QString& message);
    // Queues a failure: shown for failureShowMs, or until OK is pressed (not "Close": the
    // dialog it shows in has its own Close).
    static void showFailure(QWidget* anyWidgetInWindow, const QString& message);

    void enqueue(const QString& message);
    void enqueue(Notice notice);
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
    QPushButton* button_ = nullptr;
    QTimer* timer_ = nullptr;
    QList<Notice> queue_;
    std::function<void()> action_;
};

}  // namespace mw
