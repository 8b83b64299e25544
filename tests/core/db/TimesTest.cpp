/*
 * Checks how the mw date helpers read text into a time point and write it back as stored UTC text,
 * a plain date or ISO text. Text without a zone counts as local time, so the tests that read such
 * text either pin the process zone with a guard or convert back through the C library's local
 * time. A failed parse gives an empty result, which is why each parsed value is asserted before it
 * is dereferenced.
 */
#include "core/values/Times.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

using mw::Json;

TEST(Times, StoredFormsAreUtc) {
    // In a POSIX zone string the number is what must be added to local time to reach UTC, so east
    // of Greenwich is negative.
    mwtest::ZoneGuard zone("EET-2");  // two hours ahead of UTC, no daylight saving
    auto local = mw::parseDateOrNull("2024-03-05 14:07:09");
    ASSERT_TRUE(local);
    EXPECT_EQ(mw::dbTimestamp(*local), "2024-03-05 12:07:09");
    EXPECT_EQ(mw::dbDateText(*local), "2024-03-05");
    EXPECT_EQ(mw::utcIsoText(*local), "2024-03-05T12:07:09+00:00");
}

TEST(Times, ClockCanBeFixed) {
    mwtest::FixedClock clock("2026-01-31 23:59:59");
    EXPECT_EQ(mw::dbTimestamp(mw::now()), "2026-01-31 23:59:59");
    // One second past the end of January has to carry through minutes, hours, day and month.
    clock.advanceSeconds(1);
    EXPECT_EQ(mw::dbTimestamp(mw::now()), "2026-02-01 00:00:00");
}

TEST(Times, IsoTimestamp) {
    EXPECT_EQ(mw::isoTimestamp("2024-03-05 14:07:09"), "2024-03-05T14:07:09.000000Z");
    EXPECT_EQ(mw::isoTimestamp("2024-03-05"), "2024-03-05T00:00:00.000000Z");
    // Text already in ISO form with a zone comes back untouched, without the six decimals the two
    // stored forms gain.
    EXPECT_EQ(mw::isoTimestamp("2024-03-05T12:00:00Z"), "2024-03-05T12:00:00Z");
    EXPECT_TRUE(mw::isoTimestamp(nullptr).is_null());
}

TEST(Times, ParseDateOrNullForms) {
    // The zone matters only to the two rows without one: 10:00:00 in Karachi is 05:00:00 UTC. An
    // offset in the text wins over it, so 14:07:09 -0130 becomes 15:37:09.
    mwtest::ZoneGuard zone("Asia/Karachi");  // UTC+5
    const std::pair<const char*, const char*> utc[] = {
        {"2024-03-05T14:07:09.000000Z", "2024-03-05 14:07:09"},
        {"2024-03-05T14:07:09Z", "2024-03-05 14:07:09"},
        {"20240305T140709Z", "2024-03-05 14:07:09"},
        {"2024-03-05T14:07:09+02:00", "2024-03-05 12:07:09"},
        {"2024-03-05 14:07:09 -0130", "2024-03-05 15:37:09"},
        {"2024-03-05T14:07z", "2024-03-05 14:07:00"},
        {"2024-03-05T14Z", "2024-03-05 14:00:00"},
        {"2024-03-05T14:07:09,5Z", "2024-03-05 14:07:09"},
        {"2024-03-05", "2024-03-04 19:00:00"},  // local midnight in Karachi
        {"2024-03-05 10:00:00", "2024-03-05 05:00:00"},
        {"+002024-03-05T00:00:00Z", "2024-03-05 00:00:00"},
    };
    for (const auto& [text, stored] : utc) {
        auto t = mw::parseDateOrNull(text);
        ASSERT_TRUE(t) << text;
        EXPECT_EQ(mw::dbTimestamp(*t), stored) << text;
    }
    // These fail for different reasons: missing zero padding, days, months or hours that do not
    // exist, trailing characters, another field order and a three-digit year.
    for (const char* bad : {"", "abc", "2024-3-5", "2024-02-30", "2024-13-01", "2024-03-05T25:00:00",
                            "2024-03-05X", "05/03/2024", "2024-03-05T14:07:09Zjunk", "124-03-05"}) {
        EXPECT_FALSE(mw::parseDateOrNull(bad)) << bad;
    }
}

TEST(Times, DatesReadInTheWholeRangeOfFourDigitYears) {
    // Past 2262 a count of nanoseconds would have wrapped round to 1677.
    const std::pair<const char*, const char*> utc[] = {
        {"0001-01-01T00:00:00Z", "0001-01-01 00:00:00"},
        {"1600-02-29T12:00:00Z", "1600-02-29 12:00:00"},
        {"2300-01-01T10:00:00Z", "2300-01-01 10:00:00"},
        {"99991231T235959Z", "9999-12-31 23:59:59"},
        {"9999-12-31T23:59:59.999999Z", "9999-12-31 23:59:59"},
        {"9999-12-31T20:00:00-03:59", "9999-12-31 23:59:00"},
        {"0001-01-01T23:00:00+23:00", "0001-01-01 00:00:00"},
    };
    for (const auto& [text, stored] : utc) {
        const auto t = mw::parseDateOrNull(text);
        ASSERT_TRUE(t) << text;
        EXPECT_EQ(mw::dbTimestamp(*t), stored) << text;
    }
    // Without a zone a time is the machine's local time (the suite runs in several zones): it
    // reads back as the day and time written.
    for (const char* local :
         {"0001-01-01 00:00:00", "2300-01-01 10:00:00", "9999-12-31 23:59:59", "9999-12-31"}) {
        const auto t = mw::parseDateOrNull(local);
        ASSERT_TRUE(t) << local;
        // Rounds down instead of towards zero, because times before 1970 are negative: -1.5
        // seconds belongs to second -2, not -1.
        const std::time_t secs = std::chrono::floor<std::chrono::seconds>(t->time_since_epoch()).count();
        std::tm tm{};
        ASSERT_TRUE(localtime_r(&secs, &tm)) << local;
        char back[96];  // room for any int in each field, so nothing is cut
        std::snprintf(back, sizeof back, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                      tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
        // Compares only as many characters as were written, so the bare date is checked on its ten
        // characters.
        EXPECT_EQ(std::string(back).substr(0, std::strlen(local)), local);
    }
    // The limit applies to the UTC result, not to the written year: 9999-12-31T23:00:00-05:00 is
    // already 04:00 on the first day of year 10000.
    for (const char* outside :
         {"0000-12-31", "0000-01-01T00:00:00Z", "10000-01-01", "+010000-01-01T00:00:00Z", "-0001-01-01",
          "100000101", "9999-12-31T24:00:00Z", "9999-12-31T23:00:00-05:00", "0001-01-01T00:00:00+01:00"}) {
        EXPECT_FALSE(mw::parseDateOrNull(outside)) << outside;
    }
}
