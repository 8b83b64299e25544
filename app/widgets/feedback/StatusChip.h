#pragma once
// A status label in its tone's text colour of the theme shown now, on that colour at 12 %
// opacity, with round ends; an optional icon before it; at most two lines, the rest cut with an
// ellipsis.
#include "app/theme/Tone.h"

#include <QIcon>
#include <QWidget>

namespace mw {

class StatusChip : public QWidget {
    Q_OBJECT

  public:
    StatusChip(const QString& label, Tone tone, const QIcon& icon = QIcon(), QWidget* parent = nullptr);

    QString label() const { return label_; }
    Tone tone() const { return tone_; }
    // An icon drawn in a theme's colour is given again after a theme switch.
    void setIcon(const QIcon& icon);
    // The lines the label takes at the current width (at most two, the second elided).
    QStringList visibleLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QStringList linesFor(int textWidth) const;
    QFont chipFont() const;
    int textWidthFor(int width) const;

    QString label_;
    Tone tone_;
    QIcon icon_;
};

}  // namespace mw
