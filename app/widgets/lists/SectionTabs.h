#pragma once
// A pill-style tab switcher over a stack of tab pages: a strip on the subtle colour with one
// label per tab, scrolling sideways when they do not fit (or wrapping onto more rows); the current tab stands
// on the card colour. Labels are shown as the caller gives them.
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace mw {

class SectionTabs : public QWidget {
    Q_OBJECT

  public:
    // controller: the pages, one per label, in order; may be null.
    SectionTabs(QStackedWidget* controller, const QStringList& labels,
                const QMargins& outerPadding = QMargins(0, 0, 0, 0), QWidget* parent = nullptr);

    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    // Tabs that do not fit the width wrap onto more rows instead of scrolling sideways, so a
    // page of many tabs reaches every one with a tap (no thin bar to drag on a touch screen).
    void setWrapping(bool wraps);

  signals:
    void currentChanged(int index);

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void restyle();
    void fitHeight();
    void showCurrent();

    QPointer<QStackedWidget> controller_;
    QList<QPushButton*> buttons_;
    QScrollArea* scroll_ = nullptr;
    QWidget* strip_ = nullptr;
    int current_ = 0;
    bool wraps_ = false;
};

}  // namespace mw
