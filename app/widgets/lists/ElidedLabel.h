#pragma once
// A plain-text label that ends in "…" when its text needs more room than it has: one line by
// default, or up to a number of word-wrapped lines. The label's text stays whole for screen
// readers and tests.
#include <QLabel>
#include <QStringList>

namespace mw {

class ElidedLabel : public QLabel {
    Q_OBJECT

  public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    // Wraps the text at word boundaries over at most `lines` lines, the last one elided.
    void setMaxLines(int lines);
    int maxLines() const { return maxLines_; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return maxLines_ > 1; }
    int heightForWidth(int width) const override;
    // The text as it is painted now, its lines joined by "\n" (the whole text when it fits).
    QString shownText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QStringList shownLines(int width) const;

    int maxLines_ = 1;
};

}  // namespace mw
