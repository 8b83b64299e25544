/*
 * Lays out one figure as a card: icon and optional change badge on top, then caption, value, and a
 * trend line or note. The constructor stores the Figure and then calls build, which creates the
 * children once from figure_; nothing here refreshes them, so another figure needs another tile.
 * Tone colours are looked up while painting or inside theme callbacks rather than stored, so they
 * can follow a change of theme.
 */
#include "screens/reports/dashboard/KpiTile.h"

#include "app/theme/ThemeHooks.h"
#include "app/widgets/feedback/StatusChip.h"
#include "app/widgets/forms/SectionCard.h"
#include "i18n/TextRuns.h"
#include "screens/reports/dashboard/DashboardFont.h"
#include "screens/reports/dashboard/SparklinePainter.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mw {

namespace {

// The icon in the tone's colour on a rounded square of the tone at 12 %.
class ToneSquare : public QWidget {
  public:
    ToneSquare(DashboardIcons::Icon icon, Tone tone, QWidget* parent)
        : QWidget(parent), icon_(icon), tone_(tone) {
        setFixedSize(40, 40);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Looked up on each paint, so a repaint is enough to show the current colour. Only this
        // copy is made translucent; the icon below asks for the full colour again.
        QColor fill = toneTextColor(tone_);
        fill.setAlphaF(0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 11, 11);
        // 21 px at offset 9 leaves 9 px before and 10 px after in the 40 px square, as near the
        // centre as whole pixels allow.
        DashboardIcons::icon(icon_, 21, toneTextColor(tone_)).paint(&p, QRect(9, 9, 21, 21));
    }

  private:
    DashboardIcons::Icon icon_;
    Tone tone_;
};

// The trend line, full width and 28 px high, in the tone's colour of the theme shown now.
class Sparkline : public QWidget {
  public:
    Sparkline(QList<double> series, Tone tone, QWidget* parent)
        : QWidget(parent), series_(std::move(series)), tone_(tone) {
        // Only the height is fixed: the painter scales the line to the widget's size, so the width
        // is free to follow the tile.
        setFixedHeight(28);
        setObjectName(QStringLiteral("kpiSparkline"));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Oldest first along the reading direction.
        if (layoutDirection() == Qt::RightToLeft) {
            // Together these map x to width - x, so the oldest value starts at the right edge. The
            // order matters: scaling first would give -(x + width), left of the widget and out of
            // sight.
            p.translate(width(), 0);
            p.scale(-1, 1);
        }
        SparklinePainter(series_, toneTextColor(tone_)).paint(p, QSizeF(size()));
    }

  private:
    QList<double> series_;
    Tone tone_;
};

QLabel* toneLabel(const QString& text, const QFont& font, Tone tone, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text keeps characters such as "<" or "&" in a caption or note from being read as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setThemedStyleSheet(
        label, [tone](const Theme&) { return QStringLiteral("color: %1;").arg(toneTextColor(tone).name()); });
    return label;
}

}  // namespace

// figure is moved from here, so build must read figure_ and never the parameter.
KpiTile::KpiTile(Figure figure, QWidget* parent) : QWidget(parent), figure_(std::move(figure)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The card is created without a parent; adding it to the tile's layout makes the tile its
    // owner.
    column->addWidget(new SectionCard(build(), QMargins(14, 14, 14, 14)));
}

bool KpiTile::showsSparkline() const {
    // An empty or all-zero series is false, so {0, 0, 0} shows the note and {0, 5, 0} the line.
    return figure_.series &&
           std::any_of(figure_.series->begin(), figure_.series->end(), [](double v) { return v > 0; });
}

QString KpiTile::changeText(double percent) {
    if (!std::isfinite(percent))
        return QString();
    // Rounded half away from zero; a change that rounds to nothing keeps its side's sign.
    const long long whole = std::llround(percent);
    // Tests the unrounded value, so 0.4 gives "+0%" and -0.4 gives "-0%", while -7.6 gives "-8%"
    // with the minus from the number itself.
    if (percent >= 0)
        return QStringLiteral("+%1%").arg(whole);
    return whole == 0 ? QStringLiteral("-0%") : QStringLiteral("%1%").arg(whole);
}

QWidget* KpiTile::build() {
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(new ToneSquare(figure_.icon, figure_.tone, body));
    top->addStretch(1);
    // changeText returns an empty text for a value that is not finite, which would leave a badge
    // with only an arrow.
    if (figure_.changePercent && std::isfinite(*figure_.changePercent)) {
        // No change counts as up, the same split changeText makes, so arrow, colour and sign
        // agree.
        const bool up = *figure_.changePercent >= 0;
        const Tone tone = up ? Tone::success : Tone::danger;
        // A figure reads left to right in every language: "+24%", never "24%+" in Urdu.
        auto* badge = new StatusChip(leftToRightRun(changeText(*figure_.changePercent)), tone, QIcon(), body);
        badge->setObjectName(QStringLiteral("kpiChange"));
        // The icon is drawn in a fixed colour, so it has to be made again for each theme. The
        // captures are by value because the callback can run after build has returned.
        onThemeChange(badge, [badge, up, tone](const Theme&) {
            badge->setIcon(DashboardIcons::icon(up ? DashboardIcons::ArrowUp : DashboardIcons::ArrowDown, 14,
                                                toneTextColor(tone)));
        });
        // A short figure in a small face, shown whole, never cut to an ellipsis.
        badge->setFont(dashboardFont(12, QFont::Bold));
        // Measured after the font is set; before that the hint would be for another face and size.
        badge->setMinimumWidth(badge->sizeHint().width());
        top->addWidget(badge, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    column->addSpacing(6);

    column->addWidget(
        toneLabel(figure_.label, dashboardFont(13.5, QFont::DemiBold), Tone::neutral, "kpiLabel", body));
    QFont valueFont = dashboardFont(28, QFont::ExtraBold);
    valueFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    auto* value = new QLabel(figure_.value, body);
    value->setObjectName(QStringLiteral("kpiValue"));
    value->setTextFormat(Qt::PlainText);
    value->setFont(valueFont);
    column->addWidget(value);

    // The line wins over the note when a figure has both. A true result also means series holds a
    // value, so it can be dereferenced.
    if (showsSparkline()) {
        column->addWidget(new Sparkline(*figure_.series, figure_.tone, body));
    } else {
        // A blank keeps the tiles of one row the same height.
        column->addWidget(toneLabel(figure_.note.value_or(QStringLiteral(" ")),
                                    dashboardFont(12.5, QFont::Bold), figure_.tone, "kpiNote", body));
    }
    // Takes up spare height when the tile is stretched, which keeps the content at the top.
    column->addStretch(1);
    return body;
}

}  // namespace mw
