/*
 * Builds the ranked list of best sellers in its constructor: a placeholder when there are no rows,
 * otherwise a row for each entry with its place, name, share bar and units sold. Places follow the
 * order of the array and nothing here sorts, so the caller must pass the best seller first. The
 * largest count is found before the rows are made because it scales every bar, and the count
 * labels are evened out after the last row.
 */
#include "screens/reports/dashboard/TopSellersList.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/SurfaceColors.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "app/widgets/lists/ElidedLabel.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "i18n/Translation.h"
#include "screens/reports/dashboard/DashboardFont.h"
#include "screens/reports/dashboard/DashboardIcons.h"
#include "screens/reports/ranges/ShareBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace mw {

namespace {

// The place number on a rounded square: amber for the first place, the subtle fill after.
class PlaceBadge : public QWidget {
  public:
    PlaceBadge(int place, QWidget* parent) : QWidget(parent), place_(place) {
        setFixedSize(28, 28);
        setObjectName(QStringLiteral("sellerPlace"));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The first place has one amber for all themes, thinned to 18 % so the number stays
        // readable; the other places use the surface's subtle fill as it is.
        QColor fill = place_ == 1 ? QColor(QStringLiteral("#F59E0B")) : surfaceColorsOf(this).subtle;
        if (place_ == 1)
            fill.setAlphaF(0.18);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        // The square was drawn without a pen, so one has to be set again or the number would not
        // show.
        p.setPen(place_ == 1 ? toneTextColor(Tone::warning) : toneTextColor(Tone::neutral));
        p.setFont(dashboardFont(13, QFont::Bold));
        p.drawText(rect(), Qt::AlignCenter, QString::number(place_));
    }

  private:
    int place_;
};

// The grey is worked out inside the callback, so it can be worked out again for another theme.
QLabel* sellerGreyLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    setThemedStyleSheet(label, [](const Theme&) {
        return QStringLiteral("color: %1;").arg(toneTextColor(Tone::neutral).name());
    });
    return label;
}

}  // namespace

TopSellersList::TopSellersList(const Json& sellers, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("topSellers"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Null, an object or any other value that is not an array is treated like an empty list.
    if (!sellers.is_array() || sellers.empty()) {
        auto* empty = new QWidget(this);
        empty->setObjectName(QStringLiteral("topSellersEmpty"));
        empty->setMinimumHeight(200);
        auto* centre = new QVBoxLayout(empty);
        centre->addStretch(1);
        auto* icon = new QLabel(empty);
        // A pixmap can't follow a style sheet colour, so it is drawn again for each theme.
        onThemeChange(icon, [icon](const Theme&) {
            icon->setPixmap(DashboardIcons::icon(DashboardIcons::BarChart, 36, toneTextColor(Tone::neutral))
                                .pixmap(36, 36));
        });
        centre->addWidget(icon, 0, Qt::AlignHCenter);
        auto* title = new QLabel(mw::tr("No sales yet"), empty);
        title->setTextFormat(Qt::PlainText);
        title->setFont(dashboardFont(15, QFont::Bold));
        title->setAlignment(Qt::AlignCenter);
        centre->addWidget(title);
        auto* message = sellerGreyLabel(mw::tr("Ring up a sale and your best sellers show here."), empty);
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        centre->addWidget(message);
        centre->addStretch(1);
        column->addWidget(empty);
        return;
    }

    // Starts at 1 so that a list of zeros does not divide by zero. With counts of 40 and 10 it
    // becomes 40, and the bars get 1.0 and 0.25.
    double best = 1;
    for (const Json& s : sellers)
        best = std::max(best, toDouble(s.is_object() ? s.value("units_sold", Json(0)) : Json(0)));
    column->setSpacing(14);
    int place = 0;
    QList<QLabel*> counts;
    for (const Json& s : sellers) {
        // Counted for every entry, even one that is not an object: that one still gets a row, with
        // an empty name and 0 units, so places match positions in the array.
        ++place;
        const Json name = s.is_object() ? s.value("name", Json()) : Json();
        const Json units = s.is_object() ? s.value("units_sold", Json(0)) : Json(0);
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("seller_%1").arg(place));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(new PlaceBadge(place, row));
        auto* middle = new QVBoxLayout;
        middle->setSpacing(6);
        // get<std::string> throws on any other type, so a missing or numeric name becomes an empty
        // label.
        auto* nameLabel = new ElidedLabel(
            name.is_string() ? QString::fromStdString(name.get<std::string>()) : QString(), row);
        nameLabel->setObjectName(QStringLiteral("sellerName"));
        nameLabel->setFont(dashboardFont(14.5, QFont::Bold));
        middle->addWidget(nameLabel);
        auto* bar = new ShareBar(toDouble(units) / best, 6, toneTextColor(Tone::brand), row);
        bar->setObjectName(QStringLiteral("sellerBar"));
        middle->addWidget(bar);
        // The stretch gives the name and bar all the width left by the badge and the count.
        line->addLayout(middle, 1);
        auto* sold = sellerGreyLabel(formatDecimal(toDouble(units)) + QLatin1Char(' ') + mw::tr("sold"), row);
        sold->setObjectName(QStringLiteral("sellerUnits"));
        counts << sold;
        line->addWidget(sold);
        column->addWidget(row);
    }
    // One width for the counts, so the bars start and end together.
    int widest = 0;
    // The widest label is known only once all rows exist, hence the separate pass. Beside "120
    // sold", a row with "9 sold" gets the same minimum width, and both bars end at the same place.
    for (QLabel* sold : counts)
        widest = std::max(widest, sold->sizeHint().width());
    for (QLabel* sold : counts)
        sold->setMinimumWidth(widest);
    // Keeps a short list together at the top instead of spreading its rows over the height.
    column->addStretch(1);
}

}  // namespace mw
