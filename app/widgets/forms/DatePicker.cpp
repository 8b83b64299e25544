/*
 * Asks for a day, or a first and last day, in a modal dialog built on the stack. A stored answer
 * function, when set, is called instead, and no widget is made. Both pickers build their calendars
 * through the same helper, which applies the bounds and brings the starting day inside them, and
 * both read the selection only after exec() has returned. The stored answers are shared by the
 * whole process and stay in force until setAnswers is called again.
 */
#include "app/widgets/forms/DatePicker.h"

#include "app/kit/DialogParts.h"
#include "app/kit/FocusOrder.h"
#include "app/widgets/forms/DialogFit.h"
#include "i18n/Translation.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTextCharFormat>

#include <utility>

namespace mw {

namespace {

// The function is created empty on first use, which tests as false. Returning a reference lets
// setAnswers assign to the same object that pickDate reads.
DatePicker::DateAnswer& dateAnswer() {
    static DatePicker::DateAnswer answer;
    return answer;
}

DatePicker::RangeAnswer& rangeAnswer() {
    static DatePicker::RangeAnswer answer;
    return answer;
}

// An invalid day becomes today before the bounds are applied, so today is clamped as well. An
// invalid bound is skipped. With bounds 10 and 20 March, 25 March gives 20 March and 3 March gives
// 10 March.
QDate within(QDate day, QDate first, QDate last) {
    if (!day.isValid())
        day = QDate::currentDate();
    if (first.isValid() && day < first)
        day = first;
    if (last.isValid() && day > last)
        day = last;
    return day;
}

// A calendar bounded by first and last with today in bold, so the user sees where "now" is.
QCalendarWidget* boundedCalendar(QWidget* parent, const QString& name, QDate first, QDate last,
                                 QDate initial) {
    auto* calendar = new QCalendarWidget(parent);
    calendar->setObjectName(name);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (first.isValid() && last.isValid())
        calendar->setDateRange(first, last);
    calendar->setSelectedDate(within(initial, first, last));
    QTextCharFormat today;
    today.setFontWeight(QFont::Bold);
    today.setFontUnderline(true);
    calendar->setDateTextFormat(QDate::currentDate(), today);
    return calendar;
}

}  // namespace

std::optional<QDate> DatePicker::pickDate(QWidget* parent, QDate first, QDate last, QDate initial) {
    // The answer gets the caller's values as they came: initial has not been clamped or replaced
    // by today at this point.
    if (dateAnswer())
        return dateAnswer()(first, last, initial);
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("datePickerDialog"));
    FocusOrder::follow(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    addDialogHeading(&dialog, layout, mw::tr("Choose a date"), QStringLiteral("datePickerTitle"));
    QVBoxLayout* body = DialogFit::addScrollingBody(&dialog, layout);
    auto* calendar = boundedCalendar(&dialog, QStringLiteral("datePickerCalendar"), first, last, initial);
    body->addWidget(calendar);
    // The buttons go into the outer layout, not into body, so they stay in view while the calendar
    // scrolls.
    QPushButton* ok =
        addDialogButtons(&dialog, layout, QStringLiteral("datePicker"), mw::trIn("button", "OK"));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Enter or a double click on a day accepts the dialog at once, without the OK button.
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    // The cap works through a filter on the show event, so it must be in place before exec().
    DialogFit::capToScreen(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The calendar is a child of the dialog, which lives until this function returns, so it can
    // still be read here.
    return calendar->selectedDate();
}

std::optional<DatePicker::Range> DatePicker::pickDateRange(QWidget* parent, QDate first, QDate last,
                                                           Range initial) {
    if (rangeAnswer())
        return rangeAnswer()(first, last, initial);
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dateRangePickerDialog"));
    FocusOrder::follow(&dialog);
    auto* layout = new QVBoxLayout(&dialog);
    addDialogHeading(&dialog, layout, mw::tr("Choose dates"), QStringLiteral("dateRangePickerTitle"));
    QVBoxLayout* body = DialogFit::addScrollingBody(&dialog, layout);
    auto* pair = new QHBoxLayout;
    auto* from = boundedCalendar(&dialog, QStringLiteral("dateRangeFrom"), first, last, initial.start);
    // Without a valid end both calendars open on the start: 5 May and no end gives 5 May twice.
    auto* to = boundedCalendar(&dialog, QStringLiteral("dateRangeTo"), first, last,
                               initial.end.isValid() ? initial.end : initial.start);
    for (auto [label, calendar] : {std::pair{mw::tr("From"), from}, std::pair{mw::tr("To"), to}}) {
        auto* column = new QVBoxLayout;
        auto* caption = new QLabel(label, &dialog);
        caption->setTextFormat(Qt::PlainText);
        column->addWidget(caption);
        column->addWidget(calendar);
        pair->addLayout(column);
    }
    body->addLayout(pair);
    QPushButton* ok =
        addDialogButtons(&dialog, layout, QStringLiteral("dateRangePicker"), mw::trIn("button", "OK"));
    // Only OK accepts here. Activating a day in one calendar does not close the dialog, since the
    // other may still need a choice.
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    DialogFit::capToScreen(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    Range chosen{from->selectedDate(), to->selectedDate()};
    // The two calendars do not limit each other, so the days can come in reverse: From 20 May and
    // To 3 May is returned as 3 May to 20 May. Equal days are a range of one day.
    if (chosen.end < chosen.start)
        std::swap(chosen.start, chosen.end);
    return chosen;
}

void DatePicker::setAnswers(DateAnswer date, RangeAnswer range) {
    dateAnswer() = std::move(date);
    rangeAnswer() = std::move(range);
}

}  // namespace mw
