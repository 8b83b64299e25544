/*
 * Offers month presets and a free range choice, and hands each chosen range to the page through
 * onChanged_. The bar sees the range through a const reference and cannot store a choice itself:
 * the page writes it and then calls refresh to bring the chips and the button text up to date.
 * That range must live as long as the bar.
 */
#include "screens/reports/ranges/MonthRangeBar.h"

#include "app/widgets/lists/FlowLayout.h"
#include "i18n/Translation.h"
#include "screens/reports/ranges/RangeChip.h"
#include "screens/reports/ranges/ReportCards.h"
#include "screens/reports/ranges/ReportValues.h"

#include <QPushButton>

namespace mw {

namespace {

constexpr std::array<MonthRangeBar::Preset, 3> kPresets{
    MonthRangeBar::Preset::ThisMonth, MonthRangeBar::Preset::LastMonth, MonthRangeBar::Preset::Last30Days};

QString presetLabel(MonthRangeBar::Preset preset) {
    switch (preset) {
        case MonthRangeBar::Preset::ThisMonth:
            return mw::tr("This month");
        case MonthRangeBar::Preset::LastMonth:
            return mw::tr("Last month");
        default:
            return mw::tr("30 days");
    }
}

const char* presetKey(MonthRangeBar::Preset preset) {
    switch (preset) {
        case MonthRangeBar::Preset::ThisMonth:
            return "monthPreset_this";
        case MonthRangeBar::Preset::LastMonth:
            return "monthPreset_last";
        default:
            return "monthPreset_30";
    }
}

}  // namespace

// On 15 March 2024 this gives 1 March to now for ThisMonth, 1 to 29 February for LastMonth and 14
// February to now for Last30Days.
DateRange MonthRangeBar::presetRange(Preset preset, const QDateTime& now) {
    const QDate today = now.date();
    const QDate monthStart(today.year(), today.month(), 1);
    switch (preset) {
        case Preset::ThisMonth:
            return DateRange{QDateTime(monthStart, QTime(0, 0)), now};
        case Preset::LastMonth: {
            const QDate first = monthStart.addMonths(-1);
            // The day before this month's first is the last day of the month before, whatever its
            // length. In January, addMonths(-1) goes back to December of the previous year.
            return DateRange{QDateTime(first, QTime(0, 0)), QDateTime(monthStart.addDays(-1), QTime(0, 0))};
        }
        default:
            return DateRange{now.addDays(-30), now};
    }
}

MonthRangeBar::MonthRangeBar(const DateRange& range, Changed onChanged, const QList<QWidget*>& trailing,
                             QWidget* parent)
    : QWidget(parent), range_(range), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("monthRangeBar"));
    auto* flow = new FlowLayout(this, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < kPresets.size(); ++i) {
        const Preset preset = kPresets[i];
        auto* chip = new RangeChip(presetLabel(preset), this);
        chip->setObjectName(QString::fromLatin1(presetKey(preset)));
        connect(chip, &QAbstractButton::clicked, this, [this, preset] {
            // The range is worked out at the click, so a bar left open past midnight still uses
            // the current day.
            const DateRange chosen = presetRange(preset, reportNow());
            if (onChanged_)
                onChanged_(chosen.from, chosen.to);
        });
        flow->addWidget(chip);
        chips_[i] = chip;
    }
    rangeButton_ = ReportCards::rangeButton(this);
    connect(rangeButton_, &QPushButton::clicked, this, [this] { pickRange(); });
    flow->addWidget(rangeButton_);
    for (QWidget* item : trailing) {
        // The page made these widgets; from here on the bar is their parent and deletes them with
        // itself.
        item->setParent(this);
        flow->addWidget(item);
    }
    refresh();
}

void MonthRangeBar::refresh() {
    // One reading of the clock serves all the chips, so they are compared with the same day even
    // around midnight.
    const QDateTime now = reportNow();
    for (std::size_t i = 0; i < kPresets.size(); ++i) {
        const DateRange preset = presetRange(kPresets[i], now);
        // Two chips can be selected together: on 31 March both ThisMonth and Last30Days run from 1
        // to 31 March.
        chips_[i]->setSelected(isSameDay(range_.from, preset.from) && isSameDay(range_.to, preset.to));
    }
    rangeButton_->setText(range_.text());
}

void MonthRangeBar::pickRange() {
    const auto chosen =
        pickDateRange(this, firstPickableDay(), {range_.from.date(), range_.to.date()}, lastPickableDay());
    // A dismissed picker leaves chosen empty, and the page is not called.
    if (chosen && onChanged_)
        onChanged_(QDateTime(chosen->start, QTime(0, 0)), QDateTime(chosen->end, QTime(0, 0)));
}

}  // namespace mw
