#pragma once
// The program's date pickers: one day, or a first and last day, chosen in a modal calendar.
// Every screen opens them through here, so a test can answer them instead of a person:
//
//     if (auto day = DatePicker::pickDate(this, first, last, initial)) form.date = *day;
//     if (auto range = DatePicker::pickDateRange(this, first, last, {from, to})) ...
//
//     DatePicker::setAnswers([](auto...) { return QDate(2026, 3, 1); }, {});   // in a test
//     DatePicker::setAnswers({}, {});                                          // the calendars again
#include <QDate>

#include <functional>
#include <optional>

class QWidget;

namespace mw {

class DatePicker {
  public:
    struct Range {
        QDate start;
        QDate end;
    };
    using DateAnswer = std::function<std::optional<QDate>(QDate first, QDate last, QDate initial)>;
    using RangeAnswer = std::function<std::optional<Range>(QDate first, QDate last, Range initial)>;

    // A calendar that offers first to last, today marked, initial chosen (brought inside the
    // bounds); the chosen day, or nothing when the user cancels.
    static std::optional<QDate> pickDate(QWidget* parent, QDate first, QDate last, QDate initial);
    // Two calendars, "From" and "To", each bounded by first and last; the answer's start is never
    // after its end. Nothing when the user cancels.
    static std::optional<Range> pickDateRange(QWidget* parent, QDate first, QDate last, Range initial);

    // Replaces the calendars with answers (tests); an empty function puts that calendar back.
    static void setAnswers(DateAnswer date, RangeAnswer range);
};

}  // namespace mw
