/*
 * Checks the conversion between local calendar days and stored UTC timestamps, both handled as
 * text. A ZoneGuard picks the time zone for its scope and a FixedClock sets the current time, so
 * the results do not depend on the machine. Days are treated as ranges whose end is the start of
 * the next day, and the bounds must sort correctly as plain text against stored times.
 */
#include "core/values/LocalDays.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The end is exclusive. The table for the last calendar day reuses this type with a zone name in
// the first member.
struct Bounds {
    const char* day;
    const char* start;
    const char* end;
};

}  // namespace

TEST(LocalDays, DayBoundsFollowTheZoneAcrossDaylightSaving) {
    {
        mwtest::ZoneGuard zone("America/New_York");
        // New York is five hours behind UTC in winter and four in summer. Midnight on 2025-03-09
        // is thus 05:00 UTC, while the next midnight is already 04:00.
        const Bounds cases[] = {
            {"2025-01-15", "2025-01-15 05:00:00", "2025-01-16 05:00:00"},
            {"2025-03-09", "2025-03-09 05:00:00", "2025-03-10 04:00:00"},  // 23 hours: clocks go forward
            {"2025-11-02", "2025-11-02 04:00:00", "2025-11-03 05:00:00"},  // 25 hours: clocks go back
            {"2024-12-31", "2024-12-31 05:00:00", "2025-01-01 05:00:00"},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(mw::localDayStart(c.day), c.start) << c.day;
            EXPECT_EQ(mw::localDayEnd(c.day), c.end) << c.day;
        }
    }
    {
        mwtest::ZoneGuard zone("Asia/Karachi");
        // Karachi is five hours ahead, so local midnight falls at 19:00 UTC on the day before.
        EXPECT_EQ(mw::localDayStart("2025-03-10"), "2025-03-09 19:00:00");
        EXPECT_EQ(mw::localDayEnd("2024-02-28"), "2024-02-28 19:00:00");
    }
}

TEST(LocalDays, StoredTimestampsFallOnTheirLocalDay) {
    // In January 04:30 UTC is 23:30 of the previous evening in New York, which moves the stamp
    // into the old year.
    const std::pair<const char*, const char*> newYork[] = {
        {"2025-03-10 03:59:59", "2025-03-09"},  // 23:59:59 the evening before
        {"2025-03-10 04:00:00", "2025-03-10"},
        {"2025-01-01 04:30:00", "2024-12-31"},
        {"2025-01-01T05:00:00.000000Z", "2025-01-01"},
        {"2025-06-01", "2025-06-01"},  // a calendar date stays as written
    };
    const std::pair<const char*, const char*> karachi[] = {
        {"2025-03-09 18:59:59", "2025-03-09"},
        {"2025-03-09 19:00:00", "2025-03-10"},  // early morning counts to the new day
        {"2024-12-31 20:00:00", "2025-01-01"},
    };
    {
        mwtest::ZoneGuard zone("America/New_York");
        // The "-" stands in for a missing value, so a refused stamp shows up as a mismatch and is
        // never dereferenced.
        for (const auto& [stamp, day] : newYork)
            EXPECT_EQ(mw::localDayOfStored(stamp).value_or("-"), day) << stamp;
        // 2025-02-30 has the right form but is no real date, and trailing text or a wrong
        // separator is refused as well.
        for (const char* bad : {"", "yesterday", "2025-02-30", "2025-03-10 xx", "2025-03-10X04:00:00"})
            EXPECT_FALSE(mw::localDayOfStored(bad)) << bad;
    }
    mwtest::ZoneGuard zone("Asia/Karachi");
    for (const auto& [stamp, day] : karachi)
        EXPECT_EQ(mw::localDayOfStored(stamp).value_or("-"), day) << stamp;
}

TEST(LocalDays, TodayIsTheLocalDayOfTheClock) {
    // The clock is set in UTC: 02:30 is still 22:30 on the 9th in New York.
    mwtest::FixedClock clock("2025-03-10 02:30:00");
    {
        mwtest::ZoneGuard zone("America/New_York");
        EXPECT_EQ(mw::localToday(), "2025-03-09");
    }
    {
        mwtest::ZoneGuard zone("Asia/Karachi");
        clock.set("2025-03-09 20:00:00");
        EXPECT_EQ(mw::localToday(), "2025-03-10");
    }
}

TEST(LocalDays, CalendarArithmetic) {
    mwtest::ZoneGuard zone("America/New_York");
    EXPECT_EQ(mw::addDays("2024-02-28", 1), "2024-02-29");
    EXPECT_EQ(mw::addDays("2024-12-31", 1), "2025-01-01");
    EXPECT_EQ(mw::addDays("2025-03-01", -1), "2025-02-28");
    EXPECT_EQ(mw::addDays("2025-03-12", -6), "2025-03-06");
    // Counted in calendar days, so the short day of a daylight-saving change is still one day.
    EXPECT_EQ(mw::daysBetween("2025-03-08", "2025-03-10"), 2);
    // The result is signed: it is negative when the second day comes first.
    EXPECT_EQ(mw::daysBetween("2025-03-10", "2025-02-28"), -10);
    EXPECT_TRUE(mw::isDayText("2024-02-29"));
    // Only the zero-padded form of exactly year, month and day passes, and the day must exist in
    // that year.
    for (const char* bad : {"2025-02-29", "2025-3-01", "20250301", "2025-03-01 00:00:00", ""})
        EXPECT_FALSE(mw::isDayText(bad)) << bad;
}

TEST(LocalDays, TheFirstAndLastDaysOfTheCalendarHaveBounds) {
    EXPECT_TRUE(mw::isDayText("0001-01-01"));
    EXPECT_TRUE(mw::isDayText("9999-12-31"));
    EXPECT_FALSE(mw::isDayText("0000-12-31"));
    // The open end of the last day sorts after every stored time of it, in every zone: a
    // "10000-01-01 ..." text would sort before them all.
    const Bounds last[] = {
        {"UTC", "9999-12-31 00:00:00", "9999-12-31 24:00:00"},
        {"Asia/Karachi", "9999-12-30 19:00:00", "9999-12-31 19:00:00"},
        {"America/New_York", "9999-12-31 05:00:00", "9999-12-31 24:00:00"},
    };
    for (const auto& [zoneName, start, end] : last) {
        mwtest::ZoneGuard zone(zoneName);
        EXPECT_EQ(mw::localDayStart("9999-12-31"), start) << zoneName;
        EXPECT_EQ(mw::localDayEnd("9999-12-31"), end) << zoneName;
        // Far from the limits, one day's end must equal the next day's start, so no stored time
        // falls between two days or into both.
        EXPECT_EQ(mw::localDayEnd("2300-01-01"), mw::localDayStart("2300-01-02")) << zoneName;
        EXPECT_EQ(mw::localDayOfStored(mw::localDayStart("2300-01-01")).value_or("-"), "2300-01-01")
            << zoneName;
        // East of UTC the first day begins in year 0 there: a bound that sorts before every stored time.
        EXPECT_LT(mw::localDayStart("0001-01-01"), "0001-01-01 23:59:59") << zoneName;
        EXPECT_EQ(mw::addDays("9999-12-30", 1), "9999-12-31");
        // The years 1 to 9999 hold 3,652,059 days, and the difference between the first and the
        // last is one less.
        EXPECT_EQ(mw::daysBetween("0001-01-01", "9999-12-31"), 3'652'058);
    }
}
