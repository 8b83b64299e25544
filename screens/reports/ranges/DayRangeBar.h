#pragma once
// The range toolbar of the day-range reports: the chips "Today", "7 days" and "30 days" and
// the button with the range, which opens the picker. It shows the page's own range, read again
// at each refresh, so a change made by the page shows at the next refresh.
#include "screens/reports/ranges/DateRange.h"

#include <QWidget>

#include <array>
#include <functional>

class QPushButton;

namespace mw {

class RangeChip;

class DayRangeBar : public QWidget {
    Q_OBJECT

  public:
    static constexpr std::array<int, 3> presets{0, 7, 30};

    DayRangeBar(DateRange& range, std::function<void()> onPickRange, std::function<void(int days)> onPreset,
                QWidget* parent = nullptr);

    bool isPreset(int days) const { return range_.isPreset(days); }
    // Shows the range and the selected chip as they are now.
    void refresh();

    QPushButton* rangeButton() const { return rangeButton_; }

  private:
    DateRange& range_;
    std::array<RangeChip*, 3> chips_{};
    QPushButton* rangeButton_ = nullptr;
};

}  // namespace mw
