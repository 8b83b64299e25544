#pragma once
// The range toolbar of the expenses page and the profit and loss statement: the chips "This
// month", "Last month" and "30 days", the button with the range, which opens the picker, and
// the page's own buttons after them, all in one wrapping row. Every chosen range goes to the
// page, which stores it (in the range the bar shows) and reloads.
#include "screens/reports/ranges/DateRange.h"

#include <QList>
#include <QWidget>

#include <array>
#include <functional>

class QPushButton;

namespace mw {

class RangeChip;

class MonthRangeBar : public QWidget {
    Q_OBJECT

  public:
    enum class Preset { ThisMonth, LastMonth, Last30Days };
    using Changed = std::function<void(const QDateTime& from, const QDateTime& to)>;

    MonthRangeBar(const DateRange& range, Changed onChanged, const QList<QWidget*>& trailing,
                  QWidget* parent = nullptr);

    // The preset's range on the day of now.
    static DateRange presetRange(Preset preset, const QDateTime& now);
    // The first day of now's month up to now.
    static DateRange thisMonth() { return presetRange(Preset::ThisMonth, reportNow()); }
    static bool isSameDay(const QDateTime& a, const QDateTime& b) { return mw::isSameDay(a, b); }

    // Shows the range and the selected chip as they are now.
    void refresh();
    void pickRange();

    QPushButton* rangeButton() const { return rangeButton_; }

  private:
    const DateRange& range_;
    Changed onChanged_;
    std::array<RangeChip*, 3> chips_{};
    QPushButton* rangeButton_ = nullptr;
};

}  // namespace mw
