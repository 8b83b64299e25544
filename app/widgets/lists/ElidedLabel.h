#pragma once
// A plain-text label that ends in "…" when its text needs more room than it has: one line by
// default, or up to a number of word-wrapped lines. The label's text stays whole for screen
// readers and tests.
#include <QLabel>
#include <QRectF>
#include <QStringList>

class QFontMetrics;
class QPainter;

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

    // A name cut to `width`: it ends in "…" where the room runs out, except that the part a
    // made variant's name ends in (" - M / Red") stays whole while a letter of the rest still
    // fits before it, so names alike but for their size and colour still read apart.
    static QString elidedName(const QFontMetrics& metrics, const QString& name, int width);
    // The text wrapped at word boundaries over at most `maxLines` lines of `width`, the last one
    // cut by elidedName.
    static QStringList wrappedLines(const QFont& font, const QString& text, int width, int maxLines,
                                    Qt::LayoutDirection direction);
    // Draws a line of text (a name, cut by elidedName) in its own direction, so a Latin name in
    // a right-to-left screen ends in "…" at its right; `alignment` is absolute.
    static void drawNameLine(QPainter& painter, const QRectF& box, Qt::Alignment alignment,
                             const QString& text);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QStringList shownLines(int width) const;

    int maxLines_ = 1;
};

}  // namespace mw
