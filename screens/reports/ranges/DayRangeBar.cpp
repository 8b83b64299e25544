/*
 * Builds a wrapping row of preset chips and a range button over a range that belongs to the page.
 * A click just calls the page's callback and changes neither the range nor the bar, so the page
 * has to update its range and call refresh. The bar keeps a reference, so the range must outlive
 * it.
 */
#include "screens/reports/ranges/DayRangeBar.h"

#include "app/widgets/lists/FlowLayout.h"
#include "i18n/Translation.h"
#include "screens/reports/ranges/RangeChip.h"
#include "screens/reports/ranges/ReportCards.h"
#include "screens/reports/ranges/ReportValues.h"

#include <QPushButton>

namespace mw {

namespace {

QString presetLabel(int days) {
    switch (days) {
        case 0:
            return mw::tr("Today");
        case 7:
            return mw::tr("7 days");
        default:
            return mw::tr("30 days");
    }
}

}  // namespace

DayRangeBar::DayRangeBar(DateRange& range, std::function<void()> onPickRange,
                         std::function<void(int)> onPreset, QWidget* parent)
    : QWidget(parent), range_(range) {
    setObjectName(QStringLiteral("dayRangeBar"));
    auto* flow = new FlowLayout(this, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const int days = presets[i];
        auto* chip = new RangeChip(presetLabel(days), this);
        chip->setObjectName(QStringLiteral("rangePreset_%1").arg(days));
        connect(chip, &QAbstractButton::clicked, this, [onPreset, days] {
            if (onPreset)
                onPreset(days);
        });
        flow->addWidget(chip);
        // Chip i stands for presets[i]; refresh relies on this pairing.
        chips_[i] = chip;
    }
    rangeButton_ = ReportCards::rangeButton(this);
    connect(rangeButton_, &QPushButton::clicked, this, [onPickRange] {
        if (onPickRange)
            onPickRange();
    });
    flow->addWidget(rangeButton_);
    refresh();
}

void DayRangeBar::refresh() {
    // The selection is worked out from the range, not from the last click, so a picked range that
    // equals a preset lights its chip and one that matches none leaves all three plain.
    for (std::size_t i = 0; i < presets.size(); ++i)
        chips_[i]->setSelected(isPreset(presets[i]));
    rangeButton_->setText(range_.text());
}

}  // namespace mw
